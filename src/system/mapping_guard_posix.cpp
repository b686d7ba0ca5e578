// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/mapping_guard.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

namespace tonvik {

namespace {

// Mappings read at once (the batch tool may read on several threads).
constexpr int kSlots = 64;

struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<std::uintptr_t> start{0}; // set last: the handler reads a slot only when set
    std::atomic<std::size_t> size{0};
    std::atomic<bool> changed{false};
};

std::array<Slot, kSlots> slots;
std::uintptr_t pageSize = 0;
struct sigaction previous {};

static_assert(std::atomic<std::uintptr_t>::is_always_lock_free, "read from a signal handler");

// A zero page in place of the one that cannot be read; the faulting read then goes on.
bool ReplaceWithZeros(std::uintptr_t address) {
    // The faulting address comes as a number; the page over it must be named by pointer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    void* page = reinterpret_cast<void*>(address & ~(pageSize - 1));
    return ::mmap(page, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
           MAP_FAILED;
}

void OnBusError(int sig, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    const bool fault = info->si_code > 0; // not sent by kill() or raise()
    for (Slot& s : slots) {
        const std::uintptr_t start = s.start.load();
        if (fault && start != 0 && address - start < s.size.load() && ReplaceWithZeros(address)) {
            s.changed.store(true);
            return;
        }
    }
    if ((previous.sa_flags & SA_SIGINFO) != 0) {
        previous.sa_sigaction(sig, info, context);
        return;
    }
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(sig);
        return;
    }
    // As without us: the fault, met again on return, or the signal sent ends the process.
    ::signal(SIGBUS, SIG_DFL);
    if (!fault) {
        ::raise(SIGBUS);
    }
}

void Install() {
    pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction ours {};
    ours.sa_sigaction = OnBusError;
    ours.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&ours.sa_mask);
    ::sigaction(SIGBUS, &ours, &previous);
}

} // namespace

MappingGuard::MappingGuard(const void* start, std::size_t size) {
    static std::once_flag installed;
    std::call_once(installed, Install);
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (slots[i].taken.compare_exchange_strong(expected, true)) {
            slots[i].changed.store(false);
            slots[i].size.store(size);
            slots[i].start.store(reinterpret_cast<std::uintptr_t>(start));
            slot_ = i;
            break;
        }
    }
}

MappingGuard::~MappingGuard() {
    if (slot_ >= 0) {
        slots[slot_].start.store(0);
        slots[slot_].taken.store(false);
    }
}

bool MappingGuard::Changed() const {
    return slot_ >= 0 && slots[slot_].changed.load();
}

} // namespace tonvik
