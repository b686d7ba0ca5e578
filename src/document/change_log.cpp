#include "document/change_log.h"

#include <initializer_list>

namespace tonvik::document {

std::string LogLine(Operation op, const FieldTexts& fields, int newWidth, int newHeight) {
    const OperationInfo& info = Info(op);
    std::string line = "\n";
    line.append(info.logWord);
    auto values = [&line](std::initializer_list<std::string> parts) {
        const char* separator = " ";
        for (const std::string& part : parts) {
            line.append(separator).append(part);
            separator = " x ";
        }
    };
    switch (info.fields) {
    case Fields::None:
        break;
    case Fields::Amount:
        values({fields.edit1});
        break;
    case Fields::Balance:
        values({fields.edit2, fields.edit3, fields.edit4});
        break;
    case Fields::Size:
        values({std::to_string(newWidth), std::to_string(newHeight)});
        break;
    }
    return line;
}

} // namespace tonvik::document
