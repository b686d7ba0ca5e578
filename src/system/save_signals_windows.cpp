// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/save_signals.h"

#include <climits>
#include <map>
#include <mutex>
#include <string>

#include <windows.h>

#include "system/durable_file.h"
#include "system/wide_path_windows.h"

namespace tonvik {

namespace {

constexpr int kCreateWaitMs = 2000;

struct Temporary {
    std::wstring path;
    DWORD creator = 0; // the thread creating the file right now, else 0
};

// The system runs a console handler on a thread of its own, not in the middle of another
// thread's work as a POSIX signal handler runs, so a lock may guard what it reads.
struct Registry {
    std::mutex mutex;
    std::map<int, Temporary> files; // by the guard's slot
    int next = 0;
    bool ending = false;
};

Registry& TheRegistry() {
    static Registry r;
    return r;
}

// A temporary still open for writing goes too: it is opened shared for deletion.
void RemoveAll(Registry& r) {
    const std::lock_guard lock(r.mutex);
    for (const auto& [slot, file] : r.files) {
        DeleteFileW(file.path.c_str());
    }
}

// A file whose creation is under way on another thread may appear just after it was
// removed; such a call returns soon, unlike a write to a slow disk.
void WaitForCreations(Registry& r) {
    for (int waited = 0; waited < kCreateWaitMs; ++waited) {
        {
            const std::lock_guard lock(r.mutex);
            bool busy = false;
            for (const auto& [slot, file] : r.files) {
                busy = busy || file.creator != 0;
            }
            if (!busy) {
                return;
            }
        }
        Sleep(1);
    }
}

BOOL WINAPI RemoveTemporaries(DWORD /*event*/) {
    Registry& r = TheRegistry();
    {
        // From here on no save makes a new file: one that registers later gives up.
        const std::lock_guard lock(r.mutex);
        r.ending = true;
    }
    RemoveAll(r);
    WaitForCreations(r);
    RemoveAll(r);
    return FALSE; // the next handler, in the end the system's, ends the process
}

} // namespace

TempFileGuard::TempFileGuard(const DurableFile& file, const char* name) noexcept {
    try {
        std::error_code error;
        std::wstring path = WidePath(file.Folder(), name, error);
        if (error) {
            refusal_ = "the folder's name cannot be given to the system";
            return;
        }
        Registry& r = TheRegistry();
        const std::lock_guard lock(r.mutex);
        if (r.ending) {
            refusal_ = "the program is ending";
            return;
        }
        if (r.files.empty()) {
            SetConsoleCtrlHandler(RemoveTemporaries, TRUE);
        }
        r.files.emplace(r.next, Temporary{std::move(path), GetCurrentThreadId()});
        slot_ = r.next;
        r.next = r.next == INT_MAX ? 0 : r.next + 1;
    } catch (const std::exception&) {
        refusal_ = "no memory is left to guard the file";
    }
}

void TempFileGuard::Created() noexcept {
    if (slot_ >= 0) {
        Registry& r = TheRegistry();
        const std::lock_guard lock(r.mutex);
        if (const auto it = r.files.find(slot_); it != r.files.end()) {
            it->second.creator = 0;
        }
    }
}

TempFileGuard::~TempFileGuard() {
    if (slot_ < 0) {
        return;
    }
    Registry& r = TheRegistry();
    const std::lock_guard lock(r.mutex);
    r.files.erase(slot_);
    if (r.files.empty()) {
        SetConsoleCtrlHandler(RemoveTemporaries, FALSE);
    }
}

// Nothing to leave: no thread is interrupted for a console event, which gets a thread of
// its own.
void LeaveEndingSignalsToOtherThreads() {}

} // namespace tonvik
