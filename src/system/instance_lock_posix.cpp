// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/instance_lock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "system/runtime_folder.h"

namespace tonvik::instance {

std::string InstanceLockPath(const std::string& key) {
    const std::string folder = PrivateRuntimeFolder();
    return folder.empty() ? "" : folder + "/" + key + ".lock";
}

// flock goes with the last descriptor of the file, so a killed process never leaves the
// lock behind. The descriptor is kept open on purpose for the life of the process.
LockOutcome TakeSystemLock(const std::string& key) {
    const std::string path = InstanceLockPath(key);
    if (path.empty()) {
        return LockOutcome::Failed;
    }
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return LockOutcome::Failed;
    }
    int rc = 0;
    do {
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        return LockOutcome::Taken;
    }
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? LockOutcome::HeldElsewhere : LockOutcome::Failed;
}

} // namespace tonvik::instance
