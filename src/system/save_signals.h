// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace tonvik {

class DurableFile;

// Keeps a save's temporary file from outliving the process. While at least one guard
// lives, SIGINT, SIGTERM and SIGHUP (where they would end the process) first remove every
// registered temporary and then end the process as they would have; SIGXFSZ is ignored,
// so a write past the file-size limit fails with EFBIG and is reported instead. The
// handler removes the files itself, so a save blocked in a write or a sync on another
// thread does not hold it up; it waits only, briefly, for a file being created right then.
// On Windows the console's Ctrl+C, Ctrl+Break, close, log-off and shut-down events do the
// same: the handler runs on a thread of its own and removes the temporaries before the
// system's handler ends the process.
class TempFileGuard {
public:
    // `name` (at most 31 bytes) in the folder `file` opened names the temporary; both must
    // outlive the guard. Register before creating the file, so that no moment leaves it
    // unguarded, and call Created once the attempt to create it has returned.
    TempFileGuard(const DurableFile& file, const char* name) noexcept;
    ~TempFileGuard();
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;

    void Created() noexcept;
    // Why the file must not be made (the process is ending, or no room is left to guard
    // it), or null when it may.
    const char* Refusal() const { return refusal_; }

private:
    int slot_ = -1;
    const char* refusal_ = nullptr;
};

// Leaves the ending signals to the process's other threads: a thread that saves to a
// slow disk may be stuck in the kernel where no handler can run. Call it at the start of
// a worker thread whose starter waits for it.
void LeaveEndingSignalsToOtherThreads();

} // namespace tonvik
