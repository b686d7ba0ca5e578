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
    // What "Info Zmiany" shows: the log followed by two line feeds.
    std::string Report() const { return text_ + "\n\n"; }

private:
    std::string text_;
};

// The line an operation appends: field texts as typed, the resize size as numbers.
std::string LogLine(Operation op, const FieldTexts& fields, int newWidth = 0, int newHeight = 0);

} // namespace tonvik::document
