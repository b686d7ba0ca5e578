// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "document/operations.h"

namespace tonvik::document {

// Refuses field values with which the operation cannot succeed on any picture: a size
// below 1 x 1 or beyond what a picture may be, an amount that overflows for every pixel.
// Raises Exception saying why (EConvertError for a text that is not a whole number), so
// that such a step is refused before any picture is read.
void CheckValuesCanWork(Operation op, const FieldTexts& fields);

} // namespace tonvik::document
