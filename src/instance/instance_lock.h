#pragma once

#include <string>

namespace tonvik::instance {

// Takes the system-wide lock named `key` and holds it for the life of the process; the
// system releases it when the process ends, however it ends. False only when another
// process holds it. Any other failure lets the program run as the first copy. Taking a
// key this process already holds succeeds.
bool AcquireInstanceLock(const std::string& key);

#ifndef _WIN32
// The file whose lock stands for `key`, in the user's private runtime folder; empty when
// there is none (see PrivateRuntimeFolder).
std::string InstanceLockPath(const std::string& key);
#endif

} // namespace tonvik::instance
