// progress.json: reading, writing, and the store that keeps it.
#include <algorithm>
#include <charconv>
#include <system_error>

#include "core/json_tree.h"
#include "core/json_write.h"
#include "core/practice.h"

namespace tavorin {

namespace {

using KeptMembers = Progress::KeptMembers;

// The fields of one direction's record. "box" is still written, from the stability, so that an older version,
// which needs it, reads the file instead of starting its cards again; it is read only from a record without the
// memory state.
enum Field : std::size_t { due, answers, misses, introduced, stability, difficulty, last_review, last_answer, box };
constexpr std::array<std::string_view, 9> field_keys{"due",        "answers",     "misses",      "introduced", "stability",
                                                     "difficulty", "last_review", "last_answer", "box"};
constexpr std::array<Field, 4> memory_fields{stability, difficulty, last_review, last_answer};
using Fields = std::array<std::optional<JsonValue>, field_keys.size()>;

constexpr std::array<std::string_view, 2> answer_texts{"not_yet", "know_it"};  // by Answer

// Sorted by key; of a key given more than once the later value wins.
void settle(KeptMembers& members) {
    // The sort must be stable: equal keys stay in reading order, so the last of a run is the later
    // value. Members b=1, a=2, b=3 become a=2, b=1, b=3, and the loop then drops b=1.
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto out = members.begin();
    for (auto member = members.begin(); member != members.end(); ++member) {
        const auto next = std::next(member);
        if (next != members.end() && next->first == member->first) continue;
        // Skips moving a member onto itself, which could leave its strings without their text.
        if (out != member) *out = std::move(*member);
        ++out;
    }
    members.erase(out, members.end());
}

std::optional<StudyDay> day_of(JsonValue value) {
    if (!value.is(JsonKind::string)) return std::nullopt;
    return parse_day(value.text());
}

// A number within [low, high]; nothing for any other value, one beyond a double's range included.
std::optional<double> number_within(const std::optional<JsonValue>& value, double low, double high) {
    if (!value || !value->is(JsonKind::number)) return std::nullopt;
    const std::string& text = value->text();
    double number = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size() || !(number >= low && number <= high)) {
        return std::nullopt;
    }
    return number;
}

std::optional<Answer> answer_of(const std::optional<JsonValue>& value) {
    if (!value || !value->is(JsonKind::string)) return std::nullopt;
    const auto found = std::find(answer_texts.begin(), answer_texts.end(), value->text());
    if (found == answer_texts.end()) return std::nullopt;
    return static_cast<Answer>(found - answer_texts.begin());
}

// The memory state and the due day: from the four state fields, or, when none is there, from an older box.
std::optional<CardProgress> schedule_of(const Fields& fields, std::uint32_t miss_count) {
    const auto due_day = day_of(*fields[due]);
    if (!due_day) return std::nullopt;
    const bool has_state = std::any_of(memory_fields.begin(), memory_fields.end(), [&](Field f) { return fields[f]; });
    if (!has_state) {
        const auto old_box = fields[box] ? whole_number<std::uint32_t>(*fields[box]) : std::nullopt;
        if (!old_box || *old_box < 1 || *old_box > box_count) return std::nullopt;
        return card_from_box(static_cast<int>(*old_box), *due_day, miss_count);
    }
    const auto s = number_within(fields[stability], fsrs::min_stability, fsrs::max_stability);
    const auto d = number_within(fields[difficulty], 1.0, 10.0);
    const auto reviewed = fields[last_review] ? day_of(*fields[last_review]) : std::nullopt;
    const auto answer = answer_of(fields[last_answer]);
    if (!s || !d || !reviewed || !answer) return std::nullopt;
    return CardProgress{{*s, *d}, *reviewed, *answer, *due_day, 0, 0, std::nullopt};  // counts filled in after
}

// One direction's record; nothing when it is broken. Its unknown fields go to `kept`.
std::optional<CardProgress> card_of(JsonValue value, KeptMembers& kept) {
    if (!value.is(JsonKind::object)) return std::nullopt;
    Fields fields;
    for (const JsonValue member : value.children()) {
        const auto known = std::find(field_keys.begin(), field_keys.end(), member.key());
        if (known == field_keys.end()) {
            kept.emplace_back(member.key(), json_text(member));
        } else {
            fields[static_cast<std::size_t>(known - field_keys.begin())] = member;
        }
    }
    if (!fields[due] || !fields[answers] || !fields[misses]) return std::nullopt;
    const auto answer_count = whole_number<std::uint32_t>(*fields[answers]);
    const auto miss_count = whole_number<std::uint32_t>(*fields[misses]);
    if (!answer_count || !miss_count) return std::nullopt;
    std::optional<CardProgress> card = schedule_of(fields, *miss_count);
    if (!card) return std::nullopt;
    card->answers = *answer_count;
    card->misses = *miss_count;
    card->introduced = fields[introduced] ? day_of(*fields[introduced]) : std::nullopt;
    settle(kept);
    return card;
}

Progress::Entry entry_of(JsonValue card) {
    Progress::Entry entry;
    for (const JsonValue member : card.children()) {
        const auto direction = parse_practice_direction(member.key());
        if (!direction) {
            entry.kept.emplace_back(member.key(), json_text(member));
            continue;
        }
        const auto slot = static_cast<std::size_t>(*direction);
        KeptMembers& fields = entry.kept_fields[slot];
        // A direction given twice starts afresh, so fields kept from the earlier value do not mix
        // with the later one.
        fields.clear();
        entry.directions[slot] = card_of(member, fields);
        // card_of may have kept some fields before it found the record broken; they go with it. A
        // broken later value also clears a good earlier one, since the slot was just assigned.
        if (!entry.directions[slot]) fields.clear();
    }
    settle(entry.kept);
    return entry;
}

// kept_fields needs no look: entry_of leaves it empty for a direction without a record.
bool holds_nothing(const Progress::Entry& entry) {
    return entry.kept.empty() && !entry.directions[0] && !entry.directions[1];
}

// An object of members whose values are already JSON text in the two-space layout, nested one level deeper.
std::string object_text(KeptMembers members) {
    if (members.empty()) return "{}";
    // A plain sort is enough because the keys differ by now: settle has removed repeats, and the
    // names written by the program are not among the kept ones.
    std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out = "{";
    for (std::size_t i = 0; i < members.size(); ++i) {
        out += i == 0 ? "\n  " : ",\n  ";
        append_json_string(out, members[i].first);
        out += ": ";
        // Each level of nesting passes the text through here once more and shifts it by two
        // spaces. "box" is indented by 2 in its record, by 4 in its card and by 6 in the whole
        // file.
        for (const char c : members[i].second) {
            out += c;
            if (c == '\n') out += "  ";  // a raw line break is never inside a JSON string
        }
    }
    out += "\n}";
    return out;
}

std::string json_string(std::string_view text) {
    std::string out;
    append_json_string(out, text);
    return out;
}

// The shortest text that reads back as the same double.
std::string number_text(double number) {
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc{} ? std::string(text.data(), end) : "0";
}

std::string card_text(const CardProgress& card, KeptMembers fields) {
    fields.emplace_back("box", std::to_string(box_of(card)));
    fields.emplace_back("stability", number_text(card.memory.stability));
    fields.emplace_back("difficulty", number_text(card.memory.difficulty));
    fields.emplace_back("last_review", json_string(day_text(card.last_review)));
    fields.emplace_back("last_answer", json_string(answer_texts[static_cast<std::size_t>(card.last_answer)]));
    fields.emplace_back("due", json_string(day_text(card.due)));
    fields.emplace_back("answers", std::to_string(card.answers));
    fields.emplace_back("misses", std::to_string(card.misses));
    if (card.introduced) fields.emplace_back("introduced", json_string(day_text(*card.introduced)));
    return object_text(std::move(fields));
}

std::string entry_text(const Progress::Entry& entry) {
    KeptMembers members = entry.kept;
    for (std::size_t slot = 0; slot < entry.directions.size(); ++slot) {
        // A direction without a record is left out rather than written empty, as reading an empty
        // one would find its required fields missing.
        if (!entry.directions[slot]) continue;
        members.emplace_back(practice_direction_text(static_cast<PracticeDirection>(slot)),
                             card_text(*entry.directions[slot], entry.kept_fields[slot]));
    }
    return object_text(std::move(members));
}

}  // namespace

