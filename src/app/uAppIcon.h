// The program's icon, computed pixel by pixel: a 32 x 32 teal disc with an anti-aliased rim
// and two white clock hands showing three o'clock. Pure.
#pragma once
#include <cstdint>

#include "ui/Graphics.h"

// Distance from (px, py) to the segment (x1, y1)-(x2, y2) of non-zero length.
double SegmentDistance(double Px, double Py, double X1, double Y1, double X2, double Y2);
// One 8-bit channel blended from `from` towards `to` by t, widened to 16 bits (x 257),
// rounded halves to even.
uint16_t ChannelTo16(int From, int To, double T);
// The 32 x 32 straight-alpha image with 16-bit channels.
ui::TRgba16Image ComputeAppIcon();
