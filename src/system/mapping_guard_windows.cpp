// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/mapping_guard.h"

namespace tonvik {

// Windows does not let a mapped file be cut short on this machine (SetEndOfFile fails with
// ERROR_USER_MAPPED_FILE while a view is open), and files on shares and removable drives,
// where it could happen, are read rather than mapped (FileHandle::Map). What is left is a
// failing disk, whose in-page error no reader can go on from: a view cannot have one of its
// pages replaced by a zero page (only whole views are unmapped), and skipping the faulting
// instruction would leave the reader with garbage. So every mapping counts as guarded,
// and none is ever marked changed.
MappingGuard::MappingGuard(const void* /*start*/, std::size_t /*size*/) : slot_(0) {}

MappingGuard::~MappingGuard() {} // nothing was taken

bool MappingGuard::Changed() const {
    return false;
}

} // namespace tonvik
