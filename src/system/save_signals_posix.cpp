// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/save_signals.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include "system/durable_file.h"

namespace tonvik {

namespace {

// Saves in progress at once, any number of them (the batch tool saves from as many threads
// as it is asked for): slots come in blocks, made as needed and kept for the life of the
// process, so the handler walks them without taking a lock.
constexpr int kSlotsPerBlock = 64;
constexpr int kBlocks = 1024;
constexpr int kCreateWaitMs = 2000;

struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<int> dirFd{-1};   // set last: the handler reads a slot only when it is >= 0
    std::atomic<long> creator{0}; // the thread creating the file right now, else 0
    char name[32] = {};
};

struct Block {
    std::array<Slot, kSlotsPerBlock> slots;
};

std::array<std::atomic<Block*>, kBlocks> blocks{};
std::atomic<bool> ending{false};

constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

struct Handlers {
    std::mutex mutex;
    int users = 0;
    std::array<struct sigaction, kEndingSignals.size()> previous{};
    std::array<bool, kEndingSignals.size()> installed{};
    struct sigaction previousXfsz {};
    bool xfszIgnored = false;
};

Handlers& TheHandlers() {
    static Handlers h;
    return h;
}

static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");
static_assert(std::atomic<long>::is_always_lock_free, "read from a signal handler");
static_assert(std::atomic<Block*>::is_always_lock_free, "read from a signal handler");

long ThisThread() {
    return syscall(SYS_gettid);
}

Slot* SlotAt(int index) {
    Block* block = blocks[static_cast<std::size_t>(index / kSlotsPerBlock)].load();
    return block == nullptr ? nullptr
                            : &block->slots[static_cast<std::size_t>(index % kSlotsPerBlock)];
}

template <typename Visit> void ForEachSlot(Visit visit) {
    for (std::atomic<Block*>& b : blocks) {
        Block* block = b.load();
        if (block == nullptr) {
            return;
        }
        for (Slot& s : block->slots) {
            visit(s);
        }
    }
}

void RemoveAll() {
    ForEachSlot([](Slot& s) {
        const int fd = s.dirFd.load();
        if (fd >= 0) {
            unlinkat(fd, s.name, 0);
        }
    });
}

// A file whose creation is under way on another thread may appear just after it was
// removed; such a call returns soon, unlike a write to a slow disk.
void WaitForCreations() {
    const long self = ThisThread();
    const timespec pause{0, 1000 * 1000};
    for (int waited = 0; waited < kCreateWaitMs; ++waited) {
        bool busy = false;
        ForEachSlot([&](Slot& s) {
            const long creator = s.creator.load();
            busy = busy || (creator != 0 && creator != self);
        });
        if (!busy) {
            return;
        }
        nanosleep(&pause, nullptr);
    }
}

void RemoveTemporaries(int sig) {
    // From here on no save makes a new file: one that registers later sees this and gives up.
    ending.store(true);
    RemoveAll();
    WaitForCreations();
    RemoveAll();
    // End the process the way the signal would have without us.
    signal(sig, SIG_DFL);
    raise(sig);
}

void BlockEndingSignals(sigset_t& set) {
    sigemptyset(&set);
    for (const int sig : kEndingSignals) {
        sigaddset(&set, sig);
    }
}

// Only signals whose default would end the process are taken over: one the program
// ignores or handles itself does not end it, so the save finishes or fails normally.
void Install(Handlers& h) {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        sigaction(kEndingSignals[i], nullptr, &h.previous[i]);
        h.installed[i] =
            h.previous[i].sa_handler == SIG_DFL && (h.previous[i].sa_flags & SA_SIGINFO) == 0;
        if (h.installed[i]) {
            struct sigaction ours {};
            ours.sa_handler = RemoveTemporaries;
            BlockEndingSignals(ours.sa_mask); // one ending at a time
            sigaction(kEndingSignals[i], &ours, nullptr);
        }
    }
    sigaction(SIGXFSZ, nullptr, &h.previousXfsz);
    h.xfszIgnored =
        h.previousXfsz.sa_handler == SIG_DFL && (h.previousXfsz.sa_flags & SA_SIGINFO) == 0;
    if (h.xfszIgnored) {
        signal(SIGXFSZ, SIG_IGN);
    }
}

void Restore(Handlers& h) {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        if (h.installed[i]) {
            sigaction(kEndingSignals[i], &h.previous[i], nullptr);
        }
    }
    if (h.xfszIgnored) {
        sigaction(SIGXFSZ, &h.previousXfsz, nullptr);
    }
}

// A free slot, in a new block when every one is taken; -1 when there is no room for more.
// Called under the handlers' mutex, so that one block is made at a time.
int TakeSlot() {
    for (int i = 0; i < kBlocks * kSlotsPerBlock; ++i) {
        Slot* slot = SlotAt(i);
        if (slot == nullptr) {
            std::atomic<Block*>& block = blocks[static_cast<std::size_t>(i / kSlotsPerBlock)];
            if (block.load() == nullptr) {
                block.store(std::make_unique<Block>().release()); // kept for good
            }
            slot = SlotAt(i);
        }
        bool expected = false;
        if (slot->taken.compare_exchange_strong(expected, true)) {
            return i;
        }
    }
    return -1;
}

void Release(Slot& s) {
    s.dirFd.store(-1);
    s.creator.store(0);
    s.taken.store(false);
}

} // namespace

TempFileGuard::TempFileGuard(const DurableFile& file, const char* name) noexcept {
    const int dirFd = file.FolderHandle();
    Handlers& h = TheHandlers();
    const std::lock_guard lock(h.mutex);
    slot_ = TakeSlot();
    if (slot_ < 0) {
        refusal_ = "too many files are being saved at once";
        return;
    }
    Slot& s = *SlotAt(slot_);
    std::strncpy(s.name, name, sizeof s.name - 1);
    s.creator.store(ThisThread());
    s.dirFd.store(dirFd);
    if (ending.load()) {
        Release(s);
        slot_ = -1;
        refusal_ = "the program is ending";
        return;
    }
    if (h.users++ == 0) {
        Install(h);
    }
}

void TempFileGuard::Created() noexcept {
    if (slot_ >= 0) {
        SlotAt(slot_)->creator.store(0);
    }
}

TempFileGuard::~TempFileGuard() {
    if (slot_ < 0) {
        return;
    }
    Release(*SlotAt(slot_));
    Handlers& h = TheHandlers();
    const std::lock_guard lock(h.mutex);
    if (--h.users == 0) {
        Restore(h);
    }
}

void LeaveEndingSignalsToOtherThreads() {
    sigset_t set;
    BlockEndingSignals(set);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

} // namespace tonvik
