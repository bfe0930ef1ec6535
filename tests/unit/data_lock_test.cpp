#include "core/data_lock.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tavorin {
namespace {

namespace fs = std::filesystem;
using State = DataFolderLock::State;
using testing::file_bytes;
using testing::put_file;
using testing::TempDir;

std::string own_id_line() {
    return std::to_string(::getpid()) + "\n";
}

// Another process that takes the folder's lock and keeps it until it is killed.
class OtherCopy {
public:
    explicit OtherCopy(const fs::path& folder) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const DataFolderLock lock = DataFolderLock::take(folder);
            const char taken = lock.state() == State::ours ? 'y' : 'n';
            if (::write(ready[1], &taken, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char taken = 'n';
        held_ = ::read(ready[0], &taken, 1) == 1 && taken == 'y';
        ::close(ready[0]);
    }
    ~OtherCopy() { kill(); }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    bool held() const { return held_; }
    pid_t pid() const { return pid_; }
    // As `kill -9` ends it: nothing of the process runs to let go of the lock.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

TEST(DataFolderLock, HeldRefusesASecondTakeUntilLetGo) {
    TempDir dir;
    std::optional<DataFolderLock> first(DataFolderLock::take(dir.path()));
    ASSERT_EQ(first->state(), State::ours);
    EXPECT_EQ(dir.read("tavorin.lock"), own_id_line());

    const DataFolderLock second = DataFolderLock::take(dir.path());
    EXPECT_EQ(second.state(), State::elsewhere) << "a second take in the same process is refused too";
    EXPECT_EQ(second.holder(), static_cast<os::ProcessId>(::getpid()));
    EXPECT_EQ(dir.read("tavorin.lock"), own_id_line()) << "a refused take writes nothing";

    first.reset();
    EXPECT_EQ(DataFolderLock::take(dir.path()).state(), State::ours);
}

TEST(DataFolderLock, ARunningCopyHoldsItAndAKilledOneLetsGo) {
    TempDir dir;
    OtherCopy other(dir.path());
    ASSERT_TRUE(other.held());
    const DataFolderLock refused = DataFolderLock::take(dir.path());
    EXPECT_EQ(refused.state(), State::elsewhere);
    EXPECT_EQ(refused.holder(), static_cast<os::ProcessId>(other.pid()));

    other.kill();
    ASSERT_TRUE(dir.exists("tavorin.lock")) << "the killed copy's lock file is left behind";
    const DataFolderLock taken = DataFolderLock::take(dir.path());
    EXPECT_EQ(taken.state(), State::ours);
    EXPECT_EQ(dir.read("tavorin.lock"), own_id_line());
}

TEST(DataFolderLock, ALockFileNobodyHoldsIsTakenOver) {
    // The last holder's id (a process that has ended), a longer text than the new one, nothing at all.
    for (const char* left : {"999999999\n", "left behind by an older copy, longer than an id\n", ""}) {
        SCOPED_TRACE(left);
        TempDir dir;
        dir.write("tavorin.lock", left);
        const DataFolderLock lock = DataFolderLock::take(dir.path());
        EXPECT_EQ(lock.state(), State::ours);
        EXPECT_EQ(dir.read("tavorin.lock"), own_id_line());
    }
}

TEST(DataFolderLock, TheHolderIsWhatItsFileNamesOrNobody) {
    struct Case {
        const char* text;
        std::optional<os::ProcessId> holder;
    };
    const Case cases[] = {
        {"4242\n", 4242},
        {"", std::nullopt},                        // the holder has only just opened it
        {"4242", std::nullopt},                    // nor ended its line
        {"4242\n77", std::nullopt},                // being rewritten over a longer id
        {"42a\n", std::nullopt},
        {"-42\n", std::nullopt},
        {"\n", std::nullopt},
        {"99999999999999999999\n", std::nullopt},  // past any process id
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        const DataFolderLock held = DataFolderLock::take(dir.path());
        ASSERT_EQ(held.state(), State::ours);
        put_file(dir / "tavorin.lock", c.text);
        const DataFolderLock refused = DataFolderLock::take(dir.path());
        EXPECT_EQ(refused.state(), State::elsewhere);
        EXPECT_EQ(refused.holder(), c.holder);
    }
}

TEST(DataFolderLock, NoFolderOrNoLockFileStandsInNobodysWay) {
    TempDir dir;
    EXPECT_EQ(DataFolderLock::take(std::nullopt).state(), State::unavailable);
    EXPECT_EQ(DataFolderLock::take(dir / "missing").state(), State::unavailable);
    put_file(dir / "a file", "x");
    EXPECT_EQ(DataFolderLock::take(dir / "a file").state(), State::unavailable);
}

// A folder the learner cannot write (an installed program's, or a read-only disk), taken by an unprivileged
// process: nobody else in it lets the program run (without saving), only a copy that holds its lock file stops it.
TEST(DataFolderLock, InAReadOnlyFolderOnlyAHolderStopsTheStart) {
    struct Case {
        const char* what;
        const char* lock_file;  // its text, or none
        bool held;              // by this process, while the unprivileged one tries
        State state;
    };
    const Case cases[] = {
        {"no lock file", nullptr, false, State::unavailable},
        {"a lock file nobody holds", "999999999\n", false, State::ours},
        {"a lock file a running copy holds", "", true, State::elsewhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::optional<DataFolderLock> holder;
        if (c.held) {
            holder.emplace(DataFolderLock::take(dir.path()));
            ASSERT_EQ(holder->state(), State::ours);
        } else if (c.lock_file) {
            dir.write("tavorin.lock", c.lock_file);
        }
        if (dir.exists("tavorin.lock")) fs::permissions(dir / "tavorin.lock", fs::perms(0644));
        const std::string before = file_bytes(dir / "tavorin.lock");
        ::chmod(dir.path().c_str(), 0555);  // also lets the unprivileged process in

        const pid_t child = ::fork();
        if (child == 0) {
            // As root, the folder would be writable all the same: the take runs as nobody.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
            ::_exit(static_cast<int>(DataFolderLock::take(dir.path()).state()));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ::chmod(dir.path().c_str(), 0700);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 100) << "could not become an unprivileged user";
        EXPECT_EQ(static_cast<State>(WEXITSTATUS(status)), c.state);
        EXPECT_EQ(file_bytes(dir / "tavorin.lock"), before) << "the read-only folder's lock file is left as it was";
        EXPECT_EQ(dir.exists("tavorin.lock"), c.lock_file != nullptr || c.held);
    }
}

}  // namespace
}  // namespace tavorin
