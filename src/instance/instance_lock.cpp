#include "instance/instance_lock.h"

#include <mutex>
#include <set>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "system/runtime_folder.h"
#endif

namespace tonvik::instance {

namespace {
enum class Outcome { Taken, HeldElsewhere, Failed };
} // namespace

#ifdef _WIN32

namespace {

// The handle is never closed: the mutex lives exactly as long as the process.
Outcome TakeLock(const std::string& key) {
    const std::wstring name(key.begin(), key.end());
    HANDLE mutex = CreateMutexW(nullptr, TRUE, name.c_str());
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        return Outcome::HeldElsewhere;
    }
    return mutex != nullptr ? Outcome::Taken : Outcome::Failed;
}

} // namespace

#else

std::string InstanceLockPath(const std::string& key) {
    const std::string folder = PrivateRuntimeFolder();
    return folder.empty() ? "" : folder + "/" + key + ".lock";
}

namespace {

// flock goes with the last descriptor of the file, so a killed process never leaves the
// lock behind. The descriptor is kept open on purpose for the life of the process.
Outcome TakeLock(const std::string& key) {
    const std::string path = InstanceLockPath(key);
    if (path.empty()) {
        return Outcome::Failed;
    }
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return Outcome::Failed;
    }
    int rc = 0;
    do {
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        return Outcome::Taken;
    }
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? Outcome::HeldElsewhere : Outcome::Failed;
}

} // namespace

#endif

bool AcquireInstanceLock(const std::string& key) {
    static std::mutex guard;
    static std::set<std::string> held;
    const std::lock_guard<std::mutex> lock(guard);
    if (held.count(key) != 0) {
        return true;
    }
    const Outcome outcome = TakeLock(key);
    if (outcome == Outcome::Taken) {
        held.insert(key);
    }
    return outcome != Outcome::HeldElsewhere;
}

} // namespace tonvik::instance
