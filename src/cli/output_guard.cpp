#include "cli/output_guard.h"

#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include "core/errors.h"
#include "core/strings.h"

namespace tonvik::cli {

namespace {

namespace fs = std::filesystem;

// Absolute, with links in the part that exists resolved and "." and ".." removed.
std::string NormalName(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(fs::u8path(path), ec);
    const fs::path normal = fs::weakly_canonical(absolute, ec);
    return (ec ? absolute.lexically_normal() : normal).string();
}

} // namespace

OutputGuard::OutputGuard(const std::vector<std::string>& inputs,
                         const std::vector<std::string>& outputs) {
    for (const std::string& output : outputs) {
        struct stat st {};
        if (stat(output.c_str(), &st) == 0) {
            existedBefore_.insert(NormalName(output));
        }
    }
    for (const std::string& given : inputs) {
        Input in{given, NormalName(given)};
        struct stat st {};
        if (stat(given.c_str(), &st) == 0) {
            in.exists = true;
            in.device = st.st_dev;
            in.inode = st.st_ino;
        }
        inputs_.push_back(in);
    }
}

void OutputGuard::Check(const std::string& output) const {
    const std::string name = NormalName(output);
    struct stat st {};
    const bool exists = stat(output.c_str(), &st) == 0;
    for (const Input& in : inputs_) {
        const bool same = in.name == name ||
                          (exists && in.exists && in.device == st.st_dev && in.inode == st.st_ino);
        if (same) {
            throw EFileError("\"" + output + "\" is the input \"" + in.given +
                             "\": an input is never written over, so this one is not saved");
        }
    }
    if (written_.count(name) != 0) {
        throw EFileError("\"" + output + "\" was already written for an earlier input");
    }
    if (!exists) {
        return;
    }
    if (const std::string* same = EarlierSameFile(output, st)) {
        throw EFileError("\"" + output + "\" is the same file as \"" + *same +
                         "\", written for an earlier input (this folder takes both names for "
                         "one file), so this one is not saved");
    }
}

const std::string* OutputGuard::EarlierSameFile(const std::string& output,
                                                const struct stat& st) const {
    if (const auto file = writtenFiles_.find({st.st_dev, st.st_ino}); file != writtenFiles_.end()) {
        return &file->second;
    }
    const auto key = writtenKeys_.find(SameFileKey(output));
    if (key != writtenKeys_.end() && existedBefore_.count(NormalName(output)) == 0) {
        return &key->second;
    }
    return nullptr;
}

void OutputGuard::Written(const std::string& output) {
    written_.insert(NormalName(output));
    struct stat st {};
    if (stat(output.c_str(), &st) == 0) {
        writtenFiles_.emplace(std::make_pair(st.st_dev, st.st_ino), output);
    }
    writtenKeys_.emplace(SameFileKey(output), output);
}

std::string OutputGuard::SameFileKey(const std::string& output) {
    return LowerCase(NormalName(output));
}

} // namespace tonvik::cli
