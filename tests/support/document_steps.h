// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/bitmap.h"
#include "document/operations.h"

namespace tonvik::testing {

using DocumentSteps = std::vector<std::pair<document::Operation, document::FieldTexts>>;

// The picture the document makes of the file `path` after `steps`, loaded and applied as
// the window and the batch tool do; `report` gets the change-log report when given.
TBitmap ApplyThroughDocument(const std::string& path, const DocumentSteps& steps,
                             std::string* report = nullptr, const std::string& iconSizeText = "0");

} // namespace tonvik::testing
