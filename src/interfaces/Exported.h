#pragma once
/* Marks a function of a loaded library's C interface as one the library exports. */

#ifdef _WIN32
#define KUV_EXPORT extern "C" __declspec(dllexport)
#else
#define KUV_EXPORT extern "C" __attribute__((visibility("default")))
#endif
