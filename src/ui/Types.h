// Basic value types of the toolkit: colours, points, rectangles, the small enumerations
// the program's code names (alignment, cursors, shift state...), and the notify event.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace ui {

class TObject;

// The 32-bit colour word: red in bits 0-7, green 8-15, blue 16-23; the top byte is ignored.
using TColor = uint32_t;
constexpr TColor RGBToColor(int R, int G, int B) {
  return TColor(R & 255) | (TColor(G & 255) << 8) | (TColor(B & 255) << 16);
}
// From the #RRGGBB notation used throughout the program's design.
constexpr TColor HexColor(uint32_t Rrggbb) {
  return RGBToColor(int((Rrggbb >> 16) & 255), int((Rrggbb >> 8) & 255), int(Rrggbb & 255));
}
constexpr int RedOf(TColor C) { return int(C & 255); }
constexpr int GreenOf(TColor C) { return int((C >> 8) & 255); }
constexpr int BlueOf(TColor C) { return int((C >> 16) & 255); }

struct TPoint {
  int X = 0, Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int Width = 0, Height = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

// Half-open rectangle: a point is inside when Left <= X < Right and Top <= Y < Bottom.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  constexpr bool Contains(TPoint P) const {
    return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom;
  }
  constexpr TRect Intersect(const TRect& O) const {
    TRect r{Left > O.Left ? Left : O.Left, Top > O.Top ? Top : O.Top,
            Right < O.Right ? Right : O.Right, Bottom < O.Bottom ? Bottom : O.Bottom};
    if (r.IsEmpty()) return TRect{};
    return r;
  }
  constexpr TRect Offset(int Dx, int Dy) const { return {Left + Dx, Top + Dy, Right + Dx, Bottom + Dy}; }
  friend bool operator==(const TRect&, const TRect&) = default;
};
constexpr TRect Bounds(int Left, int Top, int Width, int Height) {
  return {Left, Top, Left + Width, Top + Height};
}

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum TBrushStyle { bsSolid, bsClear };
enum TFontQuality { fqDefault, fqAntialiased, fqNonAntialiased, fqCleartype };
enum TCursor { crDefault, crHandPoint };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TAlign { alNone, alTop };

// Font styles, a bit set.
enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4 };
using TFontStyles = uint8_t;

// Shift state, a bit set: modifier keys and the mouse buttons held during an event, and for
// a key press whether it repeats a key held down (ssRepeat; backends that cannot tell
// leave it clear).
enum TShiftStateFlag : uint32_t {
  ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssRepeat = 64
};
using TShiftState = uint32_t;

// Handler with one argument, the sender. Handlers are plain std::function values.
using TNotifyEvent = std::function<void(TObject* Sender)>;

}  // namespace ui
