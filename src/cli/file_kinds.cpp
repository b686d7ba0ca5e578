#include "cli/file_kinds.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#include "core/errors.h"

namespace tonvik::cli {

std::string FileKind(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a file";
}

void RefuseIfNotRegular(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            throw EFileError("Cannot open file \"" + path + "\": " + std::strerror(errno));
        }
    } else if (!S_ISREG(st.st_mode)) {
        throw EFileError("Not a regular file: \"" + path + "\" is " + FileKind(st.st_mode));
    }
}

} // namespace tonvik::cli
