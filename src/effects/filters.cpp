#include "effects/filters.h"

#include "platform/errors.h"

namespace tonvik::effects {

void Convolve3x3(TBitmap&, TBitmap&, const Kernel3x3&) { throw Exception("not available yet"); }
void SharpenImage(TBitmap&, TBitmap&) { throw Exception("not available yet"); }
void ReliefImage(TBitmap&, TBitmap&) { throw Exception("not available yet"); }
void BlurImage(TBitmap&, TBitmap&) { throw Exception("not available yet"); }

} // namespace tonvik::effects
