// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/environment.h"

#include <cstdlib>

namespace tonvik::testing {

void SetVariable(const char* name, const char* value) {
#ifdef _WIN32
    // An empty value removes the variable there.
    _putenv_s(name, value != nullptr ? value : "");
#else
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
#endif
}

ScopedVariable::ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
        old_ = old;
    }
    SetVariable(name, value);
}

ScopedVariable::~ScopedVariable() {
    SetVariable(name_, old_ ? old_->c_str() : nullptr);
}

} // namespace tonvik::testing
