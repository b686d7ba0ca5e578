// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system/runtime_folder.h"

#include <QByteArray>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "instance/instance_channel.h"
#include "instance/instance_lock.h"
#include "support/temp_dir.h"

namespace tonvik::testing {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534; // nobody

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedVariable {
public:
    // No value means that the variable is unset. Only the pointer to the name is kept, so the name
    // must outlive the object, as a literal does.
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied at once, because a later setenv or unsetenv may invalidate the text getenv
            // returned.
            old_ = old;
        }
        Set(value);
    }
    ~ScopedVariable() { Set(old_); }
    // A copy would put the old value back a second time, perhaps over a newer one.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // An empty string and no value are different states: the first leaves the variable set but
    // empty. The cases below try both.
    void Set(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

// A temporary folder as on any machine: everyone may make entries, only their owner may
// remove them.
class RuntimeFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This gives mode 1777, as /tmp usually has.
        fs::permissions(temp.Path(), fs::perms::all | fs::perms::sticky_bit);
        fs::create_directory(temp.Path() / "runtime");
        // Set explicitly to 0700, since the mode of a new folder otherwise depends on the umask.
        fs::permissions(temp.Path() / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    }

    std::string Private() const { return (temp.Path() / "runtime").string(); }
    // The name ends in the effective user id: for user 1000 it is tonvik-1000 inside the temporary
    // folder.
    std::string Fallback() const {
        return (temp.Path() / ("tonvik-" + std::to_string(geteuid()))).string();
    }

    TempDir temp;
    // Must stay declared after temp, whose path it uses. Members are destroyed in reverse order,
    // so TMPDIR is restored before the folder goes.
    ScopedVariable tmpdir{"TMPDIR", temp.Path().string()};
};

// Changes a link itself rather than its target, and a group of -1 leaves the group alone. Returns
// false without the privilege to give files away, as for an ordinary user.
bool Chown(const std::string& path, uid_t uid) {
    return lchown(path.c_str(), uid, static_cast<gid_t>(-1)) == 0;
}

TEST_F(RuntimeFolderTest, OnlyAFolderOfTheUsersOwnClosedToOthersIsUsed) {
    const std::string shared = (temp.Path() / "shared").string();
    const std::string link = (temp.Path() / "link").string();
    const std::string others = (temp.Path() / "others").string();
    fs::create_directory(shared);
    // Mode 0755: the owner is right, but others can read and enter the folder.
    fs::permissions(shared,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read |
                        fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::replace);
    // The target is the very folder that the first case accepts, so only being a link can rule
    // this one out.
    fs::create_directory_symlink(Private(), link);
    fs::create_directory(others);
    fs::permissions(others, fs::perms::owner_all, fs::perm_options::replace);
    const bool canGiveAway = Chown(others, kOtherUser);

    // Only the first row is taken as it stands. The open folder, the link, the unset, the empty
    // and the relative value each lead to the fallback.
    const struct {
        std::optional<std::string> runtime;
        bool used;
    } cases[] = {
        {Private(), true},     {shared, false},        {link, false},
        {std::nullopt, false}, {std::string(), false}, {"relative", false},
    };
    for (const auto& c : cases) {
        const ScopedVariable runtime("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(instance::PrivateRuntimeFolder(), c.used ? Private() : Fallback())
            << c.runtime.value_or("(unset)");
    }
    // This case needs a real change of owner, so it runs only where the test has that privilege.
    if (canGiveAway) {
        const ScopedVariable runtime("XDG_RUNTIME_DIR", others);
        EXPECT_EQ(instance::PrivateRuntimeFolder(), Fallback()) << "another user's folder";
    }
    struct stat st {};
    // lstat does not follow links, so a link in place of the fallback folder would fail the
    // directory check.
    ASSERT_EQ(lstat(Fallback().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask includes the set-id and sticky bits, so the mode must be 0700 exactly.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());
}

// Another user who makes the fallback folder first (or a link by its name) would receive
// the files handed over and could keep the program from starting: the folder is not
// used, so the program takes no lock and hands nothing over.
TEST_F(RuntimeFolderTest, AFallbackFolderSomeoneElseMadeIsNotUsed) {
    // With the variable unset, the planted fallback is the only candidate left.
    const ScopedVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
    const std::string key = "TONVIK-PLANTED-" + std::to_string(getpid());
    // Each entry puts something unacceptable at the given path and returns false if it could not,
    // in which case the loop skips it.
    const std::function<bool(const std::string&)> plants[] = {
        [](const std::string& path) {
            fs::create_directory(path);
            fs::permissions(path, fs::perms::all, fs::perm_options::replace);
            return true;
        },
        [this](const std::string& path) {
            fs::create_directory_symlink(Private(), path);
            return true;
        },
        [](const std::string& path) {
            fs::create_directory(path);
            // The mode is the right one here, so only the owner can give the folder away as
            // foreign.
            fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
            return Chown(path, kOtherUser);
        },
    };
    for (std::size_t i = 0; i < std::size(plants); ++i) {
        // Clears what the previous case planted. For a link this removes the link alone, so the
        // private folder behind it survives.
        fs::remove_all(Fallback());
        if (!plants[i](Fallback())) {
            std::cout << "[  SKIPPED ] case " << i << ": cannot give a folder to another user\n";
            continue;
        }
        EXPECT_EQ(instance::PrivateRuntimeFolder(), "") << i;
        EXPECT_EQ(instance::InstanceLockPath(key), "") << i;
        EXPECT_TRUE(instance::InstanceSocketName(key).isEmpty()) << i;
        // Taking the lock succeeds although no lock file can exist: without a usable folder the
        // program still starts, only without noticing other copies.
        EXPECT_TRUE(instance::AcquireInstanceLock(key)) << i;
        EXPECT_FALSE(instance::HandOver(key, {"/some/picture.png", {}, {}}, 100)) << i;
        EXPECT_FALSE(fs::exists(Fallback() + "/" + key + ".lock")) << i;
        // In the link case a lock file written through the fallback path would land here.
        EXPECT_FALSE(fs::exists(Private() + "/" + key + ".lock")) << i;
    }
    // A plant may remain even from a skipped case, because the last one makes its folder before it
    // tries to change the owner.
    fs::remove_all(Fallback());
}

} // namespace
} // namespace tonvik::testing
