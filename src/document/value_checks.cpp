#include "document/value_checks.h"

#include "effects/geometry.h"
#include "effects/tonal.h"
#include "platform/errors.h"
#include "platform/strings.h"

namespace tonvik::document {

namespace {

[[noreturn]] void FailsAlways(Operation op) {
    throw Exception(std::string(Info(op).batchName) +
                    " would fail on any picture: the result cannot be a whole number "
                    "(Invalid floating point operation)");
}

} // namespace

void CheckValuesCanWork(Operation op, const FieldTexts& fields) {
    switch (op) {
    case Operation::Brightness:
        if (effects::BrightnessFailsAlways(StrToInt(fields.edit1))) {
            FailsAlways(op);
        }
        break;
    case Operation::Contrast:
        if (effects::ContrastFailsAlways(StrToInt(fields.edit1))) {
            FailsAlways(op);
        }
        break;
    case Operation::Balance:
        if (effects::BalanceFailsAlways(StrToInt(fields.edit2), StrToInt(fields.edit3),
                                        StrToInt(fields.edit4))) {
            FailsAlways(op);
        }
        break;
    case Operation::Resize:
        effects::CheckResize(StrToInt(fields.edit2), StrToInt(fields.edit3));
        break;
    default:
        break;
    }
}

} // namespace tonvik::document