std::optional<std::filesystem::path> progress_path(const DataDir& dir) { return data_file(dir, "progress.json"); }

std::optional<Progress> parse_progress(std::string_view text) {
    std::optional<JsonTree> document = read_json(text);
    if (!document || !document->root().is(JsonKind::object)) return std::nullopt;
    Progress progress;
    for (const JsonValue card : document->root().children()) {
        if (!card.is(JsonKind::object)) return std::nullopt;
        Progress::Entry entry = entry_of(card);
        // A later value of the same card replaces the earlier, even one that holds nothing.
        if (holds_nothing(entry)) {
            // Without the erase, an earlier value of a repeated card would survive a later empty
            // one.
            progress.entries.erase(card.key());
        } else {
            progress.entries.insert_or_assign(card.key(), std::move(entry));
        }
    }
    return progress;
}

std::string progress_text(const Progress& progress) {
    KeptMembers cards;
    cards.reserve(progress.entries.size());
    for (const auto& [spanish, entry] : progress.entries) cards.emplace_back(spanish, entry_text(entry));
    return object_text(std::move(cards));
}

ProgressStore::ProgressStore(DataDir dir, FileWriter writer) : dir_(std::move(dir)), writer_(std::move(writer)) {}

ProgressStore::Loaded ProgressStore::load() {
    // Each load judges the file anew, so a copy still owed from an earlier load is forgotten.
    backup_pending_ = false;
    const auto path = progress_path(dir_);
    if (!path) return {};
    const auto text = read_whole_file(*path);
    if (!text) {
        std::error_code ec;
        // A file that does not exist is an ordinary first start and is not reported as damaged.
        // The error_code form gives false on failure instead of throwing.
        return {{}, std::filesystem::exists(*path, ec)};
    }
    if (auto progress = parse_progress(*text)) return {std::move(*progress), false};
    // The text is copied as it was read, not as parsed. A failed copy is remembered so that save
    // tries it again before replacing the file.
    backup_pending_ = !writer_(backup_path(*path), *text);
    return {{}, true};
}

bool ProgressStore::save(const Progress& progress) {
    const auto path = progress_path(dir_);
    if (!path) return false;
    if (backup_pending_) {
        // The copy failed when the file was read: it is made before the file is replaced, or nothing is.
        if (const auto old = read_whole_file(*path); old && !writer_(backup_path(*path), *old)) return false;
        // Cleared once the copy is dealt with, so later saves do not overwrite the backup with
        // newer progress.
        backup_pending_ = false;
    }
    // The whole record is written each time, and the writer's result tells the caller whether the
    // answers are stored.
    return writer_(*path, progress_text(progress));
}

}  // namespace tavorin
