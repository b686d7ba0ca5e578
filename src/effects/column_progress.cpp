#include "effects/column_progress.h"

namespace tonvik::effects {

void ColumnProgress::Update(std::int64_t pixelsDone) {
    if (!fn_ || pixelsDone >= pixels_ || pixelsDone - reported_ < kPixelsPerReport) {
        return;
    }
    reported_ = pixelsDone;
    fn_(static_cast<int>(columns_ * pixelsDone / pixels_));
}

void ColumnProgress::Finish() const {
    if (fn_) {
        fn_(columns_);
    }
}

} // namespace tonvik::effects
