// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>

namespace tonvik {

// Keeps a read-only file mapping from ending the process when the file shrinks under it
// (another program truncates it while it is read) or its storage fails. Without this, a
// read of a page past the file's new end raises SIGBUS; with it, such a page reads as zeros
// and the mapping is marked as changed, so the reader can say so instead of dying.
// The handler is installed with the first guard and stays; a SIGBUS at any other address
// goes on to whatever handled it before.
class MappingGuard {
public:
    // Watches [start, start + size). Unguarded when every slot is taken.
    MappingGuard(const void* start, std::size_t size);
    ~MappingGuard();
    MappingGuard(const MappingGuard&) = delete;
    MappingGuard& operator=(const MappingGuard&) = delete;

    bool Guarded() const { return slot_ >= 0; }
    // Whether a page of the mapping could not be read and now holds zeros.
    bool Changed() const;

private:
    int slot_ = -1;
};

} // namespace tonvik
