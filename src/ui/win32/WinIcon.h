// Icons from the toolkit's 16-bit RGBA images, for windows and the tray.
#pragma once
#include "ui/win32/WinApi.h"

#include "ui/Graphics.h"
#include "ui/win32/WinHandles.h"

namespace ui::win32 {

// An icon of size x size pixels (the image is area-averaged to that size when it differs);
// null when the image is empty or the system refuses.
TIconHandle MakeIcon(const TRgba16Image& Image, int Size);

}  // namespace ui::win32
