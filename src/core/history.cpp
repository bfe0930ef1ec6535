/*
 * Turns practice answers into JSON lines and back, and keeps the store that adds those lines to a
 * file. Writing and parsing share one table of keys, used by position, so its order ties both
 * directions together. The store puts every new answer at the tail of its list and counts it as
 * waiting; a retry then writes the waiting tail oldest first. Loading and writing share a flag
 * saying whether the file ends in a whole line, which decides if the next write must begin with a
 * line break.
 */
#include "core/history.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "core/json_tree.h"
#include "core/json_write.h"

namespace tavorin {

namespace {

using namespace std::chrono;
namespace fs = std::filesystem;

constexpr std::array<std::string_view, 6> line_keys{"time", "day", "card", "direction", "answer", "interval"};
constexpr std::array<std::string_view, 2> answer_texts{"not_yet", "know_it"};  // by Answer
constexpr std::string_view typed_key = "typed";
// Verdicts are cast to and from positions here, so the order must follow the enumerators' values.
constexpr std::array<std::string_view, 4> verdict_texts{"exact", "accents", "other_card", "differs"};  // by verdict

std::optional<AnswerVerdict> parse_verdict(std::string_view text) {
    const auto found = std::find(verdict_texts.begin(), verdict_texts.end(), text);
    if (found == verdict_texts.end()) return std::nullopt;
    return static_cast<AnswerVerdict>(found - verdict_texts.begin());
}

// The optional "typed": absent, or once with one of its texts; nothing at all when it breaks that.
std::optional<std::optional<AnswerVerdict>> typed_of(JsonValue line) {
    // The outer optional says whether the line is acceptable, the inner one whether the key was
    // there. It starts as "acceptable, absent"; an empty outer value rejects the whole line.
    std::optional<std::optional<AnswerVerdict>> typed{std::in_place, std::nullopt};
    for (const JsonValue member : line.children()) {
        if (member.key() != typed_key) continue;
        const auto verdict = member.is(JsonKind::string) ? parse_verdict(member.text()) : std::nullopt;
        // An inner value already set means the key came twice. A value that is no string lands
        // here too, as an empty verdict.
        if (!verdict || *typed) return std::nullopt;
        *typed = verdict;
    }
    return typed;
}

// "YYYY-MM-DDTHH:MM:SSZ".
std::string time_text(std::int64_t utc_seconds) {
    const sys_seconds moment{seconds{utc_seconds}};
    // Rounds down, not towards zero, so the clock part is never negative: -1 second gives the day
    // before 1970 and 23:59:59.
    const sys_days day = floor<days>(moment);
    const hh_mm_ss<seconds> clock{moment - day};
    char text[16];
    std::snprintf(text, sizeof text, "T%02d:%02d:%02dZ", static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()));
    return day_text(day) + text;
}

// Two digits below `limit` at text[from].
std::optional<int> two_digits(std::string_view text, std::size_t from, int limit) {
    int value = 0;
    // The caller must have made sure that two characters exist from here on.
    const char* begin = text.data() + from;
    const auto [end, error] = std::from_chars(begin, begin + 2, value);
    // The parser accepts a minus sign, so "-5" would pass as two characters below the limit; "5:"
    // stops after one character and fails on `end`.
    if (error != std::errc{} || end != begin + 2 || *begin == '-' || value >= limit) return std::nullopt;
    return value;
}

std::optional<std::int64_t> parse_time(std::string_view text) {
    // The length is checked first, which makes every fixed index below valid.
    if (text.size() != 20 || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != 'Z') {
        return std::nullopt;
    }
    const auto day = parse_day(text.substr(0, 10));
    const auto h = two_digits(text, 11, 24);
    const auto m = two_digits(text, 14, 60);
    const auto s = two_digits(text, 17, 60);
    if (!day || !h || !m || !s) return std::nullopt;
    // Midnight of the day plus the clock: 10:15:30 adds 36000 + 900 + 30 = 36930 seconds.
    return (sys_seconds{*day} + hours{*h} + minutes{*m} + seconds{*s}).time_since_epoch().count();
}

std::optional<std::string_view> string_of(JsonValue value) {
    if (!value.is(JsonKind::string)) return std::nullopt;
    return value.text();
}

// A value that is no string and a text that `parse` refuses both come out as nothing, so callers
// need one check only.
template <typename T, typename Parse>
std::optional<T> text_of(JsonValue value, Parse parse) {
    const auto text = string_of(value);
    if (!text) return std::nullopt;
    return parse(*text);
}

void add_member(std::string& out, std::string_view key, std::string_view text) {
    // A size of 1 means that only the opening brace is there, so the first member gets no comma.
    // The key is written unescaped and must need no escaping.
    out += out.size() == 1 ? "\"" : ",\"";
    out += key;
    out += "\":";
    append_json_string(out, text);
}

}  // namespace

std::optional<std::filesystem::path> history_path(const DataDir& dir) { return data_file(dir, "history.jsonl"); }

std::string_view answer_text(Answer answer) { return answer_texts[static_cast<std::size_t>(answer)]; }

std::optional<Answer> parse_answer(std::string_view text) {
    if (text == answer_texts[0]) return Answer::not_yet;
    if (text == answer_texts[1]) return Answer::know_it;
    return std::nullopt;
}

