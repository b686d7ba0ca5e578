// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "document/operations.h"

namespace tonvik::document {

// The record of the operations applied since the picture was last loaded: one line per
// operation, each beginning with a single line feed.
class ChangeLog {
public:
    const std::string& Text() const { return text_; }
    void Clear() { text_.clear(); }
    void Append(const std::string& line) { text_ += line; }
    // Takes off `line`, which the log ends with.
    void RemoveLast(const std::string& line) {
        if (text_.ends_with(line)) {
            text_.resize(text_.size() - line.size());
        }
    }
    // What "Info Zmiany" shows: the log followed by two line feeds.
    std::string Report() const { return text_ + "\n\n"; }

private:
    std::string text_;
};

// The line an operation appends: its values as the fields hold them, or as converted for
// an operation that logs numbers (the resize size).
std::string LogLine(Operation op, const FieldTexts& fields, const ArgumentValues& values = {});

} // namespace tonvik::document
