/*
 * Checks the user's own cards from JSON text to the store that keeps them in cards.json. The
 * parser takes a whole text or refuses it, and carries along what it does not know: extra members
 * and later entries of the same Spanish text. The store applies a change, writes the complete file
 * through the writer it was given, and shows the new list only if that worked. Most store tests
 * load a store through one helper, change it, then read the folder or load another store to see
 * what a restart would find.
 */
#include "core/own_cards.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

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

// Fills the text fields from the Spanish text alone, so two calls with the same arguments give
// equal cards and the expected lists can be built afresh. Four examples make a card that the file
// does not accept.
Expression card(std::string spanish, std::size_t examples = 1) {
    Expression made{
        .spanish = spanish,
        .transcription = "'" + spanish,
        .english = "English of " + spanish,
        .level = Level::B2,
        .category = "Mis tarjetas",
        .examples = {},
    };
    for (std::size_t i = 0; i < examples; ++i) made.examples.emplace_back(spanish + " \xC2\xBFs\xC3\xAD?", "yes?");
    return made;
}

// One entry of the format, with `extra` members after the six.
std::string entry_json(std::string_view spanish, std::string_view extra = "", std::string_view level = "A1") {
    // The arguments are pasted in unescaped. Any extra has to start with its own comma, and a
    // level outside the format can be passed to build a bad entry.
    return R"({"spanish": ")" + std::string(spanish) + R"(", "transcription": "t", "english": "e", "level": ")" +
           std::string(level) + R"(", "category": "c", "examples": [["es", "en"]])" + std::string(extra) + "}";
}

// Entries are joined by commas inside the array. The extra text lands after the closing bracket,
// so it too must start with a comma to add a member at the top.
std::string document_json(const std::vector<std::string>& entries, std::string_view extra = "") {
    std::string out = R"({"expressions": [)";
    for (std::size_t i = 0; i < entries.size(); ++i) out += (i ? ", " : "") + entries[i];
    return out + "]" + std::string(extra) + "}";
}

TEST(OwnCardsText, WritesTheLayoutOfTheCollection) {
    // The path comes from a macro holding the source folder, so the test reads the real collection
    // whatever folder it is run from.
    const auto collection = read_whole_file(fs::path(TAVORIN_SOURCE_DIR) / "assets/expressions.json");
    ASSERT_TRUE(collection);
    const std::optional<OwnCardsFile> file = parse_own_cards(*collection);
    ASSERT_TRUE(file);
    // Two readers must agree on the same text: the parser for own cards and the loader of the
    // collection.
    EXPECT_EQ(file->cards, load_expressions(*collection));
    EXPECT_EQ(own_cards_text(*file), *collection) << "the same bytes, so a file of cards reads like the collection";
}

TEST(OwnCardsText, WritesNoExamplesAndNoCardsAsEmptyArrays) {
    OwnCardsFile file;
    EXPECT_EQ(own_cards_text(file), "{\n  \"expressions\": []\n}");
    // Only the cards are set here, and cards_kept stays empty. The writer must cope with a card
    // that has no matching element there.
    file.cards = {card("Ya", 0)};
    EXPECT_EQ(own_cards_text(file),
              "{\n  \"expressions\": [\n    {\n"
              "      \"spanish\": \"Ya\",\n      \"transcription\": \"'Ya\",\n"
              "      \"english\": \"English of Ya\",\n      \"level\": \"B2\",\n"
              "      \"category\": \"Mis tarjetas\",\n      \"examples\": []\n"
              "    }\n  ]\n}");
}

