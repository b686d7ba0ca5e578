#include "document/value_checks.h"

#include "effects/geometry.h"
#include "effects/tonal.h"
#include "platform/errors.h"

namespace tonvik::document {

namespace {

[[noreturn]] void FailsAlways(Operation op) {
    throw Exception(std::string(Info(op).batchName) +
                    " would fail on any picture: the result cannot be a whole number "
                    "(Invalid floating point operation)");
}

} // namespace

void CheckValuesCanWork(Operation op, const FieldTexts& fields) {
    const ArgumentValues v = ReadArguments(Info(op), fields);
    switch (op) {
    case Operation::Brightness:
        if (effects::BrightnessFailsAlways(v[0])) {
            FailsAlways(op);
        }
        break;
    case Operation::Contrast:
        if (effects::ContrastFailsAlways(v[0])) {
            FailsAlways(op);
        }
        break;
    case Operation::Balance:
        if (effects::BalanceFailsAlways(v[0], v[1], v[2])) {
            FailsAlways(op);
        }
        break;
    case Operation::Resize:
        effects::CheckResize(v[0], v[1]);
        break;
    default:
        break;
    }
}

} // namespace tonvik::document
