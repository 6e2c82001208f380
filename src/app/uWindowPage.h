// A page of the rhythm window (TRhythmForm): a set of windowless controls that the window
// shows while the page's segment of its page selector is chosen. Controls sit directly on
// the form (the toolkit has no nested containers), so a page is the object that makes its
// controls on the form, lays them out in the page area and lists them for showing and
// hiding. How to add a page: derive from TWindowPage and add it in MakeWindowPages
// (uRhythmPages.cpp); nothing else needs to know.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "lang/uLang.h"
#include "ui/Controls.h"
#include "ui/Types.h"

class TMainForm;
class TRhythmForm;

class TWindowPage {
 public:
  virtual ~TWindowPage() = default;
  // The segment's text, in the current language (an identifier of uLang).
  virtual TStr Title() const = 0;
  // Makes the page's controls on Form (Make) and keeps Form for the page's later calls.
  // Called once, before the first ApplyLanguage.
  void Build(TRhythmForm& Form) {
    Form_ = &Form;
    Make(Form);
  }
  // Every text of the page and every direction-dependent flag of its controls; called at
  // start and after each language change, before Layout.
  virtual void ApplyLanguage() {}
  // Places the controls with Form.PlaceControl / PlaceLabel in design pixels at 96 dpi, left
  // to right; the form scales and mirrors them. Area is the page area in those units
  // (kPageWidth wide, kPageHeight high, its top-left the origin to add).
  virtual void Layout(const ui::TRect& Area) = 0;
  // The controls shown with the page and hidden with it.
  virtual std::vector<ui::TControl*> Controls() const = 0;
  // The settings or the scheduler changed: show their values again (the settings through
  // TMainForm::Settings()). Called while the window exists, shown or not.
  virtual void Refresh() {}
  // The page was chosen (true) or left (false).
  virtual void Shown(bool /*Chosen*/) {}

 protected:
  // Makes the page's controls on Form, owned by Form as components (new X(&Form), then
  // SetParent(&Form)), with Form's helpers (MakeLabel, MakeStepper...).
  virtual void Make(TRhythmForm& Form) = 0;
  TRhythmForm* Form_ = nullptr;  // not owned: the window that owns the page's controls
};

// Every page of the window, in the order of the selector (uRhythmPages.cpp).
std::vector<std::unique_ptr<TWindowPage>> MakeWindowPages(TMainForm& Main);
