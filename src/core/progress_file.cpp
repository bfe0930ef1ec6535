// progress.json: reading, writing, and the store that keeps it.
#include <algorithm>
#include <system_error>

#include "core/json_tree.h"
#include "core/json_write.h"
#include "core/practice.h"

namespace tavorin {

namespace {

using KeptMembers = Progress::KeptMembers;

// The fields of one direction's record, in the order CardProgress holds them.
constexpr std::array<std::string_view, 5> field_keys{"box", "due", "answers", "misses", "introduced"};
constexpr std::size_t required_fields = 4;  // all but "introduced"

// Sorted by key; of a key given more than once the later value wins.
void settle(KeptMembers& members) {
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto out = members.begin();
    for (auto member = members.begin(); member != members.end(); ++member) {
        const auto next = std::next(member);
        if (next != members.end() && next->first == member->first) continue;
        if (out != member) *out = std::move(*member);
        ++out;
    }
    members.erase(out, members.end());
}

std::optional<StudyDay> day_of(JsonValue value) {
    if (!value.is(JsonKind::string)) return std::nullopt;
    return parse_day(value.text());
}

// One direction's record; nothing when it is broken. Its unknown fields go to `kept`.
std::optional<CardProgress> card_of(JsonValue value, KeptMembers& kept) {
    if (!value.is(JsonKind::object)) return std::nullopt;
    std::array<std::optional<JsonValue>, field_keys.size()> fields;
    for (const JsonValue member : value.children()) {
        const auto known = std::find(field_keys.begin(), field_keys.end(), member.key());
        if (known == field_keys.end()) {
            kept.emplace_back(member.key(), json_text(member));
        } else {
            fields[static_cast<std::size_t>(known - field_keys.begin())] = member;
        }
    }
    if (!std::all_of(fields.begin(), fields.begin() + required_fields, [](const auto& f) { return f.has_value(); })) {
        return std::nullopt;
    }
    const auto box = whole_number<std::uint32_t>(*fields[0]);
    const auto due = day_of(*fields[1]);
    const auto answers = whole_number<std::uint32_t>(*fields[2]);
    const auto misses = whole_number<std::uint32_t>(*fields[3]);
    if (!box || *box < 1 || *box > box_count || !due || !answers || !misses) return std::nullopt;
    settle(kept);
    return CardProgress{static_cast<int>(*box), *due, *answers, *misses, fields[4] ? day_of(*fields[4]) : std::nullopt};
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
        fields.clear();
        entry.directions[slot] = card_of(member, fields);
        if (!entry.directions[slot]) fields.clear();
    }
    settle(entry.kept);
    return entry;
}

bool holds_nothing(const Progress::Entry& entry) {
    return entry.kept.empty() && !entry.directions[0] && !entry.directions[1];
}

// An object of members whose values are already JSON text in the two-space layout, nested one level deeper.
std::string object_text(KeptMembers members) {
    if (members.empty()) return "{}";
    std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out = "{";
    for (std::size_t i = 0; i < members.size(); ++i) {
        out += i == 0 ? "\n  " : ",\n  ";
        append_json_string(out, members[i].first);
        out += ": ";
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

std::string card_text(const CardProgress& card, KeptMembers fields) {
    fields.emplace_back("box", std::to_string(card.box));
    fields.emplace_back("due", json_string(day_text(card.due)));
    fields.emplace_back("answers", std::to_string(card.answers));
    fields.emplace_back("misses", std::to_string(card.misses));
    if (card.introduced) fields.emplace_back("introduced", json_string(day_text(*card.introduced)));
    return object_text(std::move(fields));
}

std::string entry_text(const Progress::Entry& entry) {
    KeptMembers members = entry.kept;
    for (std::size_t slot = 0; slot < entry.directions.size(); ++slot) {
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
    backup_pending_ = false;
    const auto path = progress_path(dir_);
    if (!path) return {};
    const auto text = read_whole_file(*path);
    if (!text) {
        std::error_code ec;
        return {{}, std::filesystem::exists(*path, ec)};
    }
    if (auto progress = parse_progress(*text)) return {std::move(*progress), false};
    backup_pending_ = !writer_(backup_path(*path), *text);
    return {{}, true};
}

bool ProgressStore::save(const Progress& progress) {
    const auto path = progress_path(dir_);
    if (!path) return false;
    if (backup_pending_) {
        // The copy failed when the file was read: it is made before the file is replaced, or nothing is.
        if (const auto old = read_whole_file(*path); old && !writer_(backup_path(*path), *old)) return false;
        backup_pending_ = false;
    }
    return writer_(*path, progress_text(progress));
}

}  // namespace tavorin