TEST(ParseOwnCards, ReadsBackWhatItWrites) {
    std::string every_control;
    for (char c = 0; c < 0x20; ++c) every_control += c;
    // The card helper copies this text into the transcription, the English text and the examples
    // too, so the quotes, the backslash and the 32 control characters are tried in each of them.
    Expression odd = card("\"quoted\" \\ " + every_control, 3);
    odd.category = "";
    odd.level = Level::A2;
    OwnCardsFile file;
    file.cards = {card("Hola", 0), odd, card("\xF0\x9F\x98\x80", 2)};
    // One element for each card, in the same order; the empty ones stand for cards without extra
    // members. Values are JSON text already in the writer's layout, since differently spaced text
    // would not compare equal after the round trip.
    file.cards_kept = {{}, {{"tags", "[\n  \"x\"\n]"}, {"n", "1e400"}}, {}};
    // Taken from a parsed document to get the second entry in the form the parser keeps. Its
    // Spanish text must match one of the cards above: without a Hola among them, the entry would
    // be read back as a card and not as a duplicate.
    file.duplicates = parse_own_cards(document_json({entry_json("Hola"), entry_json("Hola", "", "B1")}))->duplicates;
    file.kept = {{"version", "2"}, {"by", "{\n  \"name\": \"Ana\",\n  \"list\": []\n}"}};
    const std::optional<OwnCardsFile> again = parse_own_cards(own_cards_text(file));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, file);
    // Compares the text as well, so writing what was just read changes no byte.
    EXPECT_EQ(own_cards_text(*again), own_cards_text(file));
}

// Unknown values are kept as text, not as parsed numbers: 1.50 does not turn into 1.5. Arrays and
// objects are laid out anew with two spaces a level, counted from the value's own start and not
// from its depth in the file.
TEST(ParseOwnCards, KeepsWhatItDoesNotKnowAtTheTopAndInEachEntry) {
    const std::string text = document_json(
        {entry_json("Hola", R"(, "tags": ["saludo", {"x": null}], "seen": 3)"), entry_json("Adi\\u00f3s")},
        R"(, "version": 1.50, "author": {"name": "Ana"})");
    const std::optional<OwnCardsFile> file = parse_own_cards(text);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->cards.size(), 2u);
    EXPECT_EQ(file->cards[1].spanish, "Adi\xC3\xB3s");
    const OwnCardsFile::KeptMembers hola{{"tags", "[\n  \"saludo\",\n  {\n    \"x\": null\n  }\n]"}, {"seen", "3"}};
    // The second entry has no extra members but still gets an empty element, which keeps the
    // positions in line with the cards.
    EXPECT_EQ(file->cards_kept, (std::vector<OwnCardsFile::KeptMembers>{hola, {}}));
    EXPECT_EQ(file->kept, (OwnCardsFile::KeptMembers{{"version", "1.50"}, {"author", "{\n  \"name\": \"Ana\"\n}"}}));
    EXPECT_EQ(parse_own_cards(own_cards_text(*file)), file);
}

TEST(ParseOwnCards, AcceptsTheFormat) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t cards;
    };
    // Members may come in any order and texts may be empty, the Spanish one included. A card may
    // have from none to three examples, and each of the four levels is accepted by its name.
    const Case cases[] = {
        {"no cards", R"({"expressions": []})", 0},
        {"members in any order, white space around",
         " \r\n{\"x\": 1, \"expressions\": [{\"examples\": [], \"category\": \"\", \"level\": \"B2\", "
         "\"english\": \"\", \"transcription\": \"\", \"spanish\": \"\"}]}\t\n",
         1},
        {"every level", document_json({entry_json("a", "", "A1"), entry_json("b", "", "A2"),
                                       entry_json("c", "", "B1"), entry_json("d", "", "B2")}),
         4},
        {"three examples",
         R"({"expressions": [{"spanish": "s", "transcription": "t", "english": "e", "level": "A1", "category": "c",
             "examples": [["1", "one"], ["2", "two"], ["3", "three"]]}]})",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<OwnCardsFile> file = parse_own_cards(c.text);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->cards.size(), c.cards);
    }
}

