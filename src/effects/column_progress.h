// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "effects/geometry.h"

namespace tonvik::effects {

// Turns the pixels done so far into columns for the caller's progress callback. It is
// called about every 128 K pixels (well under a millisecond of work), so the window can
// keep painting without a call per column, and once at the end with the total.
class ColumnProgress {
public:
    ColumnProgress(const ProgressFn& fn, int columns, std::int64_t pixels)
        : fn_(fn), columns_(columns), pixels_(pixels) {}

    void Update(std::int64_t pixelsDone);
    // Adds pixels done by any thread; only the thread that made this object reports, so
    // the callback runs where the caller expects it.
    void Add(std::int64_t pixels);
    void Finish() const;

private:
    static constexpr std::int64_t kPixelsPerReport = std::int64_t{1} << 17;

    const ProgressFn& fn_;
    int columns_;
    std::int64_t pixels_;
    std::int64_t reported_ = 0;
    std::atomic<std::int64_t> done_{0};
    std::thread::id owner_ = std::this_thread::get_id();
};

} // namespace tonvik::effects
