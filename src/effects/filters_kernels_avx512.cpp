#include "effects/filters_kernels.h"
#include "effects/simd_level.h"

namespace tonvik::effects::detail {

const FilterKernels& Avx512FilterKernels() {
    return Avx2FilterKernels();
}

} // namespace tonvik::effects::detail