TEST(ParseOwnCards, RejectsAnythingElse) {
    const std::string valid = document_json({entry_json("Hola")});
    // Makes sure the base text is good, so that the cases built from it fail through the one thing
    // they change.
    ASSERT_TRUE(parse_own_cards(valid));
    // Builds an entry that is right apart from its examples, which the caller supplies as raw
    // JSON.
    auto with_examples = [](std::string_view examples) {
        return R"({"expressions": [{"spanish": "s", "transcription": "t", "english": "e", "level": "A1",
                   "category": "c", "examples": )" + std::string(examples) + "}]}";
    };
    struct Case {
        const char* name;
        std::string text;
    };
    // A single fault anywhere refuses the whole text; the last case has a good entry before the
    // bad one, and no partial list comes back. Unknown members are allowed but not twice under one
    // name, either at the top or in an entry. Levels must match exactly, so a1 is refused like C1,
    // and an example is a pair of strings, neither fewer nor more.
    const Case cases[] = {
        {"empty text", ""},
        {"not JSON", "cards"},
        {"trailing text", valid + "x"},
        {"byte-order mark", "\xEF\xBB\xBF" + valid},
        {"invalid UTF-8", document_json({entry_json("H\xC0\xAF")})},
        {"top level an array", "[" + valid + "]"},
        {"no expressions", R"({"cards": []})"},
        {"expressions twice", R"({"expressions": [], "expressions": []})"},
        {"another key twice", R"({"expressions": [], "x": 1, "x": 2})"},
        {"expressions an object", R"({"expressions": {}})"},
        {"an entry not an object", document_json({"[]"})},
        {"a field missing", R"({"expressions": [{"spanish": "s", "transcription": "t", "english": "e",
                                 "level": "A1", "examples": []}]})"},
        {"a field twice", document_json({entry_json("Hola", R"(, "english": "again")")})},
        {"an unknown key twice in an entry", document_json({entry_json("Hola", R"(, "x": 1, "x": 1)")})},
        {"a number as text", R"({"expressions": [{"spanish": 1, "transcription": "t", "english": "e",
                                 "level": "A1", "category": "c", "examples": []}]})"},
        {"an unknown level", document_json({entry_json("Hola", "", "C1")})},
        {"a level in lower case", document_json({entry_json("Hola", "", "a1")})},
        {"four examples", with_examples(R"([["1", "1"], ["2", "2"], ["3", "3"], ["4", "4"]])")},
        {"an example of one sentence", with_examples(R"([["1"]])")},
        {"an example of three sentences", with_examples(R"([["1", "2", "3"]])")},
        {"an example holding a number", with_examples(R"([["1", 2]])")},
        {"an example not an array", with_examples(R"(["1, 2"])")},
        {"examples null", with_examples("null")},
        {"a damaged entry among good ones", document_json({entry_json("Hola"), entry_json("Adios", "", "")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_own_cards(c.text), std::nullopt);
    }
}

// The first entry of a Spanish text is the card; a later one stays in the file, after the cards.
TEST(ParseOwnCards, KeepsTheFirstOfADuplicatedCardAndTheOthersAfterTheCards) {
    // Four entries give two cards: Hola from the first and Adios from the third. The second and
    // fourth become duplicates in that order, although the fourth differs in level, because the
    // Spanish text alone decides.
    const std::string text =
        document_json({entry_json("Hola"), entry_json("Hola", R"(, "note": "second")"), entry_json("Adios"),
                       entry_json("Hola", "", "B1")});
    const std::optional<OwnCardsFile> file = parse_own_cards(text);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->cards.size(), 2u);
    EXPECT_EQ(file->cards[0].spanish, "Hola");
    EXPECT_EQ(file->cards[0].level, Level::A1);
    EXPECT_EQ(file->cards[1].spanish, "Adios");
    ASSERT_EQ(file->duplicates.size(), 2u);
    // Duplicates are held as the JSON text of the entry, so their unknown members survive too,
    // here the note.
    EXPECT_NE(file->duplicates[0].find("\"note\": \"second\""), std::string::npos);
    EXPECT_NE(file->duplicates[1].find("\"level\": \"B1\""), std::string::npos);
    // Writing puts the duplicates behind the cards, so the order changes from the original text,
    // but the first Hola is still the first one met when reading.
    EXPECT_EQ(parse_own_cards(own_cards_text(*file)), file);
}

// Covers what a caller can put in a card that the file format has no place for: more than three
// examples, or bytes that are not UTF-8. The check has to reach into the category and both halves
// of each example, not just the Spanish text.
TEST(FitsOwnCards, RefusesWhatTheFileCannotHold) {
    Expression bad_example = card("Hola", 2);
    bad_example.examples[1].second = "\xED\xA0\x80";
    Expression bad_category = card("Hola");
    bad_category.category = "\xFF";
    EXPECT_TRUE(fits_own_cards(card("Hola", 0)));
    EXPECT_TRUE(fits_own_cards(card("Hola", 3)));
    EXPECT_FALSE(fits_own_cards(card("Hola", 4)));
    EXPECT_FALSE(fits_own_cards(card("\xC3")));
    EXPECT_FALSE(fits_own_cards(bad_example));
    EXPECT_FALSE(fits_own_cards(bad_category));
}

