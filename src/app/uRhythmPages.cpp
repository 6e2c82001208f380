// The rhythm window's pages, in the order of its page selector. A new page is one more line
// here (see uWindowPage.h).
#include "app/uHistoryPage.h"
#include "app/uRhythmPage.h"
#include "app/uWindowPage.h"

std::vector<std::unique_ptr<TWindowPage>> MakeWindowPages(TMainForm&) {
  std::vector<std::unique_ptr<TWindowPage>> pages;
  pages.push_back(std::make_unique<TRhythmPage>());
  pages.push_back(std::make_unique<THistoryPage>());
  return pages;
}
