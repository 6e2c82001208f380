// Ownership and deferred release of windows, and the application's set-up and tear-down.
#include <gtest/gtest.h>

#include "ui/Backend.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/headless/Headless.h"

using namespace ui;
using ui::headless::Session;
using Log = std::vector<std::string>;

namespace {

// The name is logged in the derived destructor's body, which C++ runs before the base destructor
// that takes the owned components, so an owner's name comes before its children's. The log is held
// by reference and must outlive the object.
struct TNoisy : TComponent {
  TNoisy(TComponent* owner, std::string n, Log& log) : TComponent(owner), log_(log) { Name = std::move(n); }
  ~TNoisy() override { log_.push_back(Name); }
  Log& log_;
};

struct TNoisyForm : TForm {
  TNoisyForm(TComponent* owner, std::string n, Log& log) : TForm(owner), log_(log) { Name = std::move(n); }
  ~TNoisyForm() override { log_.push_back(Name); }
  Log& log_;
};

TEST(Ownership, OwnedComponentsGoLastCreatedFirstAndDirectDeleteLeavesTheOwner) {
  Log log;
  {
    TNoisy root(nullptr, "root", log);
    new TNoisy(&root, "a", log);
    auto* b = new TNoisy(&root, "b", log);
    new TNoisy(b, "b.child", log);
    auto* c = new TNoisy(&root, "c", log);
    // A direct delete has to take c off root's list, or root would delete it a second time at the
    // end of the block.
    delete c;
    EXPECT_EQ(root.Components().size(), 2u);
    log.clear();
  }
  // Each logs as its destructor starts, before the components it owns go.
  EXPECT_EQ(log, (Log{"root", "b", "b.child", "a"}));
}

TEST(Ownership, InsertComponentMovesOwnership) {
  Log log;
  TNoisy first(nullptr, "first", log);
  TNoisy second(nullptr, "second", log);
  auto* x = new TNoisy(&first, "x", log);
  // After the move only second may destroy x. Had first kept it too, DestroyComponents would log
  // "x" here.
  second.InsertComponent(x);
  EXPECT_EQ(x->Owner(), &second);
  EXPECT_TRUE(first.Components().empty());
  first.DestroyComponents();
  EXPECT_TRUE(log.empty());
}

TEST(Release, FormReleasedInItsOwnHandlerLivesUntilTheHandlerReturns) {
  Session s;
  Log log;
  auto* form = new TNoisyForm(Application, "form", log);
  form->Show();
  // The running lambda is stored in the form itself, so destroying the form inside Release would
  // destroy the closure while it still uses its captures.
  form->OnKeyDown = [&](TObject*, TKey& key, TShiftState) {
    form->Release();
    form->Release();  // twice is once
    log.push_back("still here: " + form->Name);
    key = kKeyNone;
  };
  EXPECT_TRUE(s.KeyDown(*form, kKeyEscape));
  EXPECT_EQ(log, (Log{"still here: form", "form"}));
  EXPECT_TRUE(Application->Components().empty());
  EXPECT_TRUE(s.Windows().empty());
}

TEST(Release, TimerTickReleaseRunsAfterTheTick) {
  Session s;
  Log log;
  auto* form = new TNoisyForm(Application, "form", log);
  auto* t = new TTimer(form);
  t->SetInterval(100);
  t->OnTimer = [&](TObject*) {
    form->Release();
    log.push_back("tick");
  };
  // 250 ms has room for ticks at 100 and 200. The release is carried out between them, and the
  // form takes the timer it owns with it.
  s.Advance(250);  // one tick only: the timer went with its form
  EXPECT_EQ(log, (Log{"tick", "form"}));
}

TEST(Release, DestroyingAReleasedFormCancelsItsRelease) {
  Session s;
  Log log;
  auto* owner = new TNoisyForm(Application, "owner", log);
  auto* child = new TNoisyForm(owner, "child", log);
  child->Release();
  // The queue still names child at this point. Unless its destructor withdraws the entry,
  // Advance(0) would work on a dead form.
  delete owner;  // takes the child with it before the release is processed
  s.Advance(0);
  EXPECT_EQ(log, (Log{"owner", "child"}));
}

TEST(Release, ReleasesQueuedWhileProcessingAreProcessedToo) {
  Session s;
  Log log;
  auto* second = new TNoisyForm(Application, "second", log);
  struct TChain : TNoisyForm {
    using TNoisyForm::TNoisyForm;
    TForm* next = nullptr;
    // Runs before the base destructor logs "first", so second joins the queue while the queue is
    // being worked through. next must point to a live form, as it isn't checked.
    ~TChain() override { next->Release(); }
  };
  auto* first = new TChain(Application, "first", log);
  first->next = second;
  first->Release();
  s.Advance(0);
  EXPECT_EQ(log, (Log{"first", "second"}));
}

TEST(Application, SessionEndDestroysTheApplicationAndEverythingItOwns) {
  Log log;
  {
    Session s;
    auto* main = new TNoisyForm(Application, "main", log);
    Application->CreateForm(main);
    new TNoisyForm(main, "owned", log);
    auto* other = new TNoisyForm(nullptr, "adopted", log);
    Application->CreateForm(other);  // a second CreateForm adopts the form, main stays
    EXPECT_EQ(Application->MainForm, main);
    main->Show();
  }
  // Application got "adopted" after main, so it goes first; "owned" belongs to main and follows
  // it.
  EXPECT_EQ(log, (Log{"adopted", "main", "owned"}));
  EXPECT_EQ(Application, nullptr);
  EXPECT_EQ(Screen, nullptr);
  EXPECT_FALSE(HasBackend());
  // A later session starts from nothing.
  Session again;
  EXPECT_TRUE(again.Windows().empty());
  EXPECT_TRUE(again.Errors().empty());
  EXPECT_EQ(again.Ticks(), 0u);
}

TEST(Application, RunShowsTheMainFormUnlessToldNot) {
  for (bool show : {true, false}) {
    // A fresh session for each value gives each Run its own Application and main form.
    Session s;
    auto* main = new TForm(Application);
    Application->CreateForm(main);
    Application->ShowMainForm = show;
    Application->Run();
    EXPECT_EQ(s.Info(*main).Visible, show);
  }
}

}  // namespace
