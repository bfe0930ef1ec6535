/*
 * Pins down the settings file: the exact text written, what is accepted or refused on reading,
 * where the file lives and how reading and writing fail. default_text is the reference for the
 * whole set; cases cut it up to put members before or after the seven required keys. Expected
 * records come from changed(), which starts from the defaults, so a case names just the fields
 * that differ. Two rules run through the tests: a fault in a required value or in the JSON rejects
 * the whole file, while a bad optional value merely reads as its default. The last tests check the
 * switch table against that format, and the rounding of the scroll interval.
 */
#include "core/settings.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tavorin {
namespace {

namespace fs = std::filesystem;
using testing::file_bytes;
using testing::put_file;
using testing::TempDir;

// Compared byte for byte, so spacing, key order and the missing final line break all count. Cases
// also depend on its first character being the opening brace and its last two being a line break
// and the closing brace, since they cut exactly those off.
constexpr std::string_view default_text =
    "{\n"
    "  \"ui_language\": \"English\",\n"
    "  \"show_transcription\": true,\n"
    "  \"show_translation\": true,\n"
    "  \"active_levels\": [\n"
    "    \"A1\",\n"
    "    \"A2\",\n"
    "    \"B1\",\n"
    "    \"B2\"\n"
    "  ],\n"
    "  \"auto_scroll\": false,\n"
    "  \"auto_scroll_interval\": 10.0,\n"
    "  \"index\": 0\n"
    "}";

// The default text up to the value of "index", where optional keys follow.
const std::string seven_keys(default_text.substr(0, default_text.size() - 2));

// Starts from a default record, so a changed default also changes what the cases built here
// expect.
Settings changed(const std::function<void(Settings&)>& change) {
    Settings settings;
    change(settings);
    return settings;
}

// All seven required fields differ from their defaults, so a field that is lost or mixed up on the
// way shows. The levels are out of order and hold B2 twice, and 7.5 is not a multiple of 5, so
// sorting, removing repeats or rounding the interval in the file code would fail the comparison.
Settings non_default() {
    return changed([](Settings& s) {
        s.ui_language = UILanguage::Spanish;
        s.show_transcription = false;
        s.show_translation = false;
        s.active_levels = {Level::B2, Level::A1, Level::B2};
        s.auto_scroll = true;
        s.auto_scroll_interval = 7.5f;
        s.index = 586;
    });
}

TEST(SettingsText, DefaultsTakeFourteenLinesWithoutAFinalLineBreak) {
    const std::string text = settings_text(Settings{});
    EXPECT_EQ(text, default_text);
    // Fourteen lines have thirteen breaks between them; a fourteenth would mean one at the end.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13);
}

// The levels come out as B2, A1, B2, just as the record holds them: the writer neither sorts them
// nor drops the repeat.
TEST(SettingsText, NonDefaultValuesKeepLevelOrderAndRepeats) {
    EXPECT_EQ(settings_text(non_default()),
              "{\n"
              "  \"ui_language\": \"Spanish\",\n"
              "  \"show_transcription\": false,\n"
              "  \"show_translation\": false,\n"
              "  \"active_levels\": [\n"
              "    \"B2\",\n"
              "    \"A1\",\n"
              "    \"B2\"\n"
              "  ],\n"
              "  \"auto_scroll\": true,\n"
              "  \"auto_scroll_interval\": 7.5,\n"
              "  \"index\": 586\n"
              "}");
}

TEST(SettingsText, EmptyLevelsStayOnTheKeyLine) {
    const std::string text = settings_text(changed([](Settings& s) { s.active_levels.clear(); }));
    // The text searched for runs into the next key, so it also proves that the comma and the line
    // break follow the empty brackets directly.
    EXPECT_NE(text.find("\n  \"active_levels\": [],\n  \"auto_scroll\""), std::string::npos) << text;
}

TEST(SettingsText, IntervalIsTheShortestRoundTripWithADecimalPoint) {
    struct Case {
        float value;
        const char* text;
    };
    // The digits are the fewest that read back as the same float: 33.333332 needs eight, while the
    // smallest denormal, about 1.4e-45, is told apart by 1 alone and so prints as 1.0e-45. A point
    // and a zero are added even before an exponent, as in 1.0e+20, and minus zero keeps its sign.
    const Case cases[] = {
        {10.0f, "10.0"},
        {7.5f, "7.5"},
        {5.0f, "5.0"},
        {60.0f, "60.0"},
        {0.1f, "0.1"},
        {-0.0f, "-0.0"},
        {33.333332f, "33.333332"},
        {1e20f, "1.0e+20"},
        {1e-7f, "1.0e-07"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1.0e-45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Settings settings = changed([&](Settings& s) { s.auto_scroll_interval = c.value; });
        const std::string text = settings_text(settings);
        // The comma and line break are part of the search, so a longer number beginning with the
        // same digits, such as 10.05 for 10.0, would not pass.
        EXPECT_NE(text.find(std::string("\"auto_scroll_interval\": ") + c.text + ",\n"), std::string::npos) << text;

        const auto back = parse_settings(text);
        // Ends the test on a refused text, because the optional is dereferenced on the next line.
        ASSERT_TRUE(back.has_value());
        // Bits are compared because == holds 0.0 and -0.0 to be equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back->auto_scroll_interval), std::bit_cast<std::uint32_t>(c.value));
    }
}

TEST(SettingsText, ReadsBackAsTheSameRecord) {
    // The largest index, 18446744073709551615, is here because a double cannot hold it: a reader
    // or writer going through double would round it to 2 to the 64th. The switches are tried alone
    // as well as together, so one of them does not depend on another being on; slow_speech, for
    // example, is kept without read_aloud.
    const Settings cases[] = {
        Settings{},
        non_default(),
        changed([](Settings& s) { s.active_levels.clear(); }),
        changed([](Settings& s) { s.index = std::numeric_limits<std::uint64_t>::max(); }),
        changed([](Settings& s) { s.auto_scroll_interval = 12.345678f; }),
        changed([](Settings& s) { s.read_aloud = true; }),
        changed([](Settings& s) { s.read_aloud = s.slow_speech = true; }),
        changed([](Settings& s) { s.slow_speech = true; }),
        changed([](Settings& s) { s.read_aloud = s.say_it_back = true; }),
        changed([](Settings& s) { s.practice = true; }),
        changed([](Settings& s) { s.practice_direction = PracticeDirection::english_to_spanish; }),
    };
    for (const Settings& settings : cases) {
        const std::string text = settings_text(settings);
        // The optional result is compared directly with the record, so a refused text fails as
        // well as a wrong field.
        EXPECT_EQ(parse_settings(text), settings) << text;
    }
}

// Two forms are read: an object with its keys in any order, and an array whose seven values stand
// in the order of the written file. Values are taken as they are here; an interval of -120 is
// valid and stays -120.
TEST(ParseSettings, AcceptsBothFormsAndEveryValidValue) {
    struct Case {
        const char* name;
        std::string_view text;
        Settings expected;
    };
    // The long decimal in the table lies just above the midpoint between 1.0 and the next float.
    // Read first as a double, its last digit would be lost, leaving the exact midpoint, which then
    // rounds to even and gives 1.0. The expected value is the next float up, so the decimal text
    // must be rounded straight to float.
    const Case cases[] = {
        {"canonical", default_text, Settings{}},
        {"keys in another order, on one line",
         R"({"index": 586, "auto_scroll_interval": 7.5, "auto_scroll": true, "active_levels": ["B2", "A1", "B2"],)"
         R"( "show_translation": false, "show_transcription": false, "ui_language": "Spanish"})",
         non_default()},
        {"unknown keys skipped whatever their value",
         R"({"x": null, "ui_language": "English", "y": {"index": "no", "z": [1, [null, {}]]},)"
         R"( "show_transcription": true,)"
         R"( "show_translation": true, "active_levels": ["A1", "A2", "B1", "B2"], "auto_scroll": false,)"
         R"( "y": -2.5e3, "auto_scroll_interval": 10.0, "index": 0, "ui_language2": "klingon"})",
         Settings{}},
        {"array form in table order", R"(["Spanish", false, false, ["B2", "A1", "B2"], true, 7.5, 586])",
         non_default()},
        {"white space around the value",
         " \t\r\n[\"English\",true,true,[\"A1\",\"A2\",\"B1\",\"B2\"],false,10,0] \t\r\n", Settings{}},
        {"empty levels", R"(["English", true, true, [], false, 10, 0])",
         changed([](Settings& s) { s.active_levels.clear(); })},
        {"integer interval", R"(["English", true, true, [], false, 7, 0])",
         changed([](Settings& s) { s.active_levels.clear(); s.auto_scroll_interval = 7.0f; })},
        {"interval out of range and negative, kept for start-up to clamp",
         R"(["English", true, true, [], false, -120, 0])",
         changed([](Settings& s) { s.active_levels.clear(); s.auto_scroll_interval = -120.0f; })},
        {"interval with an exponent", R"(["English", true, true, [], false, 2.5E1, 0])",
         changed([](Settings& s) { s.active_levels.clear(); s.auto_scroll_interval = 25.0f; })},
        {"interval beyond the float range saturates", R"(["English", true, true, [], false, 1e300, 0])",
         changed([](Settings& s) {
             s.active_levels.clear();
             // 1e300 fits a double but not a float, whose largest value is about 3.4e38. The
             // result is that largest value and not infinity, which JSON has no way to write.
             s.auto_scroll_interval = std::numeric_limits<float>::max();
         })},
        {"interval rounded once from its decimal text", R"(["English", true, true, [], false,)"
                                                        R"( 1.0000000596046447753906250000000001, 0])",
         changed([](Settings& s) { s.active_levels.clear(); s.auto_scroll_interval = std::nextafter(1.0f, 2.0f); })},
        {"interval beyond the double range saturates", R"(["English", true, true, [], false, 1e400, 0])",
         changed([](Settings& s) {
             s.active_levels.clear();
             // 1e400 is too large even for a double, so the number must not be refused merely
             // because a conversion to double overflows.
             s.auto_scroll_interval = std::numeric_limits<float>::max();
         })},
        {"negative interval beyond the double range saturates", R"(["English", true, true, [], false, -1e400, 0])",
         changed([](Settings& s) {
             s.active_levels.clear();
             // lowest() is the most negative float; min() would be the smallest positive normal
             // one.
             s.auto_scroll_interval = std::numeric_limits<float>::lowest();
         })},
        {"unknown key holding a number beyond the double range",
         R"({"x": 1e400, "ui_language": "Spanish", "show_transcription": true, "show_translation": true,)"
         R"( "active_levels": ["A1", "A2", "B1", "B2"], "auto_scroll": false, "auto_scroll_interval": 10.0,)"
         R"( "index": 0, "y": [-1e400, {"z": 1E+999}]})",
         changed([](Settings& s) { s.ui_language = UILanguage::Spanish; })},
        {"interval too small for a float", R"(["English", true, true, [], false, -1e-60, 0])",
         changed([](Settings& s) { s.active_levels.clear(); s.auto_scroll_interval = -0.0f; })},
        {"largest index", R"(["English", true, true, [], false, 10, 18446744073709551615])",
         changed([](Settings& s) { s.active_levels.clear(); s.index = std::numeric_limits<std::uint64_t>::max(); })},
        {"escaped key and value", R"({"ui_l\u0061nguage": "Sp\u0061nish", "show_transcription": true,)"
                                  R"( "show_translation": true, "active_levels": ["A\u0031"], "auto_scroll": false,)"
                                  R"( "auto_scroll_interval": 10, "index": 0})",
         changed([](Settings& s) { s.ui_language = UILanguage::Spanish; s.active_levels = {Level::A1}; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_settings(c.text), c.expected);
    }
}

// Optional keys are left out while at their default, so a record without them gives exactly the
// seven-key text. Those present keep a fixed order whatever the combination, with
// practice_direction after the switches.
TEST(SettingsText, OptionalKeysFollowTheSevenOnlyWhileNotTheDefault) {
    struct Case {
        Settings settings;
        std::string text;
    };
    // seven_keys ends right after the index value, so every expected tail begins with a comma and
    // a line break and closes the brace itself.
    const Case cases[] = {
        {Settings{}, std::string(default_text)},
        {changed([](Settings& s) { s.read_aloud = true; }), seven_keys + ",\n  \"read_aloud\": true\n}"},
        {changed([](Settings& s) { s.read_aloud = s.slow_speech = true; }),
         seven_keys + ",\n  \"read_aloud\": true,\n  \"slow_speech\": true\n}"},
        {changed([](Settings& s) { s.slow_speech = true; }), seven_keys + ",\n  \"slow_speech\": true\n}"},
        {changed([](Settings& s) { s.say_it_back = true; }), seven_keys + ",\n  \"say_it_back\": true\n}"},
        {changed([](Settings& s) { s.practice = true; }), seven_keys + ",\n  \"practice\": true\n}"},
        {changed([](Settings& s) { s.practice_direction = PracticeDirection::english_to_spanish; }),
         seven_keys + ",\n  \"practice_direction\": \"english_to_spanish\"\n}"},
        {changed([](Settings& s) {
             // All four of these switches and the direction at once, which fixes their order
             // relative to each other.
             s.read_aloud = s.slow_speech = s.say_it_back = s.practice = true;
             s.practice_direction = PracticeDirection::english_to_spanish;
         }),
         seven_keys + ",\n  \"read_aloud\": true,\n  \"slow_speech\": true,\n  \"say_it_back\": true,\n"
                      "  \"practice\": true,\n  \"practice_direction\": \"english_to_spanish\"\n}"},
        {changed([](Settings& s) {
             // slow_speech and say_it_back stay off here, so voice_folded follows practice with no
             // gap or stray comma for the missing keys.
             s.read_aloud = s.practice = s.voice_folded = s.practice_folded = true;
             s.practice_direction = PracticeDirection::english_to_spanish;
         }),
         seven_keys + ",\n  \"read_aloud\": true,\n  \"practice\": true,\n  \"voice_folded\": true,\n"
                      "  \"practice_folded\": true,\n  \"practice_direction\": \"english_to_spanish\"\n}"},
        {changed([](Settings& s) {
             s.practice = s.type_answer = true;
             s.practice_direction = PracticeDirection::english_to_spanish;
         }),
         seven_keys + ",\n  \"practice\": true,\n  \"type_answer\": true,\n"
                      "  \"practice_direction\": \"english_to_spanish\"\n}"},
    };
    for (const Case& c : cases) {
        // Each case is checked both ways: the record gives this text, and this text gives the
        // record back.
        EXPECT_EQ(settings_text(c.settings), c.text);
        EXPECT_EQ(parse_settings(c.text), c.settings) << c.text;
    }
}

// An optional value of the wrong type or spelling costs only itself. With practice given as the
// string "true" and a valid direction beside it, practice reads as false while the direction is
// still taken.
TEST(ParseSettings, OptionalKeysReadAsTheDefaultUnlessValid) {
    // Appends raw JSON members to the seven valid keys and closes the object, so an unexpected
    // result can come only from the added members.
    const auto with = [&](std::string_view members) { return seven_keys + ", " + std::string(members) + "}"; };
    const auto speech = [](bool read_aloud, bool slow_speech) {
        return changed([&](Settings& s) {
            s.read_aloud = read_aloud;
            s.slow_speech = slow_speech;
        });
    };
    // Takes both practice fields, so that a case can show one of them falling back to its default
    // while the other is kept.
    const auto practice = [](bool on, PracticeDirection direction) {
        return changed([&](Settings& s) {
            s.practice = on;
            s.practice_direction = direction;
        });
    };
    constexpr auto s2e = PracticeDirection::spanish_to_english;
    constexpr auto e2s = PracticeDirection::english_to_spanish;
    struct Case {
        const char* name;
        std::string text;
        Settings expected;
    };
    const Case cases[] = {
        {"absent", std::string(default_text), Settings{}},
        {"both switches true", with(R"("read_aloud": true, "slow_speech": true)"), speech(true, true)},
        {"before the seven keys", R"({"slow_speech": true,)" + std::string(default_text.substr(1)),
         speech(false, true)},
        {"false", with(R"("read_aloud": false, "slow_speech": false)"), Settings{}},
        {"a string", with(R"("read_aloud": "true", "slow_speech": "yes")"), Settings{}},
        {"say it back true", with(R"("say_it_back": true)"), changed([](Settings& s) { s.say_it_back = true; })},
        {"say it back of another type", with(R"("say_it_back": 1)"), Settings{}},
        {"a number", with(R"("read_aloud": 1, "slow_speech": 1)"), Settings{}},
        {"null", with(R"("read_aloud": null, "slow_speech": null)"), Settings{}},
        {"an object", with(R"("read_aloud": {"on": true}, "slow_speech": [true])"), Settings{}},
        {"practice in the other direction", with(R"("practice": true, "practice_direction": "english_to_spanish")"),
         practice(true, e2s)},
        {"the default direction written out", with(R"("practice_direction": "spanish_to_english")"),
         practice(false, s2e)},
        {"practice of another type", with(R"("practice": "true", "practice_direction": "english_to_spanish")"),
         practice(false, e2s)},
        {"a direction of another text", with(R"("practice": true, "practice_direction": "English_to_Spanish")"),
         practice(true, s2e)},
        {"a direction of another type", with(R"("practice": true, "practice_direction": 1)"), practice(true, s2e)},
        {"a direction null", with(R"("practice_direction": null)"), Settings{}},
        {"array form has no room for them", R"(["English", true, true, ["A1", "A2", "B1", "B2"], false, 10, 0])",
         Settings{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_settings(c.text), c.expected);
    }
    // The seven keys keep their rules: a file lacking one is rejected whatever the optional keys say.
    EXPECT_EQ(parse_settings(R"({"read_aloud": true, "practice": true, "ui_language": "English"})"), std::nullopt);
}

// The other side of the optional keys' leniency: for the required values and for the JSON itself
// there is no partial result, and one fault anywhere gives nullopt.
TEST(ParseSettings, RejectsTheWholeFileOnAnyBreach) {
    // Each case breaks one rule of a file that is otherwise the valid array form.
    const auto with = [](std::string_view language, std::string_view levels, std::string_view interval,
                         std::string_view index) {
        // The arguments are raw JSON, so a string needs its own quotes. The arguments "Spanish"
        // and ["A1"] with 7.5 and 3 give ["Spanish", true, false, ["A1"], false, 7.5, 3].
        return "[" + std::string(language) + ", true, false, " + std::string(levels) + ", false, " +
               std::string(interval) + ", " + std::string(index) + "]";
    };
    // Shows that the pattern itself is valid. Without this, a slip in it would make all the cases
    // built from it pass for the wrong reason.
    ASSERT_TRUE(parse_settings(with("\"Spanish\"", "[\"A1\"]", "7.5", "3")).has_value());

    struct Case {
        const char* name;
        std::string text;
    };
    // A std::string copy, because the cases add text to it and cut it.
    const std::string valid_object(default_text);
    // The index is held to stricter rules than the interval: -0, 5.0 and 5e0 are refused although
    // they stand for whole numbers, and 18446744073709551616 is one past the largest 64-bit value.
    // Unknown keys are skipped, yet their values must still be well-formed JSON in valid UTF-8.
    // The NUL is added as a string of length one, because inside a literal it would end the text
    // there and the bytes after it would not be tested.
    const Case cases[] = {
        {"empty text", ""},
        {"only white space", " \n"},
        {"byte-order mark", "\xEF\xBB\xBF" + valid_object},
        {"trailing text", valid_object + " x"},
        {"a second value", valid_object + "{}"},
        {"a NUL byte after the value", valid_object + std::string(1, '\0') + "junk"},
        {"form feed is not white space here", "\f" + valid_object},
        {"a comment", "// settings\n" + valid_object},
        {"invalid UTF-8 in a skipped string", "{\"x\": \"\xC3\x28\"," + valid_object.substr(1)},
        {"invalid UTF-8 outside strings", valid_object + "\xFF"},
        {"top level is a string", "\"English\""},
        {"top level is null", "null"},
        {"missing key",
         R"({"ui_language": "English", "show_transcription": true, "show_translation": true,)"
         R"( "active_levels": [], "auto_scroll": false, "auto_scroll_interval": 10.0})"},
        {"key given twice",
         R"({"ui_language": "English", "show_transcription": true, "show_translation": true, "active_levels": [],)"
         R"( "auto_scroll": false, "auto_scroll_interval": 10.0, "index": 0, "index": 0})"},
        {"unknown key with malformed value", "{\"x\": [1,}," + valid_object.substr(1)},
        {"six values", R"(["English", true, true, [], false, 10.0])"},
        {"eight values", R"(["English", true, true, [], false, 10.0, 0, 0])"},
        {"language in lower case", with("\"spanish\"", "[]", "10", "0")},
        {"language as its selector name", with("\"Espanol\"", "[]", "10", "0")},
        {"language as a number", with("1", "[]", "10", "0")},
        {"language null", with("null", "[]", "10", "0")},
        {"boolean as a number", R"(["English", 1, true, [], false, 10.0, 0])"},
        {"boolean as a string", R"(["English", true, "false", [], false, 10.0, 0])"},
        {"boolean null", R"(["English", true, true, [], null, 10.0, 0])"},
        {"unknown level", with("\"English\"", "[\"C1\"]", "10", "0")},
        {"level in lower case", with("\"English\"", "[\"a1\"]", "10", "0")},
        {"level as a number", with("\"English\"", "[1]", "10", "0")},
        {"level null", with("\"English\"", "[null]", "10", "0")},
        {"levels nested", with("\"English\"", "[[\"A1\"]]", "10", "0")},
        {"levels as a string", with("\"English\"", "\"A1\"", "10", "0")},
        {"levels as an object", with("\"English\"", "{\"A1\": true}", "10", "0")},
        {"interval as a string", with("\"English\"", "[]", "\"10\"", "0")},
        {"interval null", with("\"English\"", "[]", "null", "0")},
        {"index negative", with("\"English\"", "[]", "10", "-1")},
        {"index minus zero", with("\"English\"", "[]", "10", "-0")},
        {"index with a fraction", with("\"English\"", "[]", "10", "2.5")},
        {"index with a zero fraction", with("\"English\"", "[]", "10", "5.0")},
        {"index with an exponent", with("\"English\"", "[]", "10", "5e0")},
        {"index past 64 bits", with("\"English\"", "[]", "10", "18446744073709551616")},
        {"index beyond the double range", with("\"English\"", "[]", "10", "1e400")},
        {"index as a string", with("\"English\"", "[]", "10", "\"5\"")},
        {"index null", with("\"English\"", "[]", "10", "null")},
        {"leading zero", with("\"English\"", "[]", "10", "05")},
        {"truncated", valid_object.substr(0, valid_object.size() - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_settings(c.text), std::nullopt);
    }
}

// Only the path is worked out, so the folder need not exist. Without a data folder there is no
// path at all.
TEST(SettingsFile, LivesInTheDataDirectory) {
    EXPECT_EQ(settings_path(fs::path("/opt/tavorin")), fs::path("/opt/tavorin/settings.json"));
    EXPECT_EQ(settings_path(std::nullopt), std::nullopt);
}

// Reading has no way to report a failure: no folder, no file and a refused file all give the
// default record.
TEST(ReadSettings, FallsBackToTheDefaultsAsAWhole) {
    TempDir dir;
    EXPECT_EQ(read_settings(std::nullopt), Settings{});
    EXPECT_EQ(read_settings(dir.path()), Settings{});  // no file

    put_file(dir / "settings.json", settings_text(non_default()));
    // Proves that the file in this folder is really read, so the defaults expected further down
    // come from the refusal and not from looking in the wrong place.
    EXPECT_EQ(read_settings(dir.path()), non_default());

    // Six good values and no index: nothing of the file is taken.
    put_file(dir / "settings.json", R"({"ui_language": "Spanish", "show_transcription": false,)"
                                    R"( "show_translation": false, "active_levels": ["B2"], "auto_scroll": true,)"
                                    R"( "auto_scroll_interval": 7.5})");
    // The file now differs from the earlier valid one, and neither its six good values nor the
    // record read before may show through.
    EXPECT_EQ(read_settings(dir.path()), Settings{});
}

TEST(WriteSettings, WritesTheCanonicalTextThroughTheWriter) {
    TempDir dir;
    // No writer is passed here, so this goes through the default one and leaves a real file, which
    // the end of the test relies on.
    ASSERT_TRUE(write_settings(dir.path(), non_default()));
    EXPECT_EQ(file_bytes(dir / "settings.json"), settings_text(non_default()));
    EXPECT_EQ(read_settings(dir.path()), non_default());

    int calls = 0;
    // Stands in for a disk that refuses. It also checks what it is handed, the full path and the
    // complete text, and counts its calls.
    const FileWriter failing = [&](const fs::path& path, std::string_view text) {
        ++calls;
        EXPECT_EQ(path, dir / "settings.json");
        EXPECT_EQ(text, default_text);
        return false;
    };
    EXPECT_FALSE(write_settings(dir.path(), Settings{}, failing));
    // One call: a failed write is reported to the caller at once and not repeated.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(write_settings(std::nullopt, Settings{}, failing));
    // Still one: without a data folder the write fails before the writer is asked.
    EXPECT_EQ(calls, 1);
    // The failing writer touched nothing, so the record saved first is still there;
    // write_settings() itself must not remove or empty the file beforehand.
    EXPECT_EQ(read_settings(dir.path()), non_default());
}

// The switch table against the file format: a required row is one of the seven keys, an optional one appears in the
// file exactly while on, and every checkbox has its label in both languages.
TEST(SwitchChoices, AgreeWithTheFileAndTheLabels) {
    // Runs over the table itself, so a row added later is checked without a change here.
    for (const SwitchChoice& choice : switch_choices) {
        SCOPED_TRACE(choice.key);
        const bool required = std::ranges::find(settings_key::required, choice.key) != settings_key::required.end();
        // Exactly one of the two must hold. A row marked optional whose key is among the required
        // ones fails, and so does a row that is neither.
        EXPECT_NE(required, choice.optional);
        Settings on;
        on.*choice.field = true;
        Settings off;
        // Set explicitly, because some switches, such as show_transcription, are on by default.
        off.*choice.field = false;
        // The closing quote and the colon belong to the search; without them "practice" would also
        // be found in "practice_folded" and "practice_direction".
        const std::string member = "\"" + std::string(choice.key) + "\": ";
        if (choice.optional) {
            EXPECT_NE(settings_text(on).find(member + "true"), std::string::npos);
            // Holds because an optional switch is off by default. One that defaulted to on would
            // have to be written when off, and would fail here.
            EXPECT_EQ(settings_text(off).find(member), std::string::npos);
        }
        EXPECT_EQ(parse_settings(settings_text(on)), on);
        // A row may have no label; it then has no text to check, but the checks above have already
        // covered its place in the file.
        if (choice.label == nullptr) continue;
        for (const UILanguage language : {UILanguage::English, UILanguage::Spanish}) {
            // The label is a pointer to a member of Labels, so the same row picks out the text in
            // either language.
            EXPECT_FALSE((labels_for(language).*choice.label).empty());
        }
    }
}

// The result is a multiple of 5 from 5 to 60. Rounding alone would take 2.0 to 0; the clamp lifts
// it to 5 first. 12.5 is two and a half steps and becomes 15, where rounding halves to even would
// give 10. 22.4 is nearer to 20 and 32.6 nearer to 35.
TEST(NormalizedInterval, ClampsThenRoundsToTheNearestStepWithHalvesAwayFromZero) {
    const struct {
        float value;
        float normalized;
    } cases[] = {{7.0f, 5.0f},   {7.5f, 10.0f},  {12.5f, 15.0f}, {57.5f, 60.0f}, {5.0f, 5.0f},   {60.0f, 60.0f},
                 {2.0f, 5.0f},   {-120.0f, 5.0f}, {61.0f, 60.0f}, {1e30f, 60.0f}, {22.4f, 20.0f}, {32.6f, 35.0f}};
    // Exact comparison is sound here, because multiples of 5 in this range are exact as floats,
    // and so are the halves given as input.
    for (const auto& c : cases) EXPECT_EQ(normalized_interval(c.value), c.normalized) << c.value;
}

}  // namespace
}  // namespace tavorin
