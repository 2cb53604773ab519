#pragma once
// <windows.h> without the macros that would rename our own functions of the same names
// (platform::DeleteFile, CreateDirectory, FindResource). Include this instead of <windows.h>;
// call the system's functions by their explicit W names.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#undef DeleteFile
#undef CreateDirectory
#undef FindResource
