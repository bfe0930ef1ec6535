/*
 * Pins down the notes export from the date up to the message shown to the user. The tests first
 * check the UTC date string, then the Markdown text built from a collection and its notes, and
 * last the export that joins the two, writes a file and reports the outcome. The shared
 * collection, notes and export time are constant, so no test can disturb another. Where the disk
 * doesn't matter, a lambda replaces the file writer and decides between success and failure.
 */
#include <gtest/gtest.h>

#include "core/notes.h"
#include "support/temp_dir.h"

namespace tavorin {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;
using std::chrono::system_clock;
using testing::file_bytes;
using testing::folder_names;
using testing::TempDir;

// The cast is needed because the standard leaves the clock's tick open: seconds convert to it
// without a cast only where that loses nothing.
system_clock::time_point at(std::int64_t seconds_since_1970) {
    return system_clock::time_point(std::chrono::duration_cast<system_clock::duration>(seconds(seconds_since_1970)));
}

// 2025-01-31 23:59:59 UTC.
const system_clock::time_point export_time = at(1738281600 + 86399);

TEST(TodayString, IsTheUtcDateEvenBefore1970) {
    struct Case {
        std::int64_t seconds;
        const char* date;
    };
    // 951782400 is midnight of 29 February 2000, a leap day because 400 divides the year, and
    // 86400 seconds later it is 1 March. 9223286400 is the last midnight that a signed 64-bit
    // count of nanoseconds can hold. The negative rows expect the first day of 1970 and not their
    // real date, so -1 doesn't give 1969-12-31.
    const Case cases[] = {
        {0, "1970-01-01"},
        {86399, "1970-01-01"},
        {86400, "1970-01-02"},
        {68169600, "1972-02-29"},
        {951782400, "2000-02-29"},
        {951782400 + 86400, "2000-03-01"},
        {1709164800, "2024-02-29"},
        {1709164800 - 1, "2024-02-28"},
        {4107456000, "2100-02-28"},
        {4107542400, "2100-03-01"},  // 2100 is no leap year
        {1738281600 + 86399, "2025-01-31"},
        {9223286400, "2262-04-11"},
        {-1, "1970-01-01"},
        {-86400 * 365, "1970-01-01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(today_string(at(c.seconds)), c.date) << c.seconds;
    }
    // The earliest time the clock can hold must end at the same floor, so the negative range has
    // to be handled without overflow.
    EXPECT_EQ(today_string(system_clock::time_point::min()), "1970-01-01");
}

Expression expression(std::string spanish, std::string transcription, std::string english, Level level,
                      std::string category, std::vector<std::pair<std::string, std::string>> examples = {}) {
    return {std::move(spanish), std::move(transcription), std::move(english), level, std::move(category),
            std::move(examples)};
}

// Non-ASCII letters are written as UTF-8 bytes. Where the next letter is a hex digit, as in
// "\xC3\xAD" "a", the literal is split, because the hex escape would otherwise swallow the a.
const std::vector<Expression> collection{
    expression("Hola", "'ola", "Hello", Level::A1, "Saludos",
               {{"Hola, \xC2\xBFqu\xC3\xA9 tal?", "Hi, how are you?"}, {"Hola a todos", "Hello everyone"}}),
    expression("Gracias", "'grasjas", "Thank you", Level::A1, "Cortes\xC3\xAD" "a"),
    expression("Me da igual", "me 'da i'gwal", "I *don't* mind", Level::B2, "Expresiones"),
    expression("Vale", "'bale", "Okay", Level::A2, "Conversaci\xC3\xB3n"),
};

// Notes are matched to entries by Spanish text. Of these four, the one for Vale is nothing but
// white space and Nadie is in no entry, so an export of the collection counts 2.
const Notes notes{
    {"Me da igual", "  first\r\n\r\nsecond  "},
    {"Vale", " \r\n\t "},
    {"Nadie", "a note of no entry"},
    {"Hola", "saludo informal"},
};

constexpr std::string_view header =
    "# Tavorin \xE2\x80\x94 Notes\n"
    "\n"
    "*Generated: 2025-01-31*\n"
    "\n";

// Hola comes first because the collection puts it first, although the notes list it last. Gracias
// has no note and Vale a blank one, so neither gets a section. The entry without examples has no
// Examples heading at all, and the asterisks in its translation pass through unescaped.
TEST(NotesMarkdown, WritesTheSectionsInCollectionOrder) {
    const NotesDocument document = notes_markdown(collection, notes, "2025-01-31");
    EXPECT_EQ(document.exported, 2u);
    EXPECT_EQ(document.text, std::string(header) +
                                 "## Hola\n"
                                 "\n"
                                 "- **Level:** A1\n"
                                 "- **Category:** Saludos\n"
                                 "- **Transcription:** /'ola/\n"
                                 "- **Translation:** Hello\n"
                                 "\n"
                                 "**Examples:**\n"
                                 "\n"
                                 "- Hola, \xC2\xBFqu\xC3\xA9 tal? \xE2\x80\x94 Hi, how are you?\n"
                                 "- Hola a todos \xE2\x80\x94 Hello everyone\n"
                                 "\n"
                                 "**Note:**\n"
                                 "\n"
                                 "> saludo informal\n"
                                 "\n"
                                 "---\n"
                                 "\n"
                                 "## Me da igual\n"
                                 "\n"
                                 "- **Level:** B2\n"
                                 "- **Category:** Expresiones\n"
                                 "- **Transcription:** /me 'da i'gwal/\n"
                                 "- **Translation:** I *don't* mind\n"
                                 "\n"
                                 "**Note:**\n"
                                 "\n"
                                 "> first\n"
                                 "> \n"
                                 "> second\n"
                                 "\n"
                                 "---\n"
                                 "\n");
}

TEST(NotesMarkdown, WithoutASectionSaysSo) {
    struct Case {
        const char* name;
        std::vector<Expression> expressions;
        Notes notes;
    };
    // A no-break space (C2 A0) and an em space (E2 80 83) count as blank too, so the note for Hola
    // in the last row gives no section.
    const Case cases[] = {
        {"no notes", collection, {}},
        {"no expressions", {}, notes},
        {"only blank notes and notes of no entry", collection,
         {{"Vale", " \n "}, {"Hola", "\xC2\xA0\xE2\x80\x83"}, {"Nadie", "x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NotesDocument document = notes_markdown(c.expressions, c.notes, "2025-01-31");
        EXPECT_EQ(document.exported, 0u);
        EXPECT_EQ(document.text, std::string(header) + "*No notes yet.*\n");
    }
}

TEST(NotesMarkdown, NoteLinesFollowTheTrimmedText) {
    struct Case {
        const char* name;
        std::string note;
        const char* lines;
    };
    // The rows describe a note that is trimmed as a whole and then split at LF, with one CR before
    // it dropped. So "two\r\r\nCRs" gives the lines "two\r" and "CRs", while the spaces around an
    // inner line such as "  two  " stay.
    const Case cases[] = {
        {"CR LF and an empty line", "  first\r\n\r\nsecond  ", "> first\n> \n> second\n"},
        {"inner white space stays", "\tone\n  two  \n three", "> one\n>   two  \n>  three\n"},
        {"a lone CR stays", "lone\rcarriage", "> lone\rcarriage\n"},
        {"only the CR before the LF goes", "two\r\r\nCRs", "> two\r\n> CRs\n"},
        {"Unicode white space is trimmed", "\xC2\xA0note\xE2\x80\x83\n", "> note\n"},
        {"trailing line breaks are trimmed", "x\n\n\r\n", "> x\n"},
    };
    const std::vector<Expression> one{expression("Hola", "'ola", "Hello", Level::A1, "Saludos")};
    const std::string section_start = std::string(header) +
                                      "## Hola\n\n- **Level:** A1\n- **Category:** Saludos\n"
                                      "- **Transcription:** /'ola/\n- **Translation:** Hello\n\n**Note:**\n\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(notes_markdown(one, {{"Hola", c.note}}, "2025-01-31").text,
                  section_start + c.lines + "\n---\n\n");
    }
}

TEST(NotesMarkdown, EntriesSharingTheirSpanishTextEachGetTheNote) {
    const std::vector<Expression> twice{expression("Hola", "'ola", "Hello", Level::A1, "Saludos"),
                                        expression("Hola", "'ola", "Hi", Level::A2, "Saludos")};
    const NotesDocument document = notes_markdown(twice, {{"Hola", "x"}}, "2025-01-31");
    // Both entries look up the same key, so one note is exported twice and counted twice.
    EXPECT_EQ(document.exported, 2u);
    EXPECT_NE(document.text.find("Hello"), std::string::npos);
    EXPECT_NE(document.text.find("Hi\n"), std::string::npos);
}

TEST(ExportNotesMarkdown, WithoutADataDirectoryNothingHappens) {
    int calls = 0;
    const DataDir none;
    const ExportRequest request{none, collection, notes, labels_for(UILanguage::English), export_time};
    // The comma expression counts the call and then returns true, so a wrongly made call shows in
    // the counter and not as a write error.
    EXPECT_EQ(export_notes_markdown(request, [&](const fs::path&, std::string_view) { return ++calls, true; }),
              std::nullopt);
    EXPECT_EQ(calls, 0);
}

TEST(ExportNotesMarkdown, WritesTheDatedFileAndReplacesItTheSameDay) {
    TempDir dir;
    const DataDir data_dir = dir.path();
    const fs::path file = dir / "notes_export_2025-01-31.md";

    const Notes few{{"Hola", "one"}};
    const ExportRequest first{data_dir, collection, few, labels_for(UILanguage::English), export_time};
    EXPECT_EQ(export_notes_markdown(first), "Exported 1 notes to " + file.string());
    EXPECT_EQ(file_bytes(file), notes_markdown(collection, few, "2025-01-31").text);

    // export_time is the last second of its day. Five seconds earlier is still 2025-01-31, so the
    // second export gets the same file name; one second later would start a new file.
    const ExportRequest second{data_dir, collection, notes, labels_for(UILanguage::English), export_time - seconds(5)};
    EXPECT_EQ(export_notes_markdown(second), "Exported 2 notes to " + file.string());
    EXPECT_EQ(file_bytes(file), notes_markdown(collection, notes, "2025-01-31").text);
    EXPECT_EQ(folder_names(dir.path()), std::set<std::string>{"notes_export_2025-01-31.md"});
}

TEST(ExportNotesMarkdown, ReportsTheOutcomeInTheInterfaceLanguage) {
    const DataDir data_dir = fs::path("/data");
    const std::string path = "/data/notes_export_2025-01-31.md";
    const Notes three{{"Hola", "a"}, {"Gracias", "b"}, {"Vale", "c"}};
    const Notes none;
    const FileWriter succeeds = [](const fs::path&, std::string_view) { return true; };
    const FileWriter fails = [](const fs::path&, std::string_view) { return false; };

    struct Case {
        UILanguage language;
        const Notes& notes;
        const FileWriter& writer;
        std::string message;
    };
    // The last row has no notes and a failing writer and expects the error, so the file is written
    // even without notes and a failure outranks the message about an empty export.
    const Case cases[] = {
        {UILanguage::English, three, succeeds, "Exported 3 notes to " + path},
        {UILanguage::Spanish, three, succeeds, "Exportadas 3 notas a " + path},
        {UILanguage::English, none, succeeds, "No notes yet"},
        {UILanguage::Spanish, none, succeeds, "No hay notas todav\xC3\xAD" "a"},
        {UILanguage::English, three, fails, "Export failed"},
        {UILanguage::Spanish, none, fails, "Error al exportar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ExportRequest request{data_dir, collection, c.notes, labels_for(c.language), export_time};
        EXPECT_EQ(export_notes_markdown(request, c.writer), c.message);
    }
}

TEST(ExportNotesMarkdown, ShowsThePathAsTextOnlyOnce) {
    struct Case {
        const char* folder;
        const char* shown;
    };
    // Bytes that are not UTF-8 show as U+FFFD (EF BF BD). FF and C3 give one each, while the
    // cut-off sequence E2 80 gives a single one for both bytes.
    const Case cases[] = {
        {"/data/a{}b", "/data/a{}b"},  // braces in the path are not a second placeholder
        {"/data/caf\xC3\xA9", "/data/caf\xC3\xA9"},
        {"/data/bad\xFF\xC3", "/data/bad\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"/data/half\xE2\x80/x", "/data/half\xEF\xBF\xBD/x"},
    };
    const Notes one{{"Hola", "a"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const DataDir data_dir = fs::path(c.folder);
        const ExportRequest request{data_dir, collection, one, labels_for(UILanguage::English), export_time};
        EXPECT_EQ(export_notes_markdown(request, [](const fs::path&, std::string_view) { return true; }),
                  std::string("Exported 1 notes to ") + c.shown + "/notes_export_2025-01-31.md");
    }
}

}  // namespace
}  // namespace tavorin
