// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "system/file_handle.h"

namespace tonvik::cli {

// Keeps a run over many inputs from writing over any of its inputs (one not read yet
// would be lost) and from writing one file twice. Files are compared by identity (device
// and inode, so links and other spellings count) and by absolute normalised name, for
// names that do not exist yet. On a file system that does not tell "A.png" from "a.png"
// (a memory stick, a Windows share) two output names can be one file: what each name
// written leads to is kept, and a name that leads to one of those files, or that appeared
// during the run beside a name written that differs from it only in case (a file system
// whose files have no lasting identity), is refused. Nothing guesses the file system's
// rules.
class OutputGuard {
public:
    // `outputs`: every name the run will write, looked at before anything is written.
    OutputGuard(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs);

    // Raises EFileError when writing `output` would replace an input or what an earlier
    // input of this run wrote.
    void Check(const std::string& output) const;
    // Records that `output` was written, and which file it is.
    void Written(const std::string& output);

    // The key under which outputs that may turn out to be one file are written one after
    // the other, so that the later one finds the earlier one there: the normalised name
    // with its ASCII letters in lower case.
    static std::string SameFileKey(const std::string& output);

private:
    // The earlier output that existing `output` (the file `id`) turns out to be.
    const std::string* EarlierSameFile(const std::string& output, const FileId& id) const;

    struct Input {
        std::string given;
        std::string name;
        bool exists = false;
        FileId id;
    };
    std::vector<Input> inputs_;
    std::set<std::string> written_;
    std::map<FileId, std::string> writtenFiles_;     // identity -> name written
    std::map<std::string, std::string> writtenKeys_; // SameFileKey -> name written
    std::set<std::string> existedBefore_;            // outputs there at the start
};

} // namespace tonvik::cli
