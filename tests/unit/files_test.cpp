/*
 * Exercises reading, replacing and flushing files, clearing leftover temporaries, and choosing the
 * data folder. Many tests work on real files in a temporary folder, then compare both the contents
 * and the full list of names, so a stray temporary file counts as a failure. Children that have
 * already exited supply the process ids of dead writers. The choice of folder is tested mainly
 * through a fake probe, whose fields set what exists and what can be written, and once against the
 * real system.
 */
#include "core/files.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tavorin {
namespace {

namespace fs = std::filesystem;
using testing::file_bytes;
using testing::FileSizeLimit;
using testing::folder_names;
using testing::put_file;
using testing::TempDir;

TEST(BaseDir, IsTheFolderOfTheRunningTest) {
    const DataDir dir = base_dir();
    ASSERT_TRUE(dir.has_value());
    EXPECT_TRUE(dir->is_absolute());
    EXPECT_TRUE(fs::is_regular_file(*dir / "unit_files_test"));
}

TEST(ReadWholeFile, GivesEveryByteOrNothing) {
    TempDir dir;
    // The length is given because the text holds a NUL; without it the string would end after the
    // a. Its six bytes also include FF and a CR LF, which a text-mode or UTF-8 conversion could
    // change.
    const std::string bytes("a\0b\xFF\r\n", 6);
    put_file(dir / "bytes", bytes);
    put_file(dir / "empty", "");

    EXPECT_EQ(read_whole_file(dir / "bytes"), bytes);
    EXPECT_EQ(read_whole_file(dir / "empty"), std::string());
    EXPECT_EQ(read_whole_file(dir / "missing"), std::nullopt);
    EXPECT_EQ(read_whole_file(dir.path()), std::nullopt);  // a folder
}

TEST(ReadWholeFile, ReadsMoreThanOneBuffer) {
    TempDir dir;
    std::string big(300000, 'x');
    // One odd byte shows if pieces are put together in the wrong order, which a run of equal bytes
    // would hide.
    big[123456] = 'y';
    put_file(dir / "big", big);
    EXPECT_EQ(read_whole_file(dir / "big"), big);
}

// Both ways of replacing a file: waiting for the disk, and leaving that to a later flush.
const std::pair<const char*, bool (*)(const fs::path&, std::string_view)> writers[] = {
    {"flushed", write_file_atomic},
    {"unflushed", write_file_unflushed},
};

TEST(WriteFileAtomic, CreatesAndReplacesWholeFiles) {
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        TempDir dir;
        const fs::path target = dir / "settings.json";

        ASSERT_TRUE(write(target, "a long first text"));
        EXPECT_EQ(file_bytes(target), "a long first text");
        ASSERT_TRUE(write(target, "short"));
        EXPECT_EQ(file_bytes(target), "short");  // no tail of the longer text
        ASSERT_TRUE(write(target, ""));
        EXPECT_EQ(file_bytes(target), "");
        EXPECT_EQ(folder_names(dir.path()), std::set<std::string>{"settings.json"});
    }
}

TEST(FlushToDisk, FlushesAWrittenFileAndFailsForAMissingOne) {
    TempDir dir;
    ASSERT_TRUE(write_file_unflushed(dir / "comments.json", "typed"));
    EXPECT_TRUE(flush_to_disk(dir / "comments.json"));
    EXPECT_EQ(file_bytes(dir / "comments.json"), "typed");
    EXPECT_FALSE(flush_to_disk(dir / "missing.json"));
}

