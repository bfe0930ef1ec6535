// history.jsonl: the reader never crashes; line by line it takes exactly the lines the format allows and counts
// every other one (a last line without its line break included) as damaged, alone; what it takes is written back
// as a line that reads the same; and an answer added after any text reads back after what was there, which stays
// as it was.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/history.h"
#include "fuzz_support.h"
#include "generate.h"
#include "json_model.h"
#include "model_values.h"

namespace {

using fuzz::check;
using fuzz::Outcome;
using fuzz::Value;
using tavorin::HistoryEntry;

// The names, spelled out here rather than taken from the code under test.
// The six every line holds, then "typed", which may be absent.
constexpr std::string_view keys[7] = {"time", "day", "card", "direction", "answer", "interval", "typed"};
constexpr std::string_view verdicts[4] = {"exact", "accents", "other_card", "differs"};
constexpr std::string_view directions[2] = {"spanish_to_english", "english_to_spanish"};
constexpr std::string_view answers[2] = {"not_yet", "know_it"};

struct Judgement {
    Outcome outcome = Outcome::reject;
    HistoryEntry entry;
};

template <std::size_t N>
std::optional<std::size_t> index_of(const Value& value, const std::string_view (&names)[N]) {
    if (value.kind != Value::Kind::string) return std::nullopt;
    for (std::size_t i = 0; i < N; ++i) {
        if (value.text == names[i]) return i;
    }
    return std::nullopt;
}

// "YYYY-MM-DDTHH:MM:SSZ" in seconds since 1970.
std::optional<std::int64_t> seconds_of(const Value& value) {
    const std::string& t = value.text;
    if (value.kind != Value::Kind::string || t.size() != 20 || t[10] != 'T' || t[19] != 'Z') return std::nullopt;
    const auto day = fuzz::day_of(Value{.kind = Value::Kind::string, .text = t.substr(0, 10)});
    if (!day) return std::nullopt;
    std::int64_t clock = 0;
    const int limits[3] = {24, 60, 60};
    for (int part = 0; part < 3; ++part) {
        const char tens = t[11 + 3 * part], ones = t[12 + 3 * part];
        if ((part > 0 && t[10 + 3 * part] != ':') || tens < '0' || tens > '9' || ones < '0' || ones > '9') {
            return std::nullopt;
        }
        const int number = (tens - '0') * 10 + (ones - '0');
        if (number >= limits[part]) return std::nullopt;
        clock = clock * 60 + number;
    }
    return day->time_since_epoch().count() * std::int64_t{86400} + clock;
}

Judgement judge(const Value& top) {
    Judgement j;
    if (top.kind != Value::Kind::object) return j;
    const Value* fields[7] = {};
    fuzz::SkippedMembers skipped;
    for (std::size_t i = 0; i < top.keys.size(); ++i) {
        std::size_t k = 0;
        while (k < 7 && keys[k] != top.keys[i]) ++k;
        if (k == 7) {
            skipped.skip(top.keys[i], top.items[i]);
        } else if (fields[k]) {
            return j;  // a key given twice
        } else {
            fields[k] = &top.items[i];
        }
    }
    for (std::size_t k = 0; k < 6; ++k) {
        if (!fields[k]) return j;
    }
    const auto typed = fields[6] ? index_of(*fields[6], verdicts) : std::nullopt;
    if (fields[6] && !typed) return j;
    const auto time = seconds_of(*fields[0]);
    const auto day = fuzz::day_of(*fields[1]);
    const bool card = fields[2]->kind == Value::Kind::string && !fields[2]->text.empty();
    const auto direction = index_of(*fields[3], directions);
    const auto answer = index_of(*fields[4], answers);
    const auto interval = fuzz::count_of(*fields[5]);
    if (!time || !day || !card || !direction || !answer || !interval) return j;
    j.entry = {*time, *day, fields[2]->text, static_cast<tavorin::PracticeDirection>(*direction),
               static_cast<tavorin::Answer>(*answer), *interval,
               typed ? std::optional(static_cast<tavorin::AnswerVerdict>(*typed)) : std::nullopt};
    j.outcome = skipped.doubt();
    return j;
}

// The text cut at every line feed, each line without its carriage return; the piece after the last line feed is
// the last element, empty when the text ends with one.
std::vector<std::string_view> pieces(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && text[at] != '\n') continue;
        std::string_view piece = text.substr(from, at - from);
        out.push_back(piece.ends_with('\r') ? piece.substr(0, piece.size() - 1) : piece);
        from = at + 1;
    }
    return out;
}

// The reader against the model, line by line: an accepted line gives its entry, in order; a rejected one, and a
// last piece without its line break, a damaged line; an empty one (a lone '\r' at the end too) nothing.
void check_lines(std::string_view text, const tavorin::HistoryRead& read) {
    const std::vector<std::string_view> lines = pieces(text);
    std::size_t entry = 0, damaged = lines.back().empty() ? 0 : 1;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        Value top;
        const Judgement expected = fuzz::judge_text(lines[i], top, judge);
        const std::optional<HistoryEntry> parsed = tavorin::parse_history_line(lines[i]);
        fuzz::check_verdict(expected.outcome, parsed, [&](const HistoryEntry& got) { return got == expected.entry; });
        if (!parsed) {
            ++damaged;
            continue;
        }
        check(entry < read.entries.size() && read.entries[entry] == *parsed, "the file reads as its lines");
        ++entry;
    }
    check(entry == read.entries.size() && damaged == read.damaged_lines, "every line is an entry or damaged");
}

