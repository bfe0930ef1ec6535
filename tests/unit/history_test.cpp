/*
 * Checks how practice answers become lines of JSON in history.jsonl and come back as entries,
 * first as plain text and then through a store working on a real folder. history_line and
 * parse_history_line are held against each other, read_history is tried on whole texts with damage
 * in them, and the store's memory is compared with the bytes on disk. Refused writes come from
 * appenders handed to the store, from folder modes tried in a child process, or from having no
 * folder at all. An answer that could not be written stays in memory until a later append or retry
 * gets it out.
 */
#include "core/history.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/failing_writers.h"
#include "support/temp_dir.h"

namespace tavorin {
namespace {

namespace fs = std::filesystem;
using std::chrono::year;
using testing::file_bytes;
using testing::put_file;
using testing::SeenDiagnosis;
using testing::TempDir;

// UTC seconds since 1970: 20823 whole days make 1799107200, and 10:15:30 adds 36930. The expected
// texts spell the same moment out, so number and texts have to change together.
constexpr std::int64_t jan_5_2027_10_15_30 = 1799144130;

// Time, day and direction are fixed, so equal arguments give equal entries and an expected value
// can be built anew at each comparison. `typed` is left unset, and history_line then writes no
// such key.
HistoryEntry entry(std::string spanish, std::uint32_t interval = 2, Answer answer = Answer::know_it) {
    return {jan_5_2027_10_15_30, StudyDay{year{2027} / 1 / 5}, std::move(spanish), PracticeDirection::spanish_to_english,
            answer, interval};
}

std::string lines_of(const std::vector<HistoryEntry>& entries) {
    std::string text;
    for (const HistoryEntry& e : entries) text += history_line(e);
    return text;
}

// Fixes the written form to the byte: key order, no spaces, words for direction and answer, the
// closing line break. A round trip alone would still pass if writer and parser changed together
// and could no longer read older files.
TEST(HistoryLine, IsOneObjectOnOneLine) {
    EXPECT_EQ(history_line(entry("Hola")),
              "{\"time\":\"2027-01-05T10:15:30Z\",\"day\":\"2027-01-05\",\"card\":\"Hola\","
              "\"direction\":\"spanish_to_english\",\"answer\":\"know_it\",\"interval\":2}\n");
}

TEST(HistoryLine, ReadsBackAsTheSameEntry) {
    const auto with = [](HistoryEntry e, auto change) {
        change(e);
        return e;
    };
    // Some literals are split in two because a \x escape takes in every hex digit that follows: in
    // "\xC2\xBF" "C" the C would otherwise become part of the escape.
    const struct {
        const char* name;
        HistoryEntry entry;
    } cases[] = {
        {"plain", entry("Hola")},
        {"quotes and backslashes", entry("Dice \"s\xC3\xAD\" \\ no\\")},
        {"inverted marks, accents, \xC3\xB1", entry("\xC2\xBF" "C\xC3\xB3mo te llamas, Se\xC3\xB1or? \xC2\xA1" "Adi\xC3\xB3s!")},
        {"emoji", entry("\xF0\x9F\x98\x80 \xF0\x9F\x87\xAA\xF0\x9F\x87\xB8")},
        {"line break and tab inside", entry("uno\ndos\tr\r\x01")},
        {"a new card missed, the other way", with(entry("Gato", 0, Answer::not_yet),
                                                  [](HistoryEntry& e) { e.direction = PracticeDirection::english_to_spanish; })},
        {"the longest interval", entry("Hola", 0xFFFFFFFFu)},
        {"the first second of 1970", with(entry("Hola"), [](HistoryEntry& e) { e.utc_seconds = 0; })},
        {"before 1970, a leap day", with(entry("Hola"), [](HistoryEntry& e) {
             e.utc_seconds = -2 * 86400 * 365 + 59 * 86400;  // 1968-02-29
             e.day = StudyDay{year{1968} / 2 / 29};
         })},
        {"the last second of 9999", with(entry("Hola"), [](HistoryEntry& e) { e.utc_seconds = 253402300799; })},
        {"typed, right but for the accents",
         with(entry("Hola"), [](HistoryEntry& e) { e.typed = AnswerVerdict::right_but_for_accents; })},
        {"typed, another card's", with(entry("Hola"), [](HistoryEntry& e) { e.typed = AnswerVerdict::other_card; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = history_line(c.entry);
        // find gives the first line break, so finding it at the last position proves there is none
        // inside. The card "uno\ndos" has to come out escaped, or it would be read as two damaged
        // lines.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line, ending in its line break";
        EXPECT_EQ(parse_history_line(line), c.entry);
        EXPECT_EQ(parse_history_line(line.substr(0, line.size() - 1) + "\r\n"), c.entry);
    }
}

TEST(HistoryLine, ReadsLinesOfALaterVersionAndOfAnyLayout) {
    const char* lines[] = {
        "{\"time\":\"2027-01-05T10:15:30Z\",\"day\":\"2027-01-05\",\"card\":\"Hola\",\"direction\":\"spanish_to_english\","
        "\"answer\":\"know_it\",\"interval\":2,\"seconds_to_answer\":3.5,\"device\":{\"name\":[1,null]}}",
        "  { \"interval\" : 2 , \"answer\":\"know_it\",\"direction\":\"spanish_to_english\",\"card\":\"Hola\","
        "\"day\":\"2027-01-05\",\"time\":\"2027-01-05T10:15:30Z\" }  ",
        "{\"time\":\"2027-01-05T10:15:30Z\",\"day\":\"2027-01-05\",\"card\":\"H\\u006Fla\",\"direction\":"
        "\"spanish_to_english\",\"answer\":\"know_it\",\"interval\":2}",
    };
    for (const char* line : lines) EXPECT_EQ(parse_history_line(line), entry("Hola")) << line;
}

// Each case changes one thing of a good line: the line breaks the format and is read as nothing.
TEST(HistoryLine, ALineThatBreaksTheFormatIsNothing) {
    const std::string good = history_line(entry("Hola"));
    // When `what` is not in the line, find gives npos and replace throws std::out_of_range, so a
    // case that no longer changes anything fails instead of trying the good line. The quotes
    // around "2027-01-05" pick the day, because in the time a T follows the date.
    const auto replaced = [&good](std::string_view what, std::string_view by) {
        std::string line = good;
        line.replace(line.find(what), what.size(), by);
        return line;
    };
    // Several cases sit just past a limit: 4294967296 is one more than the longest interval that
    // reads back above, and 2027 has no February 29. 2.0 and 2e0 equal 2 as numbers but are
    // refused, as the interval has to be plain digits. The NUL case passes its length, 5, because
    // a view made from the bare literal would end after "Ho".
    const struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"not JSON", "know_it Hola"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"an array", "[" + good.substr(1, good.size() - 3) + "]"},
        {"a string", "\"Hola\""},
        {"two objects", good.substr(0, good.size() - 1) + good},
        {"spaces only", "   "},
        {"a key missing", replaced(",\"interval\":2", "")},
        {"a key twice", replaced("\"interval\":2", "\"interval\":2,\"interval\":2")},
        {"a key of another case", replaced("\"card\"", "\"Card\"")},
        {"time as a number", replaced("\"2027-01-05T10:15:30Z\"", "1799144130")},
        {"time without its zone", replaced("10:15:30Z", "10:15:30")},
        {"time with a space", replaced("T10:15:30Z", " 10:15:30Z")},
        {"time of hour 24", replaced("T10:15:30Z", "T24:00:00Z")},
        {"time of second 60", replaced("T10:15:30Z", "T10:15:60Z")},
        {"time of a signed minute", replaced("T10:15:30Z", "T10:-1:30Z")},
        {"time on a day that is not", replaced("2027-01-05T", "2027-02-29T")},
        {"day of month 13", replaced("\"2027-01-05\"", "\"2027-13-05\"")},
        {"day without zeros", replaced("\"2027-01-05\"", "\"2027-1-5\"")},
        {"day with a time", replaced("\"2027-01-05\"", "\"2027-01-05T00:00:00Z\"")},
        {"day as null", replaced("\"2027-01-05\"", "null")},
        {"card empty", replaced("\"Hola\"", "\"\"")},
        {"card a number", replaced("\"Hola\"", "7")},
        {"card not UTF-8", replaced("Hola", "Hol\xE1")},
        {"a direction there is not", replaced("spanish_to_english", "spanish_to_german")},
        {"the answer as the button says it", replaced("know_it", "Know it")},
        {"the answer true", replaced("\"know_it\"", "true")},
        {"interval negative", replaced(":2}", ":-1}")},
        {"interval a fraction", replaced(":2}", ":2.0}")},
        {"interval with an exponent", replaced(":2}", ":2e0}")},
        {"interval a string", replaced(":2}", ":\"2\"}")},
        {"interval beyond 32 bits", replaced(":2}", ":4294967296}")},
        {"a NUL byte", replaced("Hola", std::string_view("Ho\0la", 5))},
        {"typed as it is not written", replaced(":2}", ":2,\"typed\":\"Exact\"}")},
        {"typed true", replaced(":2}", ":2,\"typed\":true}")},
        {"typed twice", replaced(":2}", ":2,\"typed\":\"exact\",\"typed\":\"exact\"}")},
    };
    // The unchanged line has to parse first; otherwise each case below could pass for a reason
    // other than its one change.
    ASSERT_TRUE(parse_history_line(good));
    for (const auto& c : cases) EXPECT_EQ(parse_history_line(c.line), std::nullopt) << c.name << ": " << c.line;
}

// A line counts as complete only with its line break, so a last line without one is damaged even
// when its JSON is whole. Empty lines are neither entries nor damage.
TEST(ReadHistory, ADamagedLineIsSkippedAndCountedAloneTheOthersRead) {
    const std::string a = history_line(entry("Hola"));
    const std::string b = history_line(entry("Gato", 0, Answer::not_yet));
    // 30 characters end right after the time value: {"time": takes 8 and the quoted time 22. The
    // piece holds one complete key and value but no closing brace.
    const std::string torn = a.substr(0, 30);
    const struct {
        const char* name;
        std::string text;
        std::vector<HistoryEntry> entries;
        std::size_t damaged;
    } cases[] = {
        {"empty", "", {}, 0},
        {"two lines", a + b, {entry("Hola"), entry("Gato", 0, Answer::not_yet)}, 0},
        {"CRLF line breaks", a.substr(0, a.size() - 1) + "\r\n" + b.substr(0, b.size() - 1) + "\r\n",
         {entry("Hola"), entry("Gato", 0, Answer::not_yet)}, 0},
        {"a damaged line between", a + "{\"broken\n" + b, {entry("Hola"), entry("Gato", 0, Answer::not_yet)}, 1},
        {"empty lines, passed over uncounted", "\n" + a + "\n\r\n" + b, {entry("Hola"), entry("Gato", 0, Answer::not_yet)}, 0},
        {"a torn last line", a + torn, {entry("Hola")}, 1},
        {"a whole last line without its line break", a + b.substr(0, b.size() - 1), {entry("Hola")}, 1},
        {"a torn line alone on its line, then more", a + torn + "\n" + b, {entry("Hola"), entry("Gato", 0, Answer::not_yet)}, 1},
        {"every line damaged", "x\ny\nz", {}, 3},
        {"a lone carriage return at the end, no answer", a + "\r", {entry("Hola")}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HistoryRead read = read_history(c.text);
        EXPECT_EQ(read.entries, c.entries);
        EXPECT_EQ(read.damaged_lines, c.damaged);
    }
}

// Each test gets a new fixture and with it a folder of its own. on_disk goes through read_history
// and not through the store under test, so a store that only remembers an answer without writing
// it is caught.
class HistoryStoreTest : public ::testing::Test {
protected:
    HistoryRead on_disk() const { return read_history(file_bytes(file)); }

    TempDir dir;
    // Has to stay declared after dir, which it is built from: members are initialised in the order
    // of their declaration.
    fs::path file = dir / "history.jsonl";
};

TEST_F(HistoryStoreTest, EachAnswerAddsItsLineToTheFileAndANewStoreReadsThemAll) {
    HistoryStore store(dir.path());
    store.load();
    EXPECT_TRUE(store.entries().empty());
    EXPECT_FALSE(store.unreadable()) << "a missing file is an empty history";
    EXPECT_FALSE(dir.exists("history.jsonl")) << "nothing written before the first answer";

    const std::vector<HistoryEntry> answers{entry("Hola"), entry("Gato", 0, Answer::not_yet), entry("\xC2\xA1Ya!")};
    for (const HistoryEntry& e : answers) EXPECT_TRUE(store.append(e));
    EXPECT_EQ(file_bytes(file), lines_of(answers));
    EXPECT_EQ(store.entries(), answers);
    EXPECT_FALSE(store.unsaved());

    HistoryStore again(dir.path());
    again.load();
    EXPECT_EQ(again.entries(), answers);
    EXPECT_EQ(again.damaged_lines(), 0u);
}

TEST_F(HistoryStoreTest, AnAnswerAfterATornLastLineStartsALineOfItsOwn) {
    // The second line is cut after 40 characters, inside the value of day, and has no line break.
    // An answer added straight behind it would join the torn piece and be lost with it.
    const std::string before = history_line(entry("Hola")) + history_line(entry("Gato")).substr(0, 40);
    put_file(file, before);
    HistoryStore store(dir.path());
    store.load();
    EXPECT_EQ(store.entries(), std::vector{entry("Hola")});
    EXPECT_EQ(store.damaged_lines(), 1u);

    ASSERT_TRUE(store.append(entry("Perro")));
    ASSERT_TRUE(store.append(entry("Casa")));
    // The extra line break comes before "Perro" only; "Casa" follows a complete line and needs
    // none.
    EXPECT_EQ(file_bytes(file), before + "\n" + history_line(entry("Perro")) + history_line(entry("Casa")))
        << "the file before is left as it was";
    const HistoryRead read = on_disk();
    // The parentheses keep the commas inside the braces from being taken as separators between the
    // macro's arguments.
    EXPECT_EQ(read.entries, (std::vector{entry("Hola"), entry("Perro"), entry("Casa")}));
    EXPECT_EQ(read.damaged_lines, 1u) << "the torn line stays alone";
}

// A disk that refuses writes until there is room again.
struct Disk {
    explicit Disk(FileAppender failing_appender) : failing(std::move(failing_appender)) {}

    FileAppender failing;
    // Looked at on each write, so a test can fill and empty the disk while the store keeps the
    // same appender.
    bool full = true;

    // The function returned points back to this Disk, which therefore has to stay in place and
    // outlive the store using it; the tests declare the disk first for that reason.
    FileAppender appender() {
        return [this](const fs::path& path, std::string_view text) {
            return full ? failing(path, text) : append_to_file(path, text);
        };
    }
};

// "Uno" is saved, "Dos" and "Tres" are refused, then there is room again. The oldest waiting
// answer is tried first, so "Tres" is not reached while "Dos" fails, and one successful call
// writes all that waits.
TEST_F(HistoryStoreTest, AnswersThatCouldNotBeWrittenWaitWithTheReasonAndAreWrittenFirstInOrder) {
    const auto appenders = testing::failing_appenders();
    for (const auto& failing : appenders) {
        for (const bool by_retry : {true, false}) {
            SCOPED_TRACE(std::string(failing.name) + (by_retry ? ", written by a retry" : ", by the next answer"));
            fs::remove(file);
            Disk disk(failing.writer);
            disk.full = false;
            SeenDiagnosis seen(SaveProblem::disk_full);
            HistoryStore store(dir.path(), disk.appender(), seen.diagnosis());
            store.load();
            ASSERT_TRUE(store.append(entry("Uno")));

            disk.full = true;
            EXPECT_FALSE(store.append(entry("Dos")));
            EXPECT_FALSE(store.append(entry("Tres")));
            EXPECT_FALSE(store.retry());
            EXPECT_TRUE(store.unsaved());
            // The reason is what the diagnosis handed to the store says, here set to disk_full,
            // whichever way the appender failed.
            EXPECT_EQ(store.problem(), SaveProblem::disk_full);
            EXPECT_EQ(seen.folder, dir.path()) << "asked about the folder of history.jsonl";
            EXPECT_EQ(store.entries(), (std::vector{entry("Uno"), entry("Dos"), entry("Tres")}));
            EXPECT_EQ(on_disk().entries, std::vector{entry("Uno")}) << "what was written stays";

            disk.full = false;
            std::vector expected{entry("Uno"), entry("Dos"), entry("Tres")};
            if (by_retry) {
                EXPECT_TRUE(store.retry());
            } else {
                EXPECT_TRUE(store.append(entry("Cuatro")));
                expected.push_back(entry("Cuatro"));
            }
            EXPECT_FALSE(store.unsaved());
            EXPECT_EQ(store.problem(), std::nullopt);
            EXPECT_EQ(store.entries(), expected);
            const HistoryRead read = on_disk();
            EXPECT_EQ(read.entries, expected) << "nothing lost, nothing twice, nothing out of order";
            // Three tries of "Dos" were each cut half-way: three torn halves, each alone on its line.
            EXPECT_EQ(read.damaged_lines, &failing == &appenders[1] ? 3u : 0u);
        }
    }
}

// "Gato" is refused before the load and so exists in memory only. The load has to put the file's
// entries in front of it, not replace it, and the retry must write "Gato" alone, or "Hola" would
// stand in the file twice.
TEST_F(HistoryStoreTest, AnswersGivenBeforeTheLoadStayAfterWhatTheFileHolds) {
    put_file(file, history_line(entry("Hola")));
    Disk disk([](const fs::path&, std::string_view) { return false; });
    HistoryStore store(dir.path(), disk.appender());
    EXPECT_FALSE(store.append(entry("Gato")));
    store.load();
    EXPECT_EQ(store.entries(), (std::vector{entry("Hola"), entry("Gato")}));
    disk.full = false;
    EXPECT_TRUE(store.retry());
    EXPECT_EQ(on_disk().entries, (std::vector{entry("Hola"), entry("Gato")}));
}

TEST(HistoryStore, WithoutADataFolderAnswersWaitAsForAFolderThatCannotBeWritten) {
    HistoryStore store(std::nullopt);
    store.load();
    EXPECT_TRUE(store.entries().empty());
    EXPECT_FALSE(store.unreadable());
    EXPECT_FALSE(store.append(entry("Hola")));
    EXPECT_TRUE(store.unsaved());
    EXPECT_EQ(store.problem(), SaveProblem::folder_not_writable);
    EXPECT_EQ(store.entries(), std::vector{entry("Hola")});
}

// Runs `check` in a child process as the unprivileged user (as root every file could be read and written);
// its exit status, or -1 when it could not become that user.
int as_nobody(const std::function<int()>& check) {
    // The child works on a copy of this process, so only its exit status and the files it touched
    // come back. That is why checks return numbers: a failed EXPECT would stay unseen in the
    // child.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, since setgid would be refused once setuid has given up root. 100
        // marks a failed switch, so no check may return it. _exit skips exit handlers and the
        // flushing of buffers copied from the parent, which could print test output twice.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) != 100 ? WEXITSTATUS(status) : -1;
}

// A folder that cannot be written (a read-only disk, an installed program's): what was read stays, the answers
// wait, the reason is the folder's.
TEST_F(HistoryStoreTest, InAReadOnlyFolderTheHistoryIsReadAndTheAnswersWait) {
    for (const bool file_there : {true, false}) {
        SCOPED_TRACE(file_there ? "history.jsonl there" : "no history.jsonl");
        fs::remove(file);
        const std::string before = file_there ? history_line(entry("Hola")) : "";
        if (file_there) put_file(file, before);
        ::chmod(dir.path().c_str(), 0555);
        // The store is made inside the child so that its file access has that user's rights. The
        // number tells which step failed: 1 the load, 2 the refused answer, 3 the reason, 4 the
        // entry kept in memory.
        const int status = as_nobody([&] {
            HistoryStore store(dir.path());
            store.load();
            if (store.unreadable() || store.entries().size() != (file_there ? 1u : 0u)) return 1;
            if (store.append(entry("Gato")) || !store.unsaved()) return 2;
            if (store.problem() != SaveProblem::folder_not_writable) return 3;
            return store.entries().back() == entry("Gato") ? 0 : 4;
        });
        ::chmod(dir.path().c_str(), 0700);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(dir.exists("history.jsonl"), file_there);
        EXPECT_EQ(file_bytes(file), before);
    }
}

// A file the learner may add to but not read: said, and added to, never replaced.
TEST_F(HistoryStoreTest, AFileThatCannotBeReadIsSaidAndOnlyAddedTo) {
    const std::string before = history_line(entry("Hola"));
    put_file(file, before);
    // Giving a file to another user needs root, so without it the test stops here. As owner under
    // mode 0200 the child may write but not read.
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0200), 0);
    ::chmod(dir.path().c_str(), 0755);
    const int status = as_nobody([&] {
        HistoryStore store(dir.path());
        store.load();
        if (!store.unreadable() || !store.entries().empty()) return 1;
        return store.append(entry("Gato")) ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
    // `before` already ends in a line break, but a store that cannot read the file cannot tell, so
    // it adds one. The empty line this leaves is passed over by read_history and not counted as
    // damage.
    EXPECT_EQ(file_bytes(file), before + "\n" + history_line(entry("Gato")))
        << "what could not be read is kept, and the new line starts a line of its own";
}

}  // namespace
}  // namespace tavorin