TEST(WriteFileAtomic, FailsWithoutLeavingAnythingBehind) {
    struct Case {
        const char* name;
        fs::path (*target)(const TempDir&);
    };
    const Case cases[] = {
        // The temporary file is written in full; only the rename fails.
        {"target is a folder", [](const TempDir& d) { return d / "folder"; }},
        {"target is a folder with content", [](const TempDir& d) { return d / "full"; }},
        {"parent is a regular file", [](const TempDir& d) { return d / "old.json" / "x"; }},
        {"parent is missing", [](const TempDir& d) { return d / "missing" / "x"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directory(dir / "folder");
        fs::create_directory(dir / "full");
        put_file(dir / "full" / "inside", "kept");
        put_file(dir / "old.json", "old");
        const auto before = folder_names(dir.path());

        EXPECT_FALSE(write_file_atomic(c.target(dir), "new text"));

        EXPECT_EQ(folder_names(dir.path()), before);
        EXPECT_EQ(file_bytes(dir / "old.json"), "old");
        EXPECT_EQ(file_bytes(dir / "full" / "inside"), "kept");
        EXPECT_TRUE(fs::is_directory(dir / "folder"));
    }
}

TEST(WriteFileAtomic, AWriteThatStopsHalfWayKeepsTheOldFile) {
    TempDir dir;
    const fs::path target = dir / "comments.json";
    put_file(target, "the old, good content");

    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        bool written = true;
        {
            // The limit lives in its own block, so it is gone before the checks and the next
            // writer run. The 1000 bytes don't fit in 64, which makes the write fail after it has
            // begun.
            FileSizeLimit limit(64);
            written = write(target, std::string(1000, 'n'));
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(file_bytes(target), "the old, good content");
        EXPECT_EQ(folder_names(dir.path()), std::set<std::string>{"comments.json"});
    }
}

TEST(WriteFileAtomic, KeepsTheModeOfTheReplacedFile) {
    TempDir dir;
    const fs::path target = dir / "comments.json";
    put_file(target, "old");
    // Replacing by rename brings in a new file with a mode of its own, so the old mode has to be
    // carried over. 0640 is neither the 0644 of a common umask nor the 0600 of a private
    // temporary.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_TRUE(write_file_atomic(target, "new"));
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(WriteFileAtomic, WritesThroughASymbolicLink) {
    TempDir dir;
    fs::create_directory(dir / "synced");
    put_file(dir / "synced" / "comments.json", "old");
    fs::create_symlink(dir / "synced" / "comments.json", dir / "comments.json");

    // A rename onto the link itself would put a regular file in its place and leave the linked
    // file old. The link has to be resolved first, and the temporary must leave no trace in the
    // linked folder.
    ASSERT_TRUE(write_file_atomic(dir / "comments.json", "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "comments.json"));
    EXPECT_EQ(file_bytes(dir / "synced" / "comments.json"), "new");
    EXPECT_EQ(folder_names(dir / "synced"), std::set<std::string>{"comments.json"});
}

}  // namespace
}  // namespace tavorin

namespace tavorin {
namespace {

TEST(RemoveStaleTemporaries, RemovesOnlyLeftoversOfDeadWriters) {
    testing::TempDir dir;
    // A child that has exited: its pid is free, as a writer killed midway leaves it.
    const pid_t dead = ::fork();
    // _exit ends the child at once, without running exit handlers or flushing output buffers
    // copied from the test process.
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    // The wait matters: until the parent collects it, an exited child still holds its pid and
    // would look alive to a signal check.
    const std::string dead_pid = std::to_string(dead);
    // The parent of this process gives the pid of a live process other than the test itself.
    const std::string live_pid = std::to_string(::getppid());
    // To qualify for removal a name needs a leading dot, a known file name, .tmp., the pid of a
    // dead process and a number. The x in place of a pid rules out the third temporary, and the
    // lock file has none of this shape.
    const std::set<std::string> kept{
        "settings.json",
        ".settings.json.tmp." + live_pid + ".0",  // a writer that may still be at work
        ".other.json.tmp." + dead_pid + ".0",     // not a file of this program
        ".comments.json.tmp.x.0",
        "tavorin.lock",  // left by a copy that ended, for the next to take over
    };
    const std::set<std::string> removed{
        ".settings.json.tmp." + dead_pid + ".3",
        ".comments.json.tmp." + dead_pid + ".12",
        ".notes_export_2026-12-15.md.tmp." + dead_pid + ".0",
        ".write-probe.tmp." + dead_pid + ".0",
        ".progress.json.tmp." + dead_pid + ".7",
        ".progress.json.bak.tmp." + dead_pid + ".0",
        ".settings.json.bak.tmp." + dead_pid + ".1",
    };
    for (const auto& name : kept) testing::put_file(dir / name, "x");
    for (const auto& name : removed) testing::put_file(dir / name, "x");
    remove_stale_temporaries(dir.path());
    EXPECT_EQ(testing::folder_names(dir.path()), kept);
    remove_stale_temporaries(std::nullopt);
}

// Every stored file of the table, and its backup where it has one, has its dead writers' temporaries cleared;
// the lock, never written through a temporary, is not one of them.
TEST(RemoveStaleTemporaries, ClearsTheTemporariesOfEveryStoredFile) {
    testing::TempDir dir;
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string suffix = ".tmp." + std::to_string(dead) + ".0";
    std::set<std::string> kept;
    for (const StoredFile& file : stored_files) {
        std::string name(file.name);
        // A star in a stored name gives way to a date, so x_*.md would become x_2027-01-05.md
        // here.
        if (const std::size_t star = name.find('*'); star != std::string::npos) name.replace(star, 1, "2027-01-05");
        std::vector<std::string> targets{name};
        if (file.backup == Backup::when_unreadable) targets.push_back(name + ".bak");
        for (const std::string& target : targets) {
            testing::put_file(dir / ("." + target + suffix), "x");
            // A file not written through a temporary has no leftovers to clear, so a look-alike
            // name must survive.
            if (!file.through_temporary) kept.insert("." + target + suffix);
        }
    }
    remove_stale_temporaries(dir.path());
    EXPECT_EQ(testing::folder_names(dir.path()), kept);
}

// The README, the manual page and README-windows.txt name every stored file, and its backup where it has one.
TEST(StoredFiles, TheDocsNameEveryOne) {
    for (const char* doc : {"README.md", "packaging/linux/tavorin.1.in", "docs/README-windows.txt"}) {
        SCOPED_TRACE(doc);
        const std::optional<std::string> text = read_whole_file(fs::path(TAVORIN_SOURCE_DIR) / doc);
        ASSERT_TRUE(text);
        for (const StoredFile& file : stored_files) {
            // The docs need only hold the part before the star, since the rest varies. Without a
            // star, find gives npos and substr keeps the whole name.
            const std::string_view name = file.name.substr(0, file.name.find('*'));
            EXPECT_NE(text->find(name), std::string::npos) << name;
            if (file.backup == Backup::when_unreadable) {
                EXPECT_NE(text->find(std::string(file.name) + ".bak"), std::string::npos) << file.name << ".bak";
            }
        }
    }
}

TEST(RemoveStaleTemporaries, NeverStopsTheStartUp) {
    struct Case {
        const char* name;
        fs::path (*folder)(const TempDir&);
    };
    const Case cases[] = {
        {"folder missing", [](const TempDir& d) { return d / "missing"; }},
        {"a file in place of the folder", [](const TempDir& d) { return d / "settings.json"; }},
        {"folder without permissions", [](const TempDir& d) { return d / "locked"; }},
        {"names that are not UTF-8", [](const TempDir& d) { return d / "odd"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        put_file(dir / "settings.json", "{}");
        fs::create_directory(dir / "locked");
        // The pid is above the largest that Linux hands out, so it names no running process and
        // the file would be due for removal if the folder could be read.
        put_file(dir / "locked" / ".settings.json.tmp.999999999.0", "x");
        fs::permissions(dir / "locked", fs::perms::none);
        fs::create_directory(dir / "odd");
        put_file(dir / "odd" / "\xFF\xFE.json", "x");
        // The byte in the place of the pid isn't a number, so this name doesn't qualify either and
        // both files must stay.
        put_file(dir / "odd" / ".settings.json.tmp.\xFF.0", "x");

        EXPECT_NO_THROW(remove_stale_temporaries(c.folder(dir)));
        EXPECT_EQ(file_bytes(dir / "settings.json"), "{}");
        EXPECT_EQ(folder_names(dir / "odd").size(), 2u);
        // Access is given back so that the temporary folder can be deleted afterwards.
        fs::permissions(dir / "locked", fs::perms::owner_all);
    }
}

// A system of folders: which exist or can be made, which can be written; it records what was created.
class FakeProbe final : public FolderProbe {
public:
    DataDir own;
    DataDir per_user;
    bool own_writable = false;
    bool per_user_creatable = true;
    bool per_user_writable = true;
    // Mutable because create_folder is const in the interface and still has to record what it
    // made. A refused creation is not recorded.
    mutable std::vector<fs::path> created;

    DataDir executable_folder() const override { return own; }
    DataDir per_user_folder() const override { return per_user; }
    bool create_folder(const fs::path& folder) const override {
        if (!per_user_creatable) return false;
        created.push_back(folder);
        return true;
    }
    bool can_write(const fs::path& folder) const override {
        // Any folder other than own answers for the per-user one. An empty own equals no path, so
        // the result then comes from per_user_writable.
        return folder == own ? own_writable : per_user_writable;
    }
};

TEST(ChooseDataDir, TheProgramFolderWhenWritableOtherwiseThePerUserFolder) {
    const fs::path own = "/opt/tavorin";
    const fs::path mine = "/home/ana/.local/share/tavorin";
    struct Case {
        const char* what;
        DataDir own;
        DataDir per_user;
        bool own_writable, per_user_creatable, per_user_writable;
        DataDir chosen;
    };
    // The program's folder wins when it can be written; otherwise the per-user folder is taken if
    // it can be made and written. If that fails too, the program's folder comes back although it
    // isn't writable. With neither folder named the result is empty.
    const Case cases[] = {
        {"portable copy", own, mine, true, true, true, own},
        {"installed read-only", own, mine, false, true, true, mine},
        {"no executable path", std::nullopt, mine, false, true, true, mine},
        {"per-user folder cannot be made", own, mine, false, false, true, own},
        {"per-user folder not writable either", own, mine, false, true, false, own},
        {"system names no per-user folder", own, std::nullopt, false, true, true, own},
        {"nothing at all", std::nullopt, std::nullopt, false, true, true, std::nullopt},
    };
    for (const Case& c : cases) {
        FakeProbe probe;
        probe.own = c.own;
        probe.per_user = c.per_user;
        probe.own_writable = c.own_writable;
        probe.per_user_creatable = c.per_user_creatable;
        probe.per_user_writable = c.per_user_writable;
        EXPECT_EQ(choose_data_dir(probe), c.chosen) << c.what;
        // The per-user folder is made only when the program's own folder cannot serve.
        if (c.own_writable) {
            EXPECT_TRUE(probe.created.empty()) << c.what;
        }
    }
}

TEST(ChooseDataDir, OnThisSystemTakesTheWritableTestFolderAndLeavesNoProbeBehind) {
    const DataDir own = base_dir();
    ASSERT_TRUE(own.has_value());
    const std::set<std::string> before = folder_names(*own);
    // The choice may involve a trial write, so the listing must be the same before and after. The
    // test itself needs a folder it can write to, or own would not be the expected answer.
    EXPECT_EQ(data_dir_at_startup(), own);
    EXPECT_EQ(folder_names(*own), before);
}

}  // namespace
}  // namespace tavorin
