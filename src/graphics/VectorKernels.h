#pragma once

#include "graphics/Kernels.h"

// The vector implementations of the row kernels, each in its own file and held to the plain kernels
// byte for byte.
namespace graphics {

#if defined(__SSE2__)
extern const TKernelSet Sse2Kernels;
#endif

#if defined(__x86_64__) || defined(__i386__)
// 32 pixels a step with byte shuffles and byte multiplies; only for processors that report AVX2.
extern const TKernelSet Avx2Kernels;
#endif

} // namespace graphics
