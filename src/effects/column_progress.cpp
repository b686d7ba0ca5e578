// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/column_progress.h"

namespace tonvik::effects {

void ColumnProgress::Update(std::int64_t pixelsDone) {
    // The full count is left to Finish, and a pixels_ of 0 returns here before the division below.
    if (!fn_ || pixelsDone >= pixels_ || pixelsDone - reported_ < kPixelsPerReport) {
        return;
    }
    reported_ = pixelsDone;
    fn_(static_cast<int>(columns_ * pixelsDone / pixels_));
}

void ColumnProgress::Add(std::int64_t pixels) {
    const std::int64_t done = done_.fetch_add(pixels) + pixels;
    // Pixels from other threads reach the callback with the owner's next report; reported_ is not
    // atomic, so only the owner goes on to Update.
    if (std::this_thread::get_id() == owner_) {
        Update(done);
    }
}

void ColumnProgress::Finish() const {
    if (fn_) {
        fn_(columns_);
    }
}

} // namespace tonvik::effects
