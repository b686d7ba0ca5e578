// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/change_log.h"

namespace tonvik::document {

// Builds one log line from the operation's word and its arguments, taking each value from the
// converted numbers or from the field text as the operation's info directs.
std::string LogLine(Operation op, const FieldTexts& fields, const ArgumentValues& values) {
    const OperationInfo& info = Info(op);
    std::string line = "\n";
    line.append(info.logWord);
    const char* separator = " ";
    for (std::size_t i = 0; i < info.arguments.size(); ++i) {
        line.append(separator);
        if (info.logValues == LogValues::Converted) {
            line.append(std::to_string(values[i]));
        } else {
            line.append(fields.Text(info.arguments[i].field));
        }
        // Only the first value follows a plain space: two give "640 x 480".
        separator = " x ";
    }
    return line;
}

} // namespace tonvik::document
