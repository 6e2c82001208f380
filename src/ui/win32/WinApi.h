// The Windows headers as the backend includes them: Unicode, no min/max macros, and without
// the A/W macros that collide with the toolkit's own names (CreateWindow, DeleteFile,
// GetEnvironmentVariable, IsMinimized, TextOut).
#pragma once
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <windowsx.h>

#undef CreateWindow
#undef GetEnvironmentVariable
#undef IsMinimized
#undef IsMaximized
#undef TextOut
#undef DeleteFile
