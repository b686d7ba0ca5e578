#pragma once

#include <set>
#include <string>
#include <vector>

#include <sys/types.h>

namespace tonvik::cli {

// Keeps a run over many inputs from writing over any of its inputs (one not read yet
// would be lost) and from writing one name twice. Files are compared by identity (device
// and inode, so links and other spellings count) and by absolute normalised name, for
// names that do not exist yet.
class OutputGuard {
public:
    explicit OutputGuard(const std::vector<std::string>& inputs);

    // Raises EFileError when writing `output` would replace an input or what an earlier
    // input of this run wrote.
    void Check(const std::string& output) const;
    // Records that `output` was written.
    void Written(const std::string& output);

private:
    struct Input {
        std::string given;
        std::string name;
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
    };
    std::vector<Input> inputs_;
    std::set<std::string> written_;
};

} // namespace tonvik::cli
