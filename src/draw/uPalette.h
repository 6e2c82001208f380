// The program's colours, each named once and written the way its design writes them
// (#RRGGBB), for every layer that draws and for the build-time icon tool. A colour here is
// the toolkit's colour word (red in the low byte); Hex checks its text while compiling.
#pragma once
#include <cstdint>
#include <string_view>

#include "ui/Types.h"

namespace palette {

namespace detail {
consteval uint32_t HexDigit(char C) {
  if (C >= '0' && C <= '9') return uint32_t(C - '0');
  if (C >= 'A' && C <= 'F') return uint32_t(C - 'A' + 10);
  if (C >= 'a' && C <= 'f') return uint32_t(C - 'a' + 10);
  throw "a colour is written #RRGGBB with hexadecimal digits";  // stops the compile
}
}  // namespace detail

// "#RRGGBB" to a colour word; any other text does not compile.
consteval ui::TColor Hex(std::string_view Text) {
  if (Text.size() != 7 || Text[0] != '#') throw "a colour is written #RRGGBB";
  uint32_t rrggbb = 0;
  for (char c : Text.substr(1)) rrggbb = rrggbb * 16 + detail::HexDigit(c);
  return ui::HexColor(rrggbb);
}

// A blend between two colours: top to bottom for a vertical gradient, start to end for an arc.
struct TGradient {
  ui::TColor From, To;
  friend constexpr bool operator==(const TGradient&, const TGradient&) = default;
};

// Grounds and lines, darkest first.
inline constexpr ui::TColor kBackground = Hex("#0F172A");    // every window and control ground
inline constexpr ui::TColor kSurface = Hex("#1E293B");       // control bodies, tracks, dividers
inline constexpr ui::TColor kOutline = Hex("#334155");       // outlines, the switch's off track
inline constexpr ui::TColor kOutlineHover = Hex("#475569");  // outlines under the pointer

// Texts, brightest first.
inline constexpr ui::TColor kWhite = Hex("#FFFFFF");         // clocks, the knob, the ring's track
inline constexpr ui::TColor kText = Hex("#E2E8F0");          // ordinary text and glyphs
inline constexpr ui::TColor kTextSoft = Hex("#CBD5E1");      // the break screen's title
inline constexpr ui::TColor kTextMuted = Hex("#94A3B8");     // secondary text
inline constexpr ui::TColor kTextFaint = Hex("#64748B");     // headings, byline, disabled text
inline constexpr ui::TColor kTextOnAccent = Hex("#042F2E");  // text on a teal fill
inline constexpr ui::TColor kBlack = Hex("#000000");         // the knob's shadow

// Accents.
inline constexpr ui::TColor kTeal = Hex("#14B8A6");        // pressed, switched on
inline constexpr ui::TColor kTealBright = Hex("#2DD4BF");  // accent at rest, selection, progress
inline constexpr ui::TColor kTealPale = Hex("#5EEAD4");    // accent under the pointer, headings, glow
inline constexpr ui::TColor kSky = Hex("#38BDF8");         // where the rings' arcs end
inline constexpr ui::TColor kAmber = Hex("#FBBF24");       // the break hint while a second Esc is due
inline constexpr ui::TColor kDeepTeal = Hex("#115E59");    // top of the status card and the icon
inline constexpr ui::TColor kDarkTeal = Hex("#134E4A");    // foot of the break backdrop
inline constexpr ui::TColor kNearBlack = Hex("#030712");   // foot of the icon's square
inline constexpr ui::TColor kFocusRing = kTealPale;        // the keyboard focus ring

// Gradients, each defined once for every picture that must join it without a seam.
inline constexpr TGradient kBreakBackdrop{kBackground, kDarkTeal};  // the break window, top down
inline constexpr TGradient kStatusCard{kDeepTeal, kBackground};     // the status card, top down
inline constexpr TGradient kBreakArc{kTealPale, kSky};              // the break ring, 12 o'clock on
inline constexpr TGradient kIconSquare{kDeepTeal, kNearBlack};      // the icon's ground, top down
inline constexpr TGradient kIconArc{kTealBright, kSky};             // the icon's ring, 12 o'clock on

}  // namespace palette
