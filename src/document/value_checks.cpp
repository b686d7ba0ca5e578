// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/value_checks.h"

namespace tonvik::document {

void CheckValuesCanWork(Operation op, const FieldTexts& fields) {
    const OperationInfo& info = Info(op);
    // Converting comes first and happens even for an operation without an anyPictureCheck, so text
    // that is not a whole number still raises.
    const ArgumentValues values = ReadArguments(info, fields);
    if (info.anyPictureCheck != nullptr) {
        info.anyPictureCheck(values);
    }
}

} // namespace tonvik::document
