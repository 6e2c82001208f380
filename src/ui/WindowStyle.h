// How a top-level window looks and behaves to the desktop, as one plain value: what a form
// hands its native window at creation and on every change.
#pragma once
#include <cstdint>

namespace ui {

enum TBorderStyle { bsNone, bsSingle, bsSizeable };
enum TBorderIcon : uint32_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = uint32_t;
enum TFormStyle { fsNormal, fsStayOnTop, fsSystemStayOnTop };
enum TShowInTaskBar { stDefault, stAlways, stNever };
enum TPosition { poDesigned, poScreenCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

struct TWindowStyle {
  TBorderStyle BorderStyle = bsSizeable;
  TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
  TFormStyle FormStyle = fsNormal;
  TShowInTaskBar ShowInTaskBar = stDefault;
  TPosition Position = poDesigned;  // read at the first show
  bool DoubleBuffered = false;      // read at each paint

  bool Topmost() const { return FormStyle != fsNormal; }
  // Listed on the task bar: always when asked, by default when the window has a frame.
  bool InTaskBar() const {
    return ShowInTaskBar == stAlways || (ShowInTaskBar == stDefault && BorderStyle != bsNone);
  }
  // The parts the native frame is made from (border, icons, z-order band, task bar) are
  // those of O.
  bool SameFrame(const TWindowStyle& O) const {
    return BorderStyle == O.BorderStyle && BorderIcons == O.BorderIcons &&
           FormStyle == O.FormStyle && ShowInTaskBar == O.ShowInTaskBar;
  }
  // Going from this style to next leaves the native frame as it is: only the position or
  // the buffering changed. The same style set again applies the frame again (that puts a
  // window back into its z-order band).
  bool KeepsFrame(const TWindowStyle& Next) const { return SameFrame(Next) && !(*this == Next); }
  friend bool operator==(const TWindowStyle&, const TWindowStyle&) = default;
};

}  // namespace ui
