/*
 * Every function here throws at once without reading its arguments, so the bitmaps stay as they
 * were and no progress callback is made.
 */
#include "effects/geometry.h"

#include "platform/errors.h"

namespace tonvik::effects {

void FlipImage(TBitmap&, TBitmap&, bool, const ProgressFn&) { throw Exception("not available yet"); }
void TurnImage(TBitmap&, TBitmap&, bool, const ProgressFn&) { throw Exception("not available yet"); }
void ResizeImage(TBitmap&, TBitmap&, int, int, const ProgressFn&) {
    throw Exception("not available yet");
}
void CheckResize(const TBitmap&, int, int) { throw Exception("not available yet"); }

} // namespace tonvik::effects
