// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/document_steps.h"

#include "document/document.h"

namespace tonvik::testing {

TBitmap ApplyThroughDocument(const std::string& path, const DocumentSteps& steps,
                             std::string* report, const std::string& iconSizeText) {
    document::Document doc;
    // LoadPicture is given no path, so the file name has to be set first.
    doc.SetFileName(path);
    doc.LoadPicture(iconSizeText);
    for (const auto& [op, fields] : steps) {
        doc.Apply(op, fields);
    }
    if (report != nullptr) {
        *report = doc.Log().Report();
    }
    // The document ends with this function, so the picture is handed over in a bitmap of its own.
    TBitmap result;
    result.Assign(doc.Work());
    return result;
}

} // namespace tonvik::testing