TEST(OwnCardsFile, LivesInTheDataDirectory) {
    EXPECT_EQ(own_cards_path(fs::path("/opt/tavorin")), fs::path("/opt/tavorin/cards.json"));
    EXPECT_EQ(own_cards_path(std::nullopt), std::nullopt);
}

// A store reads nothing until load is called, so the helper does that before handing it over. The
// writer and the diagnosis can be replaced; by default the real ones are used.
OwnCardsStore loaded_store(DataDir dir, FileWriter writer = write_file_atomic,
                           SaveDiagnosis diagnosis = save_problem) {
    OwnCardsStore store(std::move(dir), std::move(writer), std::move(diagnosis));
    store.load();
    return store;
}

// Writes through to the disk and counts the writes.
struct CountingWriter {
    int writes = 0;
    // The function returned points back to this object, which therefore has to outlive the store.
    // The tests declare it before the store, so it is destroyed after it.
    FileWriter writer() {
        return [this](const fs::path& path, std::string_view text) { return ++writes, write_file_atomic(path, text); };
    }
};

TEST(OwnCardsStore, AMissingFileGivesNoCardsNoNoticeAndNoFile) {
    TempDir dir;
    CountingWriter counted;
    OwnCardsStore store = loaded_store(dir.path(), counted.writer());
    EXPECT_TRUE(store.cards().empty());
    // A missing file is the normal first start and must not be reported as damage.
    EXPECT_EQ(store.notice(), CardsNotice::none);
    EXPECT_EQ(counted.writes, 0);
    EXPECT_TRUE(folder_names(dir.path()).empty());
}

TEST(OwnCardsStore, EachChangeIsSavedAndReadBackTheSame) {
    TempDir dir;
    CountingWriter counted;
    OwnCardsStore store = loaded_store(dir.path(), counted.writer());
    // The literal is split because the a that follows is a hex digit and would be taken into the
    // \xB1 escape.
    const Expression manana = card("Ma\xC3\xB1" "ana", 3);

    EXPECT_EQ(store.add(card("Hola", 0)), CardsChange::saved);
    // Importing three cards is one change and so one write, which makes four writes in all with
    // the add, the replacement and the removal.
    EXPECT_EQ(store.add_all({card("Adios"), manana, card("Gracias", 2)}), CardsChange::saved);
    EXPECT_EQ(store.replace("Adios", card("Hasta luego", 2)), CardsChange::saved);
    EXPECT_EQ(store.remove("Gracias"), CardsChange::saved);
    EXPECT_EQ(counted.writes, 4) << "one save a change";

    // A replaced card keeps its place: Hasta luego stands second, where Adios was. Gracias was
    // last, so its removal moves nothing.
    const std::vector<Expression> expected{card("Hola", 0), card("Hasta luego", 2), manana};
    EXPECT_EQ(store.cards(), expected);
    EXPECT_EQ(folder_names(dir.path()), std::set<std::string>{"cards.json"});
    OwnCardsStore restarted = loaded_store(dir.path());
    EXPECT_EQ(restarted.cards(), expected);
    EXPECT_EQ(restarted.notice(), CardsNotice::none);
}