void check_round_trip(const tavorin::HistoryRead& read) {
    std::string lines;
    for (const HistoryEntry& entry : read.entries) {
        const std::string line = tavorin::history_line(entry);
        check(line.find('\n') == line.size() - 1, "an entry is written as one line");
        const std::optional<HistoryEntry> again = tavorin::parse_history_line(line);
        check(again == entry, "an entry read is written as a line that reads back the same");
        lines += line;
    }
    const tavorin::HistoryRead again = tavorin::read_history(lines);
    check(again.entries == read.entries && again.damaged_lines == 0, "the entries written again read back whole");
}

// What the store adds after the text: the line alone on a line of its own, whatever the text ended with.
void check_append(std::string_view text, const tavorin::HistoryRead& read) {
    const HistoryEntry added{1799144130, tavorin::StudyDay{std::chrono::days{20823}}, "\xC2\xBFQu\xC3\xA9?",
                             tavorin::PracticeDirection::english_to_spanish, tavorin::Answer::know_it, 3};
    const tavorin::DataDir& dir = fuzz::scratch_dir_holding(tavorin::history_path, text);
    std::vector<std::string> appended;
    tavorin::HistoryStore store(dir, [&](const std::filesystem::path&, std::string_view bytes) {
        appended.emplace_back(bytes);
        return true;
    });
    store.load();
    check(store.entries() == read.entries && store.damaged_lines() == read.damaged_lines,
          "the store reads what the reader reads");
    check(store.append(added) && appended.size() == 1, "an answer is one append");
    const tavorin::HistoryRead after = tavorin::read_history(std::string(text) + appended[0]);
    std::vector<HistoryEntry> expected = read.entries;
    expected.push_back(added);
    check(after.entries == expected && after.damaged_lines == read.damaged_lines,
          "an answer added reads back after what was there, and a torn line stays alone");
}

// A history from fuzz choices: lines of mostly valid entries, now and then a damaged or torn one.
std::string generated_history(FuzzedDataProvider& in) {
    fuzz::Builder b(in);
    static constexpr std::string_view times[] = {"\"2027-01-05T10:15:30Z\"", "\"1970-01-01T00:00:00Z\"",
                                                 "\"9999-12-31T23:59:59Z\"", "\"2024-02-29T04:00:00Z\""};
    static constexpr std::string_view bad_times[] = {"\"2027-01-05T24:00:00Z\"", "\"2027-01-05 10:15:30Z\"",
                                                     "\"2027-01-05T10:15:30\"", "\"2023-02-29T00:00:00Z\"", "0"};
    static constexpr std::string_view days[] = {"\"2027-01-05\"", "\"2024-02-29\"", "\"0000-01-01\""};
    static constexpr std::string_view bad_days[] = {"\"2027-13-01\"", "\"2027-1-5\"", "null", "\"\""};
    static constexpr std::string_view cards[] = {"\"Hola\"", "\"\\u00bfQu\\u00e9 tal?\"", "\"a\\\"b\\\\c\""};
    static constexpr std::string_view bad_cards[] = {"\"\"", "7", "[]"};
    static constexpr std::string_view direction_texts[] = {"\"spanish_to_english\"", "\"english_to_spanish\""};
    static constexpr std::string_view bad_directions[] = {"\"Spanish_to_english\"", "\"\"", "1"};
    static constexpr std::string_view answer_texts[] = {"\"know_it\"", "\"not_yet\""};
    static constexpr std::string_view bad_answers[] = {"\"Know it\"", "true", "\"\""};
    static constexpr std::string_view intervals[] = {"0", "1", "2", "4294967295"};
    static constexpr std::string_view bad_intervals[] = {"-1", "2.0", "1e1", "4294967296", "\"2\""};
    std::string text;
    for (int n = in.ConsumeIntegralInRange<int>(0, 6); n > 0; --n) {
        std::vector<std::string> members = {
            fuzz::member(b, "time", b.choose(times, bad_times)), fuzz::member(b, "day", b.choose(days, bad_days)),
            fuzz::member(b, "card", b.chance(70) ? b.choose(cards, bad_cards) : b.any_string()),
            fuzz::member(b, "direction", b.choose(direction_texts, bad_directions)),
            fuzz::member(b, "answer", b.choose(answer_texts, bad_answers)),
            fuzz::member(b, "interval", b.choose(intervals, bad_intervals))};
        static constexpr std::string_view typed_texts[] = {"\"exact\"", "\"accents\"", "\"other_card\"", "\"differs\""};
        static constexpr std::string_view bad_typed[] = {"\"Exact\"", "true", "\"\"", "null"};
        if (b.chance(30)) members.push_back(fuzz::member(b, "typed", b.choose(typed_texts, bad_typed)));
        if (b.chance(20)) members.push_back(fuzz::member(b, "later", b.any_value()));
        if (b.chance(5)) members.erase(members.begin() + static_cast<std::ptrdiff_t>(b.pick_index(members.size())));
        if (b.chance(5)) members.push_back(members[b.pick_index(members.size())]);
        text += (b.chance(5) ? b.any_value() : b.object(members)) + (b.chance(10) ? "\r\n" : "\n");
        if (b.chance(5)) text += "\n";
    }
    return b.finish(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string built;
    const std::string_view text = fuzz::document(data, size, built, generated_history);
    const tavorin::HistoryRead read = tavorin::read_history(text);
    check_lines(text, read);
    check_round_trip(read);
    check_append(text, read);
    return 0;
}
