#include "document/file_types.h"

#include <array>

#include "core/strings.h"

namespace tonvik::document {

namespace {

constexpr std::array<FileType, 5> kFileTypes{{
    {".jpg", Reader::Jpeg, SaveFormat::Jpeg},
    {".jpeg", Reader::Jpeg, SaveFormat::Jpeg},
    {".png", Reader::Png, SaveFormat::Png},
    {".bmp", Reader::Bmp, SaveFormat::Bmp},
    {".ico", Reader::Icon, std::nullopt},
}};

std::string Extensions(bool writable, const char* before, const char* separator,
                       const char* lastSeparator) {
    std::vector<const char*> chosen;
    for (const FileType& type : kFileTypes) {
        if (!writable || type.writer) {
            chosen.push_back(type.extension);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (i > 0) {
            text += i + 1 == chosen.size() ? lastSeparator : separator;
        }
        text.append(before).append(chosen[i]);
    }
    return text;
}

} // namespace

const FileType* FindFileType(const std::string& path) {
    const std::string ext = LowerCase(ExtractFileExt(path));
    for (const FileType& type : kFileTypes) {
        if (ext == type.extension) {
            return &type;
        }
    }
    return nullptr;
}

std::string ReadExtensions(const char* before, const char* separator, const char* lastSeparator) {
    return Extensions(false, before, separator, lastSeparator);
}

std::string WriteExtensions(const char* before, const char* separator, const char* lastSeparator) {
    return Extensions(true, before, separator, lastSeparator);
}

} // namespace tonvik::document
