#include "cli/file_kinds.h"

#include "core/errors.h"

namespace tonvik::cli {

std::string FileKind(FileType type) {
    switch (type) {
    case FileType::Folder:
        return "a folder";
    case FileType::Pipe:
        return "a named pipe";
    case FileType::Device:
        return "a device";
    case FileType::Socket:
        return "a socket";
    default:
        return "not a file";
    }
}

void RefuseIfNotRegular(const std::string& path) {
    std::error_code error;
    const FileInfo info = PathInfo(path, error);
    if (error) {
        if (error != std::errc::no_such_file_or_directory) {
            throw EFileError("Cannot open file \"" + path + "\": " + error.message());
        }
    } else if (info.type != FileType::Regular) {
        throw EFileError("Not a regular file: \"" + path + "\" is " + FileKind(info.type));
    }
}

} // namespace tonvik::cli
