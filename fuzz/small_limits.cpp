// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every fuzz target runs under a limit of a few megapixels. An input that declares a large
// picture is then refused from its header or read in milliseconds, and the fuzzer spends its
// time on the ways a file can be wrong instead of on filling and clearing large bitmaps. The
// readers at the default limits are the bounded-cost tests' concern, and the seeds and past
// crashes replay at them as tests. A limit already set in the environment is kept.
#include <cstdlib>

#include "core/limits.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    if (std::getenv(tonvik::kMaxMegapixelsVariable) == nullptr) {
#ifdef _WIN32
        _putenv_s(tonvik::kMaxMegapixelsVariable, "2");
#else
        setenv(tonvik::kMaxMegapixelsVariable, "2", 0);
#endif
    }
    return 0;
}
