#include "effects/tonal.h"

#include "platform/errors.h"

namespace tonvik::effects {

void AdjustBrightness(TBitmap&, int) { throw Exception("not available yet"); }
void NegateImage(TBitmap&) { throw Exception("not available yet"); }
void AdjustContrast(TBitmap&, int) { throw Exception("not available yet"); }
void AdjustSaturation(TBitmap&, int) { throw Exception("not available yet"); }
void MakeGreyScale(TBitmap&) { throw Exception("not available yet"); }
void BalanceColours(TBitmap&, int, int, int) { throw Exception("not available yet"); }

} // namespace tonvik::effects