TEST(OwnCardsStore, ChangesKeepWhatTheFileHoldsBesideTheCards) {
    TempDir dir;
    put_file(dir / "cards.json", document_json({entry_json("Hola", R"(, "tags": ["saludo"])"), entry_json("Adios")},
                                               R"(, "version": 3)"));
    OwnCardsStore store = loaded_store(dir.path());
    ASSERT_EQ(store.cards().size(), 2u);
    // A copy, as the store's own list is to change only through replace.
    Expression edited = store.cards()[0];
    edited.english = "Hi";
    ASSERT_EQ(store.replace("Hola", edited), CardsChange::saved);
    ASSERT_EQ(store.remove("Adios"), CardsChange::saved);
    ASSERT_EQ(store.add(card("Buenas")), CardsChange::saved);

    const std::optional<OwnCardsFile> file = parse_own_cards(file_bytes(dir / "cards.json"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->cards, (std::vector<Expression>{edited, card("Buenas")}));
    // The tags stay with their card through the replacement, though the Expression passed in knows
    // nothing of them. The removed card takes its element along and the new card gets an empty
    // one, so the two lists stay aligned.
    EXPECT_EQ(file->cards_kept, (std::vector<OwnCardsFile::KeptMembers>{{{"tags", "[\n  \"saludo\"\n]"}}, {}}));
    EXPECT_EQ(file->kept, (OwnCardsFile::KeptMembers{{"version", "3"}}));
}

TEST(OwnCardsStore, ADuplicateInTheFileIsKeptAndTakesThePlaceOfItsCardOnlyOnceThatIsGone) {
    TempDir dir;
    put_file(dir / "cards.json", document_json({entry_json("Hola", "", "A1"), entry_json("Hola", "", "B1")}));
    OwnCardsStore store = loaded_store(dir.path());
    ASSERT_EQ(store.cards().size(), 1u);
    EXPECT_EQ(store.cards()[0].level, Level::A1);
    EXPECT_EQ(store.duplicates_kept(), 1u);
    EXPECT_EQ(store.notice(), CardsNotice::none);

    // This save writes Hola at A1, then Adios, then the kept Hola at B1. Had the duplicate been
    // written before the cards, the next load would have made it the card.
    ASSERT_EQ(store.add(card("Adios")), CardsChange::saved);
    OwnCardsStore restarted = loaded_store(dir.path());
    EXPECT_EQ(restarted.cards(), store.cards()) << "the first one is still the card";

    // The removal leaves Adios followed by the kept entry in the file. On the next load nothing
    // precedes that entry with the same Spanish text, so it becomes the second card and no
    // duplicate is left.
    ASSERT_EQ(restarted.remove("Hola"), CardsChange::saved);
    OwnCardsStore after_removal = loaded_store(dir.path());
    ASSERT_EQ(after_removal.cards().size(), 2u);
    EXPECT_EQ(after_removal.cards()[1].spanish, "Hola");
    EXPECT_EQ(after_removal.cards()[1].level, Level::B1) << "the kept one, never lost";
    EXPECT_EQ(after_removal.duplicates_kept(), 0u);
}

TEST(OwnCardsStore, ACardAddedBesideAKeptDuplicateIsTheCardAtTheNextStart) {
    TempDir dir;
    put_file(dir / "cards.json", document_json({entry_json("Hola", "", "A1"), entry_json("Hola", "", "B1")}));
    OwnCardsStore store = loaded_store(dir.path());
    ASSERT_EQ(store.remove("Hola"), CardsChange::saved);
    // Accepted although an entry with this Spanish text is still kept: only the cards of the list
    // count as duplicates. The new card is written ahead of the kept entry, so the next load takes
    // it as the card and still holds the B1 entry back.
    ASSERT_EQ(store.add(card("Hola")), CardsChange::saved);
    OwnCardsStore restarted = loaded_store(dir.path());
    EXPECT_EQ(restarted.cards(), std::vector<Expression>{card("Hola")});
    EXPECT_EQ(restarted.duplicates_kept(), 1u);
}

TEST(OwnCardsStore, RefusesChangesThatWouldBreakTheListWithoutWriting) {
    TempDir dir;
    CountingWriter counted;
    OwnCardsStore store = loaded_store(dir.path(), counted.writer());
    ASSERT_EQ(store.add_all({card("Hola"), card("Adios")}), CardsChange::saved);
    const std::string saved = file_bytes(dir / "cards.json");
    struct Case {
        const char* name;
        std::function<CardsChange(OwnCardsStore&)> change;
        CardsChange outcome;
    };
    // An import is all or nothing: Nuevo is acceptable in these cases, but the card beside it
    // stops both. Spanish texts are compared exactly, so hola does not find Hola. A refusal has
    // its own outcome, which tells a clash from a missing card and from one the file cannot hold.
    const Case cases[] = {
        {"add a card of the list", [](auto& s) { return s.add(card("Hola", 0)); }, CardsChange::duplicate},
        {"import a card of the list", [](auto& s) { return s.add_all({card("Nuevo"), card("Adios")}); },
         CardsChange::duplicate},
        {"import a card twice", [](auto& s) { return s.add_all({card("Nuevo"), card("Nuevo")}); },
         CardsChange::duplicate},
        {"rename onto another card", [](auto& s) { return s.replace("Hola", card("Adios")); }, CardsChange::duplicate},
        {"replace a card not there", [](auto& s) { return s.replace("Nada", card("Nada")); },
         CardsChange::no_such_card},
        {"remove a card not there", [](auto& s) { return s.remove("hola"); }, CardsChange::no_such_card},
        {"add four examples", [](auto& s) { return s.add(card("Nuevo", 4)); }, CardsChange::does_not_fit},
        {"import text that is not UTF-8", [](auto& s) { return s.add_all({card("Nuevo"), card("\xFF")}); },
         CardsChange::does_not_fit},
        {"replace with four examples", [](auto& s) { return s.replace("Hola", card("Hola", 4)); },
         CardsChange::does_not_fit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.change(store), c.outcome);
        // A refusal is not a failed save, so no disk problem may be read out of it.
        EXPECT_EQ(save_problem_of(c.outcome), std::nullopt);
        EXPECT_EQ(store.cards(), (std::vector<Expression>{card("Hola"), card("Adios")}));
    }
    // The one write is the import that set up the list; a refused change must stop before the
    // writer is called.
    EXPECT_EQ(counted.writes, 1);
    EXPECT_EQ(file_bytes(dir / "cards.json"), saved);
    // The check for duplicates has to leave out the card being replaced, or no card could be
    // edited without renaming it.
    EXPECT_EQ(store.replace("Hola", card("Hola", 0)), CardsChange::saved) << "the same Spanish text is no duplicate";
}

TEST(OwnCardsStore, AChangeThatCannotBeSavedKeepsTheFileAndTheListAndSaysWhy) {
    const std::string previous = document_json({entry_json("Hola"), entry_json("Adios")});
    struct Change {
        const char* name;
        std::function<CardsChange(OwnCardsStore&)> make;
    };
    // One change of each kind, valid for the list in the file, so that only the write can make it
    // fail.
    const Change changes[] = {
        {"add", [](auto& s) { return s.add(card("Nuevo", 3)); }},
        {"import", [](auto& s) { return s.add_all({card("Uno"), card("Dos")}); }},
        {"replace", [](auto& s) { return s.replace("Hola", card("Hola", 0)); }},
        {"remove", [](auto& s) { return s.remove("Adios"); }},
    };
    for (const auto& failing : testing::failing_writers()) {
        for (const SaveProblem problem : {SaveProblem::disk_full, SaveProblem::folder_not_writable}) {
            for (const Change& change : changes) {
                SCOPED_TRACE(std::string(failing.name) + ", " + change.name);
                TempDir dir;
                put_file(dir / "cards.json", previous);
                SeenDiagnosis seen(problem);
                OwnCardsStore store = loaded_store(dir.path(), failing.writer, seen.diagnosis());
                // Copied before the change, since the list in the store is what might wrongly move
                // on.
                const std::vector<Expression> before = store.cards();

                const CardsChange outcome = change.make(store);
                // The outcome of a failed save carries the reason, and save_problem_of gets it
                // back. It must equal the one the diagnosis was told to give, whichever way the
                // writer failed.
                EXPECT_EQ(save_problem_of(outcome), problem);
                EXPECT_EQ(seen.folder, dir.path());
                EXPECT_GT(seen.bytes, 0u);
                // The list goes on showing what the file holds. A card that could not be written
                // does not appear, and one that could not be removed is still there.
                EXPECT_EQ(store.cards(), before);
                EXPECT_EQ(file_bytes(dir / "cards.json"), previous);
                EXPECT_EQ(folder_names(dir.path()), std::set<std::string>{"cards.json"});
            }
        }
    }
}

TEST(OwnCardsStore, WithoutADataFolderNothingIsReadOrWritten) {
    int writes = 0;
    // The writer would report success, so the refusal below has to come from the missing folder
    // and not from a failed write.
    OwnCardsStore store = loaded_store(std::nullopt, [&](const fs::path&, std::string_view) { return ++writes, true; });
    EXPECT_TRUE(store.cards().empty());
    EXPECT_EQ(store.add(card("Hola")), CardsChange::folder_not_writable);
    EXPECT_TRUE(store.cards().empty());
    EXPECT_EQ(writes, 0);
}

TEST(OwnCardsStore, ADamagedFileIsCopiedAtOnceAndLeftAloneUntilTheFirstChange) {
    // In turn: text after the document, a level outside the format, the wrong type for the list,
    // bytes that are not UTF-8, and a file of no bytes at all. The last differs from a missing
    // file, which raises no notice.
    const std::string damaged_cases[] = {
        document_json({entry_json("Hola")}) + ",",
        document_json({entry_json("Hola", "", "C2")}),
        R"({"expressions": {"Hola": "hi"}})",
        "{\"expressions\": [\"\xFF\"]}",
        "",
    };
    for (const std::string& damaged : damaged_cases) {
        SCOPED_TRACE(damaged);
        TempDir dir;
        put_file(dir / "cards.json", damaged);
        put_file(dir / "cards.json.bak", "an older copy");
        OwnCardsStore store = loaded_store(dir.path());
        EXPECT_TRUE(store.cards().empty());
        EXPECT_EQ(store.notice(), CardsNotice::damaged);
        EXPECT_EQ(file_bytes(dir / "cards.json"), damaged);
        // The older copy is gone: the .bak file now holds the damage found by this load, byte for
        // byte.
        EXPECT_EQ(file_bytes(dir / "cards.json.bak"), damaged);

        ASSERT_EQ(store.add(card("Hola")), CardsChange::saved);
        EXPECT_EQ(store.notice(), CardsNotice::none);
        // The second save is the one that matters for the copy. By now cards.json holds good
        // cards, and copying it again would overwrite what is left of the damaged file.
        ASSERT_EQ(store.add(card("Adios")), CardsChange::saved);
        EXPECT_EQ(file_bytes(dir / "cards.json.bak"), damaged) << "later saves leave the copy alone";
        EXPECT_EQ(parse_own_cards(file_bytes(dir / "cards.json"))->cards,
                  (std::vector<Expression>{card("Hola"), card("Adios")}));
    }
}

TEST(OwnCardsStore, ADamagedFileIsNotReplacedUntilItsCopyIsWritten) {
    TempDir dir;
    const std::string damaged = "{\"expressions\": [";
    put_file(dir / "cards.json", damaged);
    bool copy_fails = true;
    std::vector<std::string> written;
    OwnCardsStore store(dir.path(), [&](const fs::path& path, std::string_view text) {
        // Noted before the writer decides, so refused attempts are in the list and the order of
        // writes can be checked.
        written.push_back(path.filename().string());
        if (copy_fails && path.filename() == "cards.json.bak") return false;
        return write_file_atomic(path, text);
    });
    store.load();
    EXPECT_EQ(store.notice(), CardsNotice::damaged_not_copied);
    EXPECT_EQ(written, std::vector<std::string>{"cards.json.bak"}) << "tried as the file is read";

    // The cards themselves were never tried: the change ends at the copy that failed, and its
    // outcome gives that as a save problem. The list stays empty like the file's own, which is
    // still the damaged one.
    EXPECT_EQ(store.add(card("Hola")), CardsChange::folder_not_writable);
    EXPECT_TRUE(store.cards().empty());
    EXPECT_EQ(file_bytes(dir / "cards.json"), damaged);
    EXPECT_EQ(written, std::vector<std::string>(2, "cards.json.bak"));

    copy_fails = false;
    EXPECT_EQ(store.add(card("Hola")), CardsChange::saved);
    // Three attempts at the copy, from the load, the refused add and this add, and then a single
    // write of the cards. The copy comes just before the file it protects is replaced.
    EXPECT_EQ(written, (std::vector<std::string>{"cards.json.bak", "cards.json.bak", "cards.json.bak", "cards.json"}));
    EXPECT_EQ(file_bytes(dir / "cards.json.bak"), damaged);
    EXPECT_EQ(store.notice(), CardsNotice::none);
}

TEST(OwnCardsStore, AFileThatCannotBeReadIsDamagedWithoutACopy) {
    TempDir dir;
    // A folder under the file's name exists but cannot be read as a file, and this works the same
    // on any system without changing permissions.
    fs::create_directory(dir / "cards.json");
    OwnCardsStore store = loaded_store(dir.path());
    EXPECT_TRUE(store.cards().empty());
    // With no bytes read there is nothing to copy, so the notice must not claim that a copy was
    // kept. It also must not be taken for a missing file, which would give no notice.
    EXPECT_EQ(store.notice(), CardsNotice::damaged_not_copied);
    EXPECT_FALSE(fs::exists(dir / "cards.json.bak"));
}

}  // namespace
}  // namespace tavorin
