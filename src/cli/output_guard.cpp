// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/output_guard.h"

#include <filesystem>
#include <system_error>

#include "core/errors.h"
#include "core/path_text.h"
#include "core/strings.h"

namespace tonvik::cli {

namespace {

namespace fs = std::filesystem;

// The file at `path`, when there is one.
bool Identify(const std::string& path, FileId& id) {
    // The id means something only when this returns true; callers must not compare it otherwise.
    std::error_code error;
    id = PathInfo(path, error).id;
    return !error;
}

// Absolute, with links in the part that exists resolved and "." and ".." removed.
std::string NormalName(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(PathFromText(path), ec);
    const fs::path normal = fs::weakly_canonical(absolute, ec);
    // When links cannot be resolved, the name is tidied as text alone: "/a/b/../c" becomes "/a/c"
    // without asking the disk.
    return PathText(ec ? absolute.lexically_normal() : normal);
}

} // namespace

// Must run before the first output is written, since it notes which output names already exist.
// EarlierSameFile later needs that to tell an old file from one this run made.
OutputGuard::OutputGuard(const std::vector<std::string>& inputs,
                         const std::vector<std::string>& outputs) {
    for (const std::string& output : outputs) {
        FileId id;
        if (Identify(output, id)) {
            existedBefore_.insert(NormalName(output));
        }
    }
    for (const std::string& given : inputs) {
        Input in{given, NormalName(given), false, FileId{}};
        in.exists = Identify(given, in.id);
        inputs_.push_back(in);
    }
}

// Takes no lock, and neither does Written: RunMany calls both under its mutex. It has to come
// before the save, while an input can still be spared.
void OutputGuard::Check(const std::string& output) const {
    const std::string name = NormalName(output);
    FileId id;
    const bool exists = Identify(output, id);
    for (const Input& in : inputs_) {
        // The name catches an input that is not there yet; the id catches one file reached by two
        // names, such as a hard link. Ids count only when both files exist.
        const bool same = in.name == name || (exists && in.exists && in.id == id);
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
    if (const std::string* same = EarlierSameFile(output, id)) {
        throw EFileError("\"" + output + "\" is the same file as \"" + *same +
                         "\", written for an earlier input (this folder takes both names for "
                         "one file), so this one is not saved");
    }
}

// Ids are tried first, then names that differ only in case. If "a.jpg" was written and "A.jpg" now
// exists but did not before the run, the folder takes both for one file. If "A.jpg" was there
// beforehand and has another id, it is a file of its own and passes. The pointer looks into the
// guard's own maps.
const std::string* OutputGuard::EarlierSameFile(const std::string& output, const FileId& id) const {
    if (const auto file = writtenFiles_.find(id); file != writtenFiles_.end()) {
        return &file->second;
    }
    const auto key = writtenKeys_.find(SameFileKey(output));
    if (key != writtenKeys_.end() && existedBefore_.count(NormalName(output)) == 0) {
        return &key->second;
    }
    return nullptr;
}

// Called after a successful save, because the id can only be read once the file is there.
void OutputGuard::Written(const std::string& output) {
    written_.insert(NormalName(output));
    if (FileId id; Identify(output, id)) {
        writtenFiles_.emplace(id, output);
    }
    writtenKeys_.emplace(SameFileKey(output), output);
}

// An equal key is a suspicion, not proof: RunMany uses it to make the later input wait, and Check
// then decides from the disk.
std::string OutputGuard::SameFileKey(const std::string& output) {
    return LowerCase(NormalName(output));
}

} // namespace tonvik::cli
