#pragma once

#include <cstdint>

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
    void Finish() const;

private:
    static constexpr std::int64_t kPixelsPerReport = std::int64_t{1} << 17;

    const ProgressFn& fn_;
    int columns_;
    std::int64_t pixels_;
    std::int64_t reported_ = 0;
};

} // namespace tonvik::effects
