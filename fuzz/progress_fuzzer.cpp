// progress.json: the reader never crashes, takes exactly the records the file rules allow and keeps what it does
// not know as the same values, gives nothing for a damaged file (which the store copies beside), and whatever it
// accepts is written back in a form that reads back the same.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/practice.h"
#include "fuzz_support.h"
#include "generate.h"
#include "json_model.h"
#include "model_values.h"

namespace {

using fuzz::check;
using fuzz::Outcome;
using fuzz::Value;
using tavorin::CardProgress;
using tavorin::Progress;

// Unknown members by key, of a key given twice the later.
using KeptValues = std::map<std::string, const Value*>;

struct ModelEntry {
    std::array<std::optional<CardProgress>, 2> directions;
    KeptValues kept;
    std::array<KeptValues, 2> kept_fields;
};

struct Judgement {
    Outcome outcome = Outcome::reject;
    std::map<std::string, ModelEntry> cards;
};

// The names, spelled out here rather than taken from the code under test.
constexpr std::string_view direction_keys[2] = {"spanish_to_english", "english_to_spanish"};
constexpr std::string_view field_keys[5] = {"box", "due", "answers", "misses", "introduced"};

// One direction's record: all four required fields valid, or nothing (and none of its unknown fields).
std::optional<CardProgress> record_of(const Value& value, KeptValues& kept) {
    if (value.kind != Value::Kind::object) return std::nullopt;
    std::array<const Value*, 5> fields{};
    KeptValues unknown;
    for (std::size_t i = 0; i < value.keys.size(); ++i) {
        std::size_t field = 0;
        while (field < 5 && field_keys[field] != value.keys[i]) ++field;
        if (field < 5) {
            fields[field] = &value.items[i];
        } else {
            unknown[value.keys[i]] = &value.items[i];
        }
    }
    if (!fields[0] || !fields[1] || !fields[2] || !fields[3]) return std::nullopt;
    const auto box = fuzz::digits_only(*fields[0]);
    const auto due = fuzz::day_of(*fields[1]);
    const auto answers = fuzz::count_of(*fields[2]);
    const auto misses = fuzz::count_of(*fields[3]);
    if (!box || *box < 1 || *box > 5 || !due || !answers || !misses) return std::nullopt;
    kept = std::move(unknown);
    return CardProgress{static_cast<int>(*box), *due, *answers, *misses,
                        fields[4] ? fuzz::day_of(*fields[4]) : std::nullopt};
}

ModelEntry entry_of(const Value& card) {
    ModelEntry entry;
    for (std::size_t i = 0; i < card.keys.size(); ++i) {
        const std::string& key = card.keys[i];
        const std::size_t slot = key == direction_keys[0] ? 0 : key == direction_keys[1] ? 1 : 2;
        if (slot == 2) {
            entry.kept[key] = &card.items[i];
            continue;
        }
        entry.kept_fields[slot].clear();
        entry.directions[slot] = record_of(card.items[i], entry.kept_fields[slot]);
    }
    return entry;
}

// The records point into `top`, which must outlive the judgement.
Judgement judge(const Value& top) {
    Judgement j;
    if (top.kind != Value::Kind::object) return j;
    for (std::size_t i = 0; i < top.keys.size(); ++i) {
        if (top.items[i].kind != Value::Kind::object) return j;
        ModelEntry entry = entry_of(top.items[i]);
        if (entry.kept.empty() && !entry.directions[0] && !entry.directions[1]) {
            j.cards.erase(top.keys[i]);
        } else {
            j.cards[top.keys[i]] = std::move(entry);
        }
    }
    j.outcome = Outcome::accept;
    return j;
}

bool holds(const Progress& got, const Judgement& expected) {
    if (got.entries.size() != expected.cards.size()) return false;
    auto want = expected.cards.begin();
    for (const auto& [key, entry] : got.entries) {
        const ModelEntry& model = want->second;
        if (key != want->first || entry.directions != model.directions || !fuzz::same_kept(entry.kept, model.kept)) {
            return false;
        }
        for (std::size_t slot = 0; slot < 2; ++slot) {
            if (!fuzz::same_kept(entry.kept_fields[slot], model.kept_fields[slot])) return false;
        }
        ++want;
    }
    return true;
}

std::string random_date(FuzzedDataProvider& in) {
    char text[32];
    std::snprintf(text, sizeof text, "\"%04d-%02d-%02d\"", in.ConsumeIntegralInRange<int>(0, 9999),
                  in.ConsumeIntegralInRange<int>(0, 13), in.ConsumeIntegralInRange<int>(0, 32));
    return text;
}

std::string generated_date(fuzz::Builder& b, FuzzedDataProvider& in) {
    static constexpr std::string_view dates[] = {"\"2025-03-10\"", "\"2024-02-29\"", "\"2025-12-31\"",
                                                 "\"9999-12-31\"", "\"0000-01-01\""};
    static constexpr std::string_view bad_dates[] = {"\"2023-02-29\"", "\"2025-3-10\"", "\"2025-03-10T04:00\"",
                                                     "20250310",       "\"\"",           "null"};
    return b.chance(30) ? random_date(in) : b.choose(dates, bad_dates);
}

std::string generated_record(fuzz::Builder& b, FuzzedDataProvider& in) {
    static constexpr std::string_view boxes[] = {"1", "2", "3", "4", "5"};
    static constexpr std::string_view bad_boxes[] = {"0", "6", "-1", "2.0", "\"2\"", "null", "1e0"};
    const auto count = [&] { return b.chance(80) ? std::to_string(in.ConsumeIntegral<std::uint32_t>()) : b.number(); };
    std::vector<std::string> fields = {fuzz::member(b, "box", b.choose(boxes, bad_boxes)),
                                       fuzz::member(b, "due", generated_date(b, in)),
                                       fuzz::member(b, "answers", count()), fuzz::member(b, "misses", count())};
    if (b.chance(60)) fields.push_back(fuzz::member(b, "introduced", generated_date(b, in)));
    return b.chance(5) ? b.any_value() : b.object(fields);
}

// A progress file from fuzz choices: cards of known and unknown directions, records mostly valid.
std::string generated_progress(FuzzedDataProvider& in) {
    fuzz::Builder b(in);
    static constexpr std::string_view directions[] = {"spanish_to_english", "english_to_spanish"};
    static constexpr std::string_view other_directions[] = {"Spanish_to_english", "german_to_spanish", ""};
    static constexpr std::string_view names[] = {"\"Hola\"", "\"Adi\\u00f3s\"", "\"\\u00bfQu\\u00e9 tal?\""};
    std::vector<std::string> cards;
    for (int n = in.ConsumeIntegralInRange<int>(0, 4); n > 0; --n) {
        std::vector<std::string> members;
        for (int d = in.ConsumeIntegralInRange<int>(1, 2); d > 0; --d) {
            members.push_back(fuzz::member(b, b.choose(directions, other_directions), generated_record(b, in)));
        }
        const std::string card = b.chance(4) ? b.any_value() : b.object(members);
        cards.push_back((b.chance(50) ? b.pick(names) : b.any_string()) + ":" + b.space() + card);
    }
    return b.finish(b.space() + b.object(cards) + b.space());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string built;
    const std::string_view text = fuzz::document(data, size, built, generated_progress);
    const std::optional<Progress> parsed =
        fuzz::check_reader(text, tavorin::parse_progress, tavorin::progress_text, judge, holds);

    // The store: the same bytes as progress.json give the record read, or an empty one, reported damaged and
    // copied beside as they were.
    const tavorin::DataDir& dir = fuzz::scratch_dir_holding(tavorin::progress_path, text);
    fuzz::RecordedWrites writes;
    tavorin::ProgressStore store(dir, writes.writer());
    const tavorin::ProgressStore::Loaded loaded = store.load();
    check(loaded.progress == parsed.value_or(Progress{}) && loaded.damaged == !parsed,
          "a damaged file gives an empty record, reported");
    check(writes.kept_only_the_damaged(!parsed, text, "progress.json.bak"),
          "a damaged file is copied beside, byte for byte, and nothing else is written");
    return 0;
}
