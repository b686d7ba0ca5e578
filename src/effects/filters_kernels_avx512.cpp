#include "effects/filters_kernels.h"

namespace tonvik::effects::detail {

// The 512-bit forms of these loops were no faster on the machines measured: the
// multiply-adds do not gain from the wider registers there.
const FilterKernels& Avx512FilterKernels() {
    return Avx2FilterKernels();
}

} // namespace tonvik::effects::detail
