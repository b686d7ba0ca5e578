#pragma once

// SSE2 is part of every x86-64 target; elsewhere the plain loops serve.
#if defined(__SSE2__) || defined(_M_X64)
#define TONVIK_GEOMETRY_SSE2 1
#include <emmintrin.h>
#endif
