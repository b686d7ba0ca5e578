// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tonvik {

// Where an encoder puts its output as it makes it, so that no encoder needs to hold a
// whole file in memory. Write raises the sink's own error (EFileError for a file).
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void Write(const std::uint8_t* data, std::size_t size) = 0;
    // Writes `count` pieces of `size` bytes each, in order; `pieces` point into memory that
    // stays as it is until the call returns. A sink may hand them on without copying.
    virtual void WritePieces(const std::uint8_t* const* pieces, std::size_t count,
                             std::size_t size) {
        for (std::size_t i = 0; i < count; ++i) {
            Write(pieces[i], size);
        }
    }
};

// Collects the output in memory: for callers that want the bytes themselves.
class MemorySink final : public ByteSink {
public:
    void Write(const std::uint8_t* data, std::size_t size) override {
        bytes.insert(bytes.end(), data, data + size);
    }

    std::vector<std::uint8_t> bytes;
};

} // namespace tonvik