std::string history_line(const HistoryEntry& entry) {
    std::string out = "{";
    add_member(out, line_keys[0], time_text(entry.utc_seconds));
    add_member(out, line_keys[1], day_text(entry.day));
    add_member(out, line_keys[2], entry.spanish);
    add_member(out, line_keys[3], practice_direction_text(entry.direction));
    add_member(out, line_keys[4], answer_text(entry.answer));
    // Written by hand because the interval is a bare number, while `add_member` always writes a
    // string.
    out += ",\"";
    out += line_keys[5];
    out += "\":" + std::to_string(entry.interval_days);
    if (entry.typed) add_member(out, typed_key, verdict_texts[static_cast<std::size_t>(*entry.typed)]);
    out += "}\n";
    return out;
}

std::optional<HistoryEntry> parse_history_line(std::string_view line) {
    std::optional<JsonTree> tree = read_json(line);
    if (!tree) return std::nullopt;
    const auto fields = named_members(tree->root(), line_keys);
    if (!fields) return std::nullopt;
    const auto time = text_of<std::int64_t>((*fields)[0], parse_time);
    const auto day = text_of<StudyDay>((*fields)[1], parse_day);
    const auto card = string_of((*fields)[2]);
    const auto direction = text_of<PracticeDirection>((*fields)[3], parse_practice_direction);
    const auto answer = text_of<Answer>((*fields)[4], parse_answer);
    const auto interval = whole_number<std::uint32_t>((*fields)[5]);
    const auto typed = typed_of(tree->root());
    // `!typed` is true only for a broken "typed"; a line without that key passes and stores an
    // empty verdict.
    if (!time || !day || !card || card->empty() || !direction || !answer || !interval || !typed) return std::nullopt;
    return HistoryEntry{*time, *day, std::string(*card), *direction, *answer, *interval, *typed};
}

HistoryRead read_history(std::string_view text) {
    HistoryRead read;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without the npos case, `end + 1` would wrap to 0, nothing would be removed, and a lone
        // '\r' at the end would loop forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A lone '\r' left at the end is no answer: the line break added after it makes an empty line of it.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty()) continue;
        // Counted even if the text is complete JSON. Once the store's next write has put a line
        // break after it, a later read takes such a line as an entry.
        if (end == std::string_view::npos) {
            ++read.damaged_lines;  // torn: the write of the last line never finished
            break;
        }
        if (auto entry = parse_history_line(line)) {
            read.entries.push_back(std::move(*entry));
        } else {
            ++read.damaged_lines;
        }
    }
    return read;
}

HistoryStore::HistoryStore(DataDir dir, FileAppender appender, SaveDiagnosis diagnosis)
    : dir_(std::move(dir)), appender_(std::move(appender)), diagnosis_(std::move(diagnosis)) {}

void HistoryStore::load() {
    const auto path = history_path(dir_);
    // Copied before `entries_` is replaced, since these answers may exist nowhere else. They go
    // back at the tail, so `waiting_` still counts the right ones.
    std::vector<HistoryEntry> waiting(entries_.end() - static_cast<std::ptrdiff_t>(waiting_), entries_.end());
    const auto text = path ? read_whole_file(*path) : std::nullopt;
    std::error_code ec;
    // Looks at the link itself, so a link whose target is gone counts as unreadable, not as
    // missing.
    unreadable_ = path && !text && fs::symlink_status(*path, ec).type() != fs::file_type::not_found;
    HistoryRead read = read_history(text.value_or(""));
    // A missing or empty file needs no line break first; after an unreadable one the last byte is
    // unknown, so the next write begins with one.
    ends_with_line_ = !unreadable_ && (!text || text->empty() || text->ends_with('\n'));
    damaged_lines_ = read.damaged_lines;
    entries_ = std::move(read.entries);
    entries_.insert(entries_.end(), std::make_move_iterator(waiting.begin()), std::make_move_iterator(waiting.end()));
}

bool HistoryStore::append(HistoryEntry entry) {
    entries_.push_back(std::move(entry));
    ++waiting_;
    return retry();
}

bool HistoryStore::retry() {
    // One line a write: a write cut short tears only its own line, and every line before it is in the file.
    for (; waiting_ > 0; --waiting_) {
        // The oldest waiting entry: with 10 entries and 3 waiting, indexes 7, 8 and 9 in turn. A
        // failure returns before the count drops, so the same entry is tried first next time.
        if (!write_line(entries_[entries_.size() - waiting_])) return false;
    }
    problem_.reset();
    return true;
}

bool HistoryStore::write_line(const HistoryEntry& entry) {
    // The extra break closes whatever partial line may be there; if there was none, it leaves an
    // empty line, which `read_history` skips.
    std::string text = ends_with_line_ ? "" : "\n";
    text += history_line(entry);
    const auto path = history_path(dir_);
    if (path && appender_(*path, text)) {
        ends_with_line_ = true;
        return true;
    }
    // Part of the line may have reached the file: the next write starts a line of its own.
    ends_with_line_ = false;
    // Without a data folder there is nothing to diagnose, so the reason is fixed; otherwise the
    // diagnosis gets the folder and the byte count of this write.
    problem_ = path ? diagnosis_(path->parent_path(), text.size()) : SaveProblem::folder_not_writable;
    return false;
}

}  // namespace tavorin
