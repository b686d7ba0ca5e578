#include "cli/recipe_input.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/file_kinds.h"
#include "core/errors.h"

namespace tonvik::cli {

namespace {

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
    throw EFileError("Cannot read the recipe \"" + path + "\": " + why);
}

[[noreturn]] void TooLarge(const std::string& path) {
    Refuse(path, "it is larger than " + std::to_string(kMaxRecipeBytes / (1024 * 1024)) + " MB");
}

void CheckKind(const std::string& path, const struct stat& st) {
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        Refuse(path, "it is " + FileKind(st.st_mode) + ", not a file or a pipe");
    }
    if (S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) > kMaxRecipeBytes) {
        TooLarge(path);
    }
}

// Reads to the end, never more than the cap (a pipe's size is known only at its end).
std::string ReadAll(int fd, const std::string& path) {
    std::string text;
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            Refuse(path, std::strerror(errno));
        }
        if (n == 0) {
            return text;
        }
        if (text.size() + static_cast<std::size_t>(n) > kMaxRecipeBytes) {
            TooLarge(path);
        }
        text.append(chunk, static_cast<std::size_t>(n));
    }
}

struct FileCloser {
    int fd;
    ~FileCloser() { close(fd); }
};

} // namespace

std::string ReadRecipeText(const std::string& path) {
    if (path == "-") {
        return ReadAll(STDIN_FILENO, "-");
    }
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        Refuse(path, std::strerror(errno));
    }
    CheckKind(path, st);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Refuse(path, std::strerror(errno));
    }
    const FileCloser closer{fd};
    if (fstat(fd, &st) != 0) {
        Refuse(path, std::strerror(errno));
    }
    CheckKind(path, st); // it may have been swapped since
    return ReadAll(fd, path);
}

} // namespace tonvik::cli
