/*
 * Checks the notes from text to disk: the writer and parser of the JSON text first, then the store
 * that keeps that text in comments.json, then the reasons shown when a save fails and the length
 * limit of a note. Store tests work in a temporary folder and pass in their own file writer, so a
 * write can be counted, refused or allowed again in mid-test. A store is loaded first, which may
 * already write a backup of a damaged file; saves, retries and flushes then act on the notes it
 * holds. Results are read back from the disk or through a second store.
 */
#include "core/notes.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "support/failing_writers.h"
#include "support/temp_dir.h"

namespace tavorin {
namespace {

namespace fs = std::filesystem;
using testing::file_bytes;
using testing::folder_names;
using testing::put_file;
using testing::SeenDiagnosis;
using testing::TempDir;

// Both arguments must already be escaped as JSON, since they are pasted in as they are. The
// expected text therefore does not depend on the escaping that the tests check.
std::string one_note_file(std::string_view escaped_key, std::string_view escaped_value) {
    return "{\n  \"notes\": {\n    \"" + std::string(escaped_key) + "\": \"" + std::string(escaped_value) +
           "\"\n  }\n}";
}

// An empty map closes on its own line as {} instead of opening a block, and no line break follows
// the last brace.
TEST(CommentsText, NoNotesTakeThreeLines) {
    EXPECT_EQ(comments_text({}), "{\n  \"notes\": {}\n}");
}

TEST(CommentsText, NotesAreSortedEscapedAndOtherwiseRaw) {
    // The literal is split after \xBF because a hex escape takes every hex digit that follows, and
    // the C of the word would be read as one. The key starting with byte C2 is listed first here,
    // yet Hola, starting with 48, comes first in the text.
    const Notes notes{
        {"\xC2\xBF" "C\xC3\xB3mo est\xC3\xA1s?", "tab\there\x01 and \xC3\xA9/\x7F"},
        {"Hola", "say \"hi\"\nthen wave"},
    };
    EXPECT_EQ(comments_text(notes),
              "{\n"
              "  \"notes\": {\n"
              "    \"Hola\": \"say \\\"hi\\\"\\nthen wave\",\n"
              "    \"\xC2\xBF" "C\xC3\xB3mo est\xC3\xA1s?\": \"tab\\there\\u0001 and \xC3\xA9/\x7F\"\n"
              "  }\n"
              "}");
}

TEST(CommentsText, EscapesEachCharacterByTheJsonRules) {
    struct Case {
        // A std::string, because one case is a single NUL byte, which a plain C string could not
        // carry. The escaped form is printable text, so a pointer is enough there.
        std::string raw;
        const char* escaped;
    };
    const Case cases[] = {
        {"\"", "\\\""},   {"\\", "\\\\"},       {"\b", "\\b"},       {"\f", "\\f"},
        {"\n", "\\n"},    {"\r", "\\r"},        {"\t", "\\t"},       {std::string(1, '\0'), "\\u0000"},
        {"\x1F", "\\u001f"}, {"\x0B", "\\u000b"}, {"\x7F", "\x7F"},    {"/", "/"},
        {"\xC3\xB1", "\xC3\xB1"}, {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}, {"'", "'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        // The character goes into the key as well as the value, so both sides of a note are held
        // to the same rules. For a line break the key is k plus the break, written as k\n.
        EXPECT_EQ(comments_text({{"k" + c.raw, c.raw}}), one_note_file(std::string("k") + c.escaped, c.escaped));
    }
}

// The order is by byte value: Z is 5A, a is 61, b is 62 and the accented letter starts with C3.
// Compared as signed chars, C3 would be negative and that key would come first. A key that is a
// prefix of another goes before it, so a precedes ab.
TEST(CommentsText, SortsKeysByUnsignedBytes) {
    const Notes notes{{"\xC3\xA9", "4"}, {"b", "3"}, {"a", "2"}, {"Z", "1"}, {"ab", "5"}};
    EXPECT_EQ(comments_text(notes),
              "{\n  \"notes\": {\n"
              "    \"Z\": \"1\",\n    \"a\": \"2\",\n    \"ab\": \"5\",\n    \"b\": \"3\",\n    \"\xC3\xA9\": \"4\"\n"
              "  }\n}");
}

TEST(CommentsText, ReadsBackIdentical) {
    std::string every_control;
    // Appends the 32 bytes from 00 to 1F one at a time; the first is NUL, at which a string built
    // from a C literal would end.
    for (char c = 0; c < 0x20; ++c) every_control += c;
    const Notes cases[] = {
        {},
        {{"Hola", "line one\nline \"two\"\r\n  "}},
        {{"k", every_control + "\x7F\\/"}, {"", ""}, {"\xC2\xBF" "C\xC3\xB3mo?", "\xE2\x80\x94 \xF0\x9F\x98\x80"}},
    };
    for (const Notes& notes : cases) {
        // The parser returns an optional, so this comparison also fails when the written text is
        // refused. The case with an empty key and an empty value shows that neither is dropped on
        // the way.
        EXPECT_EQ(parse_comments(comments_text(notes)), notes);
    }
}

// The two forms are an object with a notes member, and an array whose one element is the map
// itself.
TEST(ParseComments, AcceptsTheRecordInBothForms) {
    struct Case {
        const char* name;
        std::string text;
        Notes expected;
    };
    const Case cases[] = {
        {"empty map", R"({"notes": {}})", {}},
        {"extra keys skipped whatever their value",
         R"({"version": 2, "notes": {"Hola": "hi"}, "x": {"notes": 1, "y": [null, {"z": []}]}, "w": null})",
         {{"Hola", "hi"}}},
        {"extra keys holding numbers beyond the double range",
         R"({"version": 1e400, "notes": {"Hola": "hi"}, "x": [-1e400, {"y": 1E+999}]})", {{"Hola", "hi"}}},
        {"array form", R"([{"Hola": "hi", "Adi\u00f3s": "bye"}])", {{"Hola", "hi"}, {"Adi\xC3\xB3s", "bye"}}},
        {"a repeated inner key keeps the later value",
         R"({"notes": {"Hola": "first", "Adios": "a", "Hola": "second"}})",
         {{"Hola", "second"}, {"Adios", "a"}}},
        {"white space around", " \t\r\n{\"notes\":{\"a\":\"\"}}\r\n\t ", {{"a", ""}}},
        {"keys and values as stored, untrimmed", R"({"notes": {" Hola ": "  x\n  "}})", {{" Hola ", "  x\n  "}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_comments(c.text), c.expected);
    }
}

TEST(ParseComments, RejectsAnythingElse) {
    const std::string valid = R"({"notes": {"Hola": "hi"}})";
    // Several cases are this text with something added or cut off. If it were refused itself,
    // those cases would pass without testing their fault.
    ASSERT_TRUE(parse_comments(valid).has_value());
    struct Case {
        const char* name;
        std::string text;
    };
    // Skipped values are still checked for valid UTF-8, and one bad note refuses the whole text.
    // C0 AF is an overlong encoding and ED A0 80 an encoded surrogate, neither of them allowed in
    // UTF-8. The NUL case has text behind the NUL, which a reader that stops at the first NUL
    // would miss. Repeating notes itself is refused, although a repeated key inside it keeps the
    // later value.
    const Case cases[] = {
        {"empty text", ""},
        {"a number as a note", R"({"notes": {"Hola": "hi", "Adios": 3}})"},
        {"a number beyond the double range as a note", R"({"notes": {"Hola": 1e400}})"},
        {"null as a note", R"({"notes": {"Hola": null}})"},
        {"an object as a note", R"({"notes": {"Hola": {"text": "hi"}}})"},
        {"a list as a note", R"({"notes": {"Hola": ["hi"]}})"},
        {"byte-order mark", "\xEF\xBB\xBF" + valid},
        {"trailing text", valid + ","},
        {"a NUL byte after the value", valid + std::string(1, '\0') + "x"},
        {"invalid UTF-8 in a note", R"({"notes": {"Hola": "h)" "\xC0\xAF" R"("}})"},
        {"invalid UTF-8 in a skipped value", R"({"x": ")" "\xED\xA0\x80" R"(", "notes": {}})"},
        {"a lone escaped surrogate", R"({"notes": {"Hola": "\ud800"}})"},
        {"missing notes", R"({"comments": {"Hola": "hi"}})"},
        {"notes twice", R"({"notes": {"Hola": "hi"}, "notes": {}})"},
        {"notes as a list", R"({"notes": [["Hola", "hi"]]})"},
        {"notes as a string", R"({"notes": "Hola"})"},
        {"notes null", R"({"notes": null})"},
        {"array form empty", "[]"},
        {"array form with two elements", R"([{"Hola": "hi"}, {}])"},
        {"array form holding a list", R"([["Hola"]])"},
        {"top level is a string", R"("notes")"},
        {"top level is null", "null"},
        {"truncated", valid.substr(0, valid.size() - 1)},
        {"raw line break inside a string", "{\"notes\": {\"Hola\": \"a\nb\"}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_comments(c.text), std::nullopt);
    }
}

// Having no data directory is carried through as no path, instead of becoming a file name relative
// to the current folder.
TEST(CommentsFile, LivesInTheDataDirectory) {
    EXPECT_EQ(comments_path(fs::path("/opt/tavorin")), fs::path("/opt/tavorin/comments.json"));
    EXPECT_EQ(comments_path(std::nullopt), std::nullopt);
}

TEST(NotesStore, WithoutADataDirectoryNothingIsReadOrWritten) {
    int calls = 0;
    // The comma operator counts the call and then reports success, so the false from save below
    // cannot have come from the writer.
    NotesStore store(std::nullopt, [&](const fs::path&, std::string_view) { return ++calls, true; });
    EXPECT_TRUE(store.load().empty());
    EXPECT_FALSE(store.save({{"Hola", "hi"}}));
    EXPECT_EQ(calls, 0);
}

TEST(NotesStore, CreatesTheFileOnlyAtTheFirstSave) {
    TempDir dir;
    NotesStore store(dir.path());
    EXPECT_TRUE(store.load().empty());
    // Loading with no file present must leave the folder empty; the file appears with the first
    // save and not before.
    EXPECT_TRUE(folder_names(dir.path()).empty());

    const Notes notes{{"Hola", "say \"hi\"\n"}};
    ASSERT_TRUE(store.save(notes));
    EXPECT_EQ(file_bytes(dir / "comments.json"), comments_text(notes));
    EXPECT_EQ(folder_names(dir.path()), std::set<std::string>{"comments.json"});

    // A second store on the same folder stands for a restart. It shares no memory with the first,
    // so its notes can only come from the file.
    NotesStore restarted(dir.path());
    EXPECT_EQ(restarted.load(), notes);
}

// With this writer a saved file is in place at once but still has to be flushed to the disk. The
// store remembers that until flush is called.
TEST(NotesStore, FlushesEveryFileSavedSinceTheLastFlushOnce) {
    TempDir dir;
    put_file(dir / "comments.json", "not notes");
    NotesStore store(dir.path(), write_file_unflushed);
    EXPECT_TRUE(store.load().empty());
    // Already true before any save, because loading the unreadable file wrote comments.json.bak
    // through the same writer. A flush that looked only at comments.json would leave that copy
    // out.
    EXPECT_TRUE(store.unflushed()) << "the copy of the bad file, made as it is read";

    ASSERT_TRUE(store.save({{"Hola", "h"}}));
    ASSERT_TRUE(store.save({{"Hola", "hi"}}));
    EXPECT_TRUE(store.unflushed());
    EXPECT_EQ(file_bytes(dir / "comments.json"), comments_text({{"Hola", "hi"}})) << "replaced before any flush";
    EXPECT_EQ(file_bytes(dir / "comments.json.bak"), "not notes");
    store.flush();
    EXPECT_FALSE(store.unflushed());

    // A new store starts with nothing waiting for a flush, and a refused write must not change
    // that.
    NotesStore failing(dir.path(), [](const fs::path&, std::string_view) { return false; });
    EXPECT_FALSE(failing.save({{"Hola", "lost"}}));
    EXPECT_FALSE(failing.unflushed()) << "nothing was written, so nothing waits for the disk";
}

TEST(NotesStore, AFailedSaveLeavesThePreviousFileIntact) {
    const std::string previous = comments_text({{"Hola", "the note that must survive"}});
    // The edited text is over 4000 bytes, much longer than the previous one, so a replaced or
    // half-written file cannot pass for the old one.
    const Notes edited{{"Hola", std::string(4000, 'x')}, {"Adios", "bye"}};

    for (const auto& c : testing::failing_writers()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        put_file(dir / "comments.json", previous);
        NotesStore store(dir.path(), c.writer);
        // Proves that the file was read as valid. A damaged one would get a backup, and the check
        // of the folder's contents below would fail for another reason.
        ASSERT_EQ(store.load().size(), 1u);

        EXPECT_FALSE(store.save(edited));
        EXPECT_EQ(file_bytes(dir / "comments.json"), previous);
        // The exact set of names also rules out a temporary file left behind by a write that
        // stopped halfway.
        EXPECT_EQ(folder_names(dir.path()), std::set<std::string>{"comments.json"});
    }
}

TEST(NotesStore, AFileThatFailedToLoadIsKeptAsABackupOnce) {
    struct Case {
        const char* name;
        std::string bad;
    };
    // The typo is the comma after the last note. A file of zero bytes counts as damaged too,
    // unlike a missing file, which gets no backup.
    const Case cases[] = {
        {"a typo", "{\n  \"notes\": {\n    \"Hola\": \"hi\",\n  }\n}"},
        {"not UTF-8", "{\"notes\": {\"Hola\": \"\xFF\"}}"},
        {"a number as a note", R"({"notes": {"Hola": 1}})"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        put_file(dir / "comments.json", c.bad);
        // A backup from an earlier time is overwritten, so the .bak file belongs to the damage
        // found by this load.
        put_file(dir / "comments.json.bak", "an older backup");
        NotesStore store(dir.path());
        EXPECT_TRUE(store.load().empty());
        EXPECT_EQ(file_bytes(dir / "comments.json"), c.bad);  // loading leaves the file itself alone...
        EXPECT_EQ(file_bytes(dir / "comments.json.bak"), c.bad) << "...and keeps its copy at once";
        EXPECT_TRUE(store.damaged_copy_kept());

        const Notes first{{"Hola", "new"}};
        ASSERT_TRUE(store.save(first));
        // The damaged state ends with the first good save. That is what keeps the next save from
        // copying again, which would put the new notes over the only copy of the bad file.
        EXPECT_FALSE(store.damaged()) << "replaced by the first save";
        EXPECT_EQ(file_bytes(dir / "comments.json.bak"), c.bad);
        EXPECT_EQ(file_bytes(dir / "comments.json"), comments_text(first));

        // Later saves leave the backup alone.
        const Notes second{{"Hola", "newer"}};
        ASSERT_TRUE(store.save(second));
        EXPECT_EQ(file_bytes(dir / "comments.json.bak"), c.bad);
        EXPECT_EQ(file_bytes(dir / "comments.json"), comments_text(second));
    }
}

TEST(NotesStore, AValidOrMissingFileGetsNoBackup) {
    TempDir dir;
    put_file(dir / "comments.json", R"({"notes": {"Hola": "hi"}})");
    NotesStore store(dir.path());
    EXPECT_EQ(store.load(), (Notes{{"Hola", "hi"}}));
    // Saving no notes writes an empty record and does not delete the file. The folder listing
    // shows that a file read without trouble gets no .bak beside it.
    ASSERT_TRUE(store.save({}));
    EXPECT_EQ(folder_names(dir.path()), std::set<std::string>{"comments.json"});
    EXPECT_EQ(file_bytes(dir / "comments.json"), "{\n  \"notes\": {}\n}");
}

TEST(NotesStore, ABadFileIsNotReplacedUntilItsBackupIsWritten) {
    TempDir dir;
    // Cut off before its two closing braces, so it does not parse although the note in it can
    // still be read by eye.
    const std::string bad = "{\"notes\": {\"Hola\": \"hi\"";
    put_file(dir / "comments.json", bad);

    bool backup_fails = true;
    std::vector<fs::path> written;
    // Each path is recorded before the writer decides, so refused attempts are listed too. The
    // flag is captured by reference, which lets the test repair the backup later without building
    // a new store.
    NotesStore store(dir.path(), [&](const fs::path& path, std::string_view text) {
        written.push_back(path);
        if (backup_fails && path.filename() == "comments.json.bak") return false;
        return write_file_atomic(path, text);
    });
    EXPECT_TRUE(store.load().empty());
    EXPECT_EQ(written, std::vector<fs::path>{dir / "comments.json.bak"}) << "the copy is tried as the file is read";
    EXPECT_TRUE(store.damaged());
    EXPECT_FALSE(store.damaged_copy_kept());

    EXPECT_FALSE(store.save({{"Hola", "new"}}));
    EXPECT_EQ(file_bytes(dir / "comments.json"), bad);
    // Two copies of the same path: one attempt from load and one from this save. As comments.json
    // is not in the list, the store gave up before trying to replace the bad file.
    EXPECT_EQ(written, std::vector<fs::path>(2, dir / "comments.json.bak"));
    EXPECT_FALSE(store.retry()) << "a retry, too, makes the backup first";
    EXPECT_EQ(file_bytes(dir / "comments.json"), bad);
    EXPECT_EQ(written, std::vector<fs::path>(3, dir / "comments.json.bak"));

    // From here one save does both steps: the backup that was still owed, then the notes.
    backup_fails = false;
    EXPECT_TRUE(store.save({{"Hola", "new"}}));
    EXPECT_EQ(file_bytes(dir / "comments.json.bak"), bad);
    EXPECT_EQ(file_bytes(dir / "comments.json"), comments_text({{"Hola", "new"}}));
}

// A disk that refuses every write the way `failing` does until the test makes room on it.
struct Disk {
    // The second writer is the one used once there is room. It can be swapped for one that leaves
    // its files unflushed.
    explicit Disk(FileWriter failing_writer, FileWriter room_writer = write_file_atomic)
        : failing(std::move(failing_writer)), room(std::move(room_writer)) {}

    FileWriter failing;
    FileWriter room;
    bool full = true;
    int writes = 0;

    // The function returned holds a pointer to this Disk, so the Disk must stay where it is and
    // outlive the store using it. In exchange, a change of full takes effect on the store's very
    // next write.
    FileWriter writer() {
        return [this](const fs::path& path, std::string_view text) {
            // Counted before the choice, so a refused write counts as well.
            ++writes;
            return full ? failing(path, text) : room(path, text);
        };
    }
};

TEST(NotesStore, NotesThatCouldNotBeSavedWaitWithTheReasonUntilATrySucceeds) {
    const std::string previous = comments_text({{"Hola", "the note on the disk"}});
    const Notes edited{{"Hola", "the note on the screen"}, {"Adios", "bye"}};
    for (const auto& failing : testing::failing_writers()) {
        // Each way of failing is paired with both reasons. The reported problem must therefore
        // come from the diagnosis passed in, not from how the writer failed.
        for (const SaveProblem problem : {SaveProblem::disk_full, SaveProblem::folder_not_writable}) {
            SCOPED_TRACE(std::string(failing.name) + (problem == SaveProblem::disk_full ? ", disk full" : ", folder"));
            TempDir dir;
            put_file(dir / "comments.json", previous);
            Disk disk(failing.writer);
            SeenDiagnosis seen(problem);
            NotesStore store(dir.path(), disk.writer(), seen.diagnosis());
            ASSERT_EQ(store.load().size(), 1u);
            EXPECT_FALSE(store.unsaved());
            EXPECT_EQ(store.problem(), std::nullopt);

            EXPECT_FALSE(store.save(edited));
            EXPECT_TRUE(store.unsaved());
            EXPECT_EQ(store.problem(), problem);
            EXPECT_EQ(seen.folder, dir.path()) << "asked about the folder of comments.json";
            // The diagnosis is given the size of the whole text that was to be written, the figure
            // needed to compare with the room left.
            EXPECT_EQ(seen.bytes, comments_text(edited).size());
            EXPECT_FALSE(store.retry()) << "the disk is still full";
            EXPECT_EQ(file_bytes(dir / "comments.json"), previous);

            disk.full = false;
            EXPECT_TRUE(store.retry());
            EXPECT_EQ(file_bytes(dir / "comments.json"), comments_text(edited));
            EXPECT_FALSE(store.unsaved());
            EXPECT_EQ(store.problem(), std::nullopt);
            // Remembering the count tells a retry that had nothing to do from one that wrote the
            // same notes again; both return true.
            const int writes = disk.writes;
            EXPECT_TRUE(store.retry()) << "nothing waits any more";
            EXPECT_EQ(disk.writes, writes) << "and nothing is written again";
        }
    }
}

TEST(NotesStore, ALaterSaveThatSucceedsEndsTheWait) {
    TempDir dir;
    Disk disk([](const fs::path&, std::string_view) { return false; });
    NotesStore store(dir.path(), disk.writer());
    EXPECT_FALSE(store.save({{"Hola", "h"}}));
    disk.full = false;
    EXPECT_TRUE(store.save({{"Hola", "hi"}}));
    EXPECT_FALSE(store.unsaved());
    EXPECT_EQ(store.problem(), std::nullopt);
    // This retry must not bring back the refused first notes: with h still waiting, the file would
    // end up holding h instead of hi.
    EXPECT_TRUE(store.retry());
    EXPECT_EQ(file_bytes(dir / "comments.json"), comments_text({{"Hola", "hi"}})) << "not the older notes";
}

// main.cpp flushes the store as the program closes: the last chance of notes that could not be saved.
TEST(NotesStore, TheFlushAtExitSavesTheWaitingNotesWhenThereIsRoomAgain) {
    for (const bool room_again : {true, false}) {
        SCOPED_TRACE(room_again ? "room again" : "still full");
        TempDir dir;
        // The writer used once there is room leaves its file unflushed. The flush below thus has
        // two things to do in order: save the waiting notes, then flush the file this has just
        // made.
        Disk disk(testing::failing_writers()[1].writer, write_file_unflushed);
        NotesStore store(dir.path(), disk.writer());
        EXPECT_FALSE(store.save({{"Hola", std::string(3000, 'x')}}));
        // Nothing reached the folder, so nothing waits for a flush, yet the notes are still
        // unsaved. The two states are separate.
        EXPECT_FALSE(store.unflushed());
        disk.full = !room_again;
        // Tries the waiting notes once more before flushing. If the disk is still full they stay
        // unsaved and the folder stays empty.
        store.flush();
        EXPECT_EQ(store.unsaved(), !room_again);
        EXPECT_FALSE(store.unflushed()) << "what was written has reached the disk";
        if (room_again) {
            EXPECT_EQ(file_bytes(dir / "comments.json"), comments_text({{"Hola", std::string(3000, 'x')}}));
        } else {
            EXPECT_EQ(folder_names(dir.path()), std::set<std::string>{}) << "no half-written file";
        }
    }
}

// Having no folder at all is reported with the same reason as a folder that refuses the write, so
// callers need no third case.
TEST(NotesStore, WithoutADataDirectoryTheNotesWaitAsForAFolderThatCannotBeWritten) {
    NotesStore store(std::nullopt);
    EXPECT_FALSE(store.save({{"Hola", "hi"}}));
    EXPECT_EQ(store.problem(), SaveProblem::folder_not_writable);
}

// The reason is told from the room left on the folder's disk once a write has failed.
TEST(SaveProblem, AFileLargerThanTheRoomLeftIsAFullDiskAnythingElseAFolderThatRefusedIt) {
    TempDir dir;
    // Shifting 1 by 62 gives about 4.6 million million million bytes, more than a disk has free.
    // The missing folder must not be taken for a full disk, although it has no room to offer
    // either.
    const struct {
        const char* name;
        fs::path folder;
        std::size_t bytes;
        SaveProblem problem;
    } cases[] = {
        {"a small file, room enough", dir.path(), 100, SaveProblem::folder_not_writable},
        {"a file larger than any disk", dir.path(), std::size_t{1} << 62, SaveProblem::disk_full},
        {"a folder that is gone", dir / "gone", 100, SaveProblem::folder_not_writable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(save_problem(c.folder, c.bytes), c.problem);
    }
}

TEST(SaveProblem, TheLineUnderTheNotesSaysWhyInBothLanguages) {
    const struct {
        UILanguage language;
        SaveProblem problem;
        const char* line;
    } cases[] = {
        {UILanguage::English, SaveProblem::disk_full, "Not saved yet: the disk is full"},
        {UILanguage::English, SaveProblem::folder_not_writable, "Not saved yet: the folder cannot be written"},
        {UILanguage::Spanish, SaveProblem::disk_full, "A\u00FAn no guardado: el disco est\u00E1 lleno"},
        {UILanguage::Spanish, SaveProblem::folder_not_writable,
         "A\u00FAn no guardado: no se puede escribir en la carpeta"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(not_saved_text(labels_for(c.language), c.problem), c.line);
    }
}

// Takes a piece of text and not a char because some cases repeat a letter of two bytes; times
// counts pieces, not bytes.
std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// At most 2000 characters, counted in code points; but a note already longer is never cut, only kept from growing.
TEST(NoteLimit, AnEditMayNotTakeANotePastTheLimitAndNeverCutsWhatIsWritten) {
    // An edit passes if the result has at most 2000 code points or is no longer than before. From
    // 2500, a result of 2500 or 2499 passes and 2501 does not. In UTF-8, 1999 letters of two bytes
    // are already 3998 bytes, so a limit counted in bytes would refuse the edit to 2000.
    const struct {
        const char* name;
        std::string before;
        std::string after;
        bool allowed;
    } cases[] = {
        {"a new note of the limit", "", repeated("x", 2000), true},
        {"a new note past the limit", "", repeated("x", 2001), false},
        {"the last character that fits", repeated("x", 1999), repeated("x", 2000), true},
        {"one past a full note", repeated("x", 2000), repeated("x", 2001), false},
        {"code points, not bytes", repeated("\u00F1", 1999), repeated("\u00F1", 2000), true},
        {"code points past the limit", repeated("\u00F1", 1999), repeated("\u00F1", 2001), false},
        {"a longer note from the file, a letter changed", repeated("x", 2500), "y" + repeated("x", 2499), true},
        {"a longer note from the file, shortened", repeated("x", 2500), repeated("x", 2499), true},
        {"a longer note from the file, lengthened", repeated("x", 2500), repeated("x", 2501), false},
        {"emptied", repeated("x", 2500), "", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(note_edit_allowed(c.before, c.after), c.allowed) << c.name;
    }
    // The room an insertion has, around the characters it keeps.
    EXPECT_EQ(note_room(0), 2000u);
    EXPECT_EQ(note_room(1995), 5u);
    EXPECT_EQ(note_room(2000), 0u);
    // The room is 2000 less the characters kept, and stops at zero. For 2500, a plain unsigned
    // subtraction would wrap round to a huge number.
    EXPECT_EQ(note_room(2500), 0u);
}

}  // namespace
}  // namespace tavorin
