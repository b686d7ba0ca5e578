// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/mapping_guard.h"

namespace tonvik {

// Windows does not let a mapped file be cut short (SetEndOfFile fails with
// ERROR_USER_MAPPED_FILE while a view is open), so the case the POSIX guard exists for
// cannot arise. A storage error under the view raises EXCEPTION_IN_PAGE_ERROR, but there is
// no sound way to go on from it: a view cannot have one of its pages replaced by a zero page
// (only whole views are unmapped), and skipping the faulting instruction would leave the
// reader with garbage. So every mapping counts as guarded, and none is ever marked changed;
// such an error ends the process as it would any other program reading the file.
MappingGuard::MappingGuard(const void* /*start*/, std::size_t /*size*/) : slot_(0) {}

MappingGuard::~MappingGuard() {} // nothing was taken

bool MappingGuard::Changed() const {
    return false;
}

} // namespace tonvik
