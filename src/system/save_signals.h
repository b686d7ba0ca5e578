#pragma once

namespace tonvik {

// Keeps a save's temporary file from outliving the process. While at least one guard
// lives, SIGINT, SIGTERM and SIGHUP (where they would end the process) first remove every
// registered temporary and then end the process as they would have; SIGXFSZ is ignored,
// so a write past the file-size limit fails with EFBIG and is reported instead.
class TempFileGuard {
public:
    // `dirFd` and `name` (at most 31 bytes) name the temporary; both must outlive the
    // guard. Register before creating the file, so that no moment leaves it unguarded.
    TempFileGuard(int dirFd, const char* name);
    ~TempFileGuard();
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;

private:
    int slot_ = -1; // -1 when every slot was taken: the file is then not removed by a signal
};

} // namespace tonvik
