#include "system/save_signals.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace tonvik {

namespace {

// Saves in progress at once (the batch tool may save from several threads).
constexpr int kSlots = 64;

struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<int> dirFd{-1}; // set last: the handler reads a slot only when it is >= 0
    char name[32] = {};
};

std::array<Slot, kSlots> slots;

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

void RemoveTemporaries(int sig) {
    for (Slot& s : slots) {
        const int fd = s.dirFd.load();
        if (fd >= 0) {
            unlinkat(fd, s.name, 0);
        }
    }
    // End the process the way the signal would have without us.
    signal(sig, SIG_DFL);
    raise(sig);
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
            sigemptyset(&ours.sa_mask);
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

} // namespace

TempFileGuard::TempFileGuard(int dirFd, const char* name) {
    {
        Handlers& h = TheHandlers();
        const std::lock_guard lock(h.mutex);
        if (h.users++ == 0) {
            Install(h);
        }
    }
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (slots[i].taken.compare_exchange_strong(expected, true)) {
            std::strncpy(slots[i].name, name, sizeof slots[i].name - 1);
            slots[i].dirFd.store(dirFd);
            slot_ = i;
            break;
        }
    }
}

TempFileGuard::~TempFileGuard() {
    if (slot_ >= 0) {
        slots[slot_].dirFd.store(-1);
        slots[slot_].taken.store(false);
    }
    Handlers& h = TheHandlers();
    const std::lock_guard lock(h.mutex);
    if (--h.users == 0) {
        Restore(h);
    }
}

} // namespace tonvik
