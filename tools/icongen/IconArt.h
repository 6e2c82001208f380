// The artwork of the program file's icon: a dark rounded square with a teal-to-sky-blue
// progress ring over a faint track and white clock hands at 12 and 3, drawn at any size.
#pragma once
#include "IconImage.h"

namespace icongen {

// The picture drawn natively at Size x Size pixels (Size at least 16), never scaled from
// another size: small sizes get relatively thicker strokes and hands on whole pixels.
TIconImage RenderIcon(int Size);

}  // namespace icongen
