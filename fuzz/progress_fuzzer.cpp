// progress.json: the reader never crashes, takes exactly the records the file rules allow and keeps what it does
// not know as the same values, gives nothing for a damaged file (which the store copies beside), and whatever it
// accepts is written back in a form that reads back the same.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// Slot 0 of both arrays stands for spanish_to_english and slot 1 for english_to_spanish, as in
// direction_keys. The card's own unknown members go in kept, those inside a direction's record in
// kept_fields. The maps hold pointers into the parsed tree, not copies.
struct ModelEntry {
    std::array<std::optional<CardProgress>, 2> directions;
    KeptValues kept;
    std::array<KeptValues, 2> kept_fields;
};

// Starts as a rejection, so an early return from judge rejects the file whatever cards were
// collected before it. The map is sorted by card name, which holds relies on to walk both sides in
// step.
struct Judgement {
    Outcome outcome = Outcome::reject;
    std::map<std::string, ModelEntry> cards;
};

// The names, spelled out here rather than taken from the code under test.
constexpr std::string_view direction_keys[2] = {"spanish_to_english", "english_to_spanish"};
enum Field { box, due, answers, misses, introduced, stability, difficulty, last_review, last_answer, field_count };
constexpr std::string_view field_keys[field_count] = {"box",       "due",        "answers",     "misses",     "introduced",
                                                      "stability", "difficulty", "last_review", "last_answer"};

// Any JSON number within [low, high], read from its decimal text.
std::optional<double> number_within(const Value* value, double low, double high) {
    if (!value || value->kind != Value::Kind::number) return std::nullopt;
    const double number = std::strtod(value->text.c_str(), nullptr);
    if (!(number >= low && number <= high)) return std::nullopt;
    return number;
}

std::optional<tavorin::Answer> answer_of(const Value* value) {
    if (!value || value->kind != Value::Kind::string) return std::nullopt;
    if (value->text == "know_it") return tavorin::Answer::know_it;
    if (value->text == "not_yet") return tavorin::Answer::not_yet;
    return std::nullopt;
}

// An older record's box: the wait that brought the card into it as its stability, the difficulty of a first
// Good, D0(3) = w4 − e^(2·w5) + 1; a first box with a miss was last answered "Not yet" on its due day.
CardProgress from_box(std::uint64_t box, tavorin::StudyDay due, std::uint32_t misses) {
    constexpr int waits[5] = {1, 2, 4, 7, 14};
    const int wait = waits[box - 1];
    const bool missed = box == 1 && misses > 0;
    const tavorin::StudyDay earliest = std::chrono::year{0} / 1 / 1;
    CardProgress card;
    card.memory = {static_cast<double>(wait), 6.4133 - std::exp(0.8334 * 2.0) + 1.0};
    card.last_answer = missed ? tavorin::Answer::not_yet : tavorin::Answer::know_it;
    card.last_review = missed ? due : std::max(due - std::chrono::days{wait}, earliest);
    card.due = due;
    return card;
}

// The memory state and due day: all four state fields valid, or none of them and a box of 1..5.
std::optional<CardProgress> schedule_of(const std::array<const Value*, field_count>& fields, std::uint32_t misses) {
    const auto due_day = fuzz::day_of(*fields[due]);
    if (!due_day) return std::nullopt;
    if (!fields[stability] && !fields[difficulty] && !fields[last_review] && !fields[last_answer]) {
        const auto old_box = fields[box] ? fuzz::digits_only(*fields[box]) : std::nullopt;
        if (!old_box || *old_box < 1 || *old_box > 5) return std::nullopt;
        return from_box(*old_box, *due_day, misses);
    }
    const auto s = number_within(fields[stability], 0.001, 36500.0);
    const auto d = number_within(fields[difficulty], 1.0, 10.0);
    const auto reviewed = fields[last_review] ? fuzz::day_of(*fields[last_review]) : std::nullopt;
    const auto answer = answer_of(fields[last_answer]);
    if (!s || !d || !reviewed || !answer) return std::nullopt;
    return CardProgress{{*s, *d}, *reviewed, *answer, *due_day, 0, 0, std::nullopt};  // counts filled in after
}

// One direction's record: due, answers, misses and a schedule valid, or nothing (and none of its unknown fields).
std::optional<CardProgress> record_of(const Value& value, KeptValues& kept) {
    if (value.kind != Value::Kind::object) return std::nullopt;
    std::array<const Value*, field_count> fields{};
    KeptValues unknown;
    for (std::size_t i = 0; i < value.keys.size(); ++i) {
        std::size_t field = 0;
        while (field < field_count && field_keys[field] != value.keys[i]) ++field;
        if (field < field_count) {
            fields[field] = &value.items[i];
        } else {
            unknown[value.keys[i]] = &value.items[i];
        }
    }
    if (!fields[due] || !fields[answers] || !fields[misses]) return std::nullopt;
    const auto answer_count = fuzz::count_of(*fields[answers]);
    const auto miss_count = fuzz::count_of(*fields[misses]);
    if (!answer_count || !miss_count) return std::nullopt;
    std::optional<CardProgress> card = schedule_of(fields, *miss_count);
    if (!card) return std::nullopt;
    card->answers = *answer_count;
    card->misses = *miss_count;
    card->introduced = fields[introduced] ? fuzz::day_of(*fields[introduced]) : std::nullopt;
    kept = std::move(unknown);
    return card;
}

ModelEntry entry_of(const Value& card) {
    ModelEntry entry;
    for (std::size_t i = 0; i < card.keys.size(); ++i) {
        const std::string& key = card.keys[i];
        // Slot 2 means the key names neither direction.
        const std::size_t slot = key == direction_keys[0] ? 0 : key == direction_keys[1] ? 1 : 2;
        if (slot == 2) {
            entry.kept[key] = &card.items[i];
            continue;
        }
        // When a direction is given twice the later one decides alone. record_of does not touch
        // the map on failure, so without this a valid record followed by a broken one would leave
        // the first one's unknown fields behind.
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
        // A card that is not an object rejects the whole file, while a broken record inside a card
        // costs just that direction.
        if (top.items[i].kind != Value::Kind::object) return j;
        ModelEntry entry = entry_of(top.items[i]);
        // A card with nothing worth keeping is dropped, and it also removes an earlier card of the
        // same name: "Hola" with a good record, then "Hola" as {}, ends with no "Hola" at all.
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

// Months 0 to 13 and days 0 to 32 reach just past both ends, so impossible dates turn up beside
// real ones. The quotation marks are part of the result, which is ready to use as a JSON value.
std::string random_date(FuzzedDataProvider& in) {
    char text[32];
    std::snprintf(text, sizeof text, "\"%04d-%02d-%02d\"", in.ConsumeIntegralInRange<int>(0, 9999),
                  in.ConsumeIntegralInRange<int>(0, 13), in.ConsumeIntegralInRange<int>(0, 32));
    return text;
}

// Once the input runs out, chance is false and the first entry of a table is picked, so the
// fallback is 2025-03-10. Keep a valid date in that place.
std::string generated_date(fuzz::Builder& b, FuzzedDataProvider& in) {
    static constexpr std::string_view dates[] = {"\"2025-03-10\"", "\"2024-02-29\"", "\"2025-12-31\"",
                                                 "\"9999-12-31\"", "\"0000-01-01\""};
    static constexpr std::string_view bad_dates[] = {"\"2023-02-29\"", "\"2025-3-10\"", "\"2025-03-10T04:00\"",
                                                     "20250310",       "\"\"",           "null"};
    return b.chance(30) ? random_date(in) : b.choose(dates, bad_dates);
}

// A number of the whole range a double holds, or one near the bounds of stability and difficulty.
std::string generated_real(fuzz::Builder& b, FuzzedDataProvider& in) {
    static constexpr std::string_view reals[] = {"0.001", "36500", "1", "10", "2.3065", "5e0", "1E1", "0.5"};
    static constexpr std::string_view bad_reals[] = {"0", "0.0009", "36500.1", "10.001", "-1", "1e400", "\"2\"",
                                                     "null", "-0"};
    if (!b.chance(40)) return b.choose(reals, bad_reals);
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", in.ConsumeFloatingPointInRange<double>(-1.0, 40000.0));
    return text;
}

// The memory state's four fields, now and then one of them left out.
void add_memory_state(std::vector<std::string>& fields, fuzz::Builder& b, FuzzedDataProvider& in) {
    static constexpr std::string_view answers[] = {"\"know_it\"", "\"not_yet\""};
    static constexpr std::string_view bad_answers[] = {"\"know\"", "\"Know_it\"", "1", "null", "true"};
    std::vector<std::string> state = {fuzz::member(b, "stability", generated_real(b, in)),
                                      fuzz::member(b, "difficulty", generated_real(b, in)),
                                      fuzz::member(b, "last_review", generated_date(b, in)),
                                      fuzz::member(b, "last_answer", b.choose(answers, bad_answers))};
    if (b.chance(10)) state.erase(state.begin() + in.ConsumeIntegralInRange<std::size_t>(0, state.size() - 1));
    fields.insert(fields.end(), state.begin(), state.end());
}

// Records of both kinds: an older one with a box, one with the memory state (and mostly a box beside it).
std::string generated_record(fuzz::Builder& b, FuzzedDataProvider& in) {
    static constexpr std::string_view boxes[] = {"1", "2", "3", "4", "5"};
    static constexpr std::string_view bad_boxes[] = {"0", "6", "-1", "2.0", "\"2\"", "null", "1e0"};
    const auto count = [&] { return b.chance(80) ? std::to_string(in.ConsumeIntegral<std::uint32_t>()) : b.number(); };
    const bool with_state = b.chance(50);
    std::vector<std::string> fields = {fuzz::member(b, "due", generated_date(b, in)),
                                       fuzz::member(b, "answers", count()), fuzz::member(b, "misses", count())};
    if (!with_state || b.chance(70)) fields.push_back(fuzz::member(b, "box", b.choose(boxes, bad_boxes)));
    if (with_state) add_memory_state(fields, b, in);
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
        // Two members may draw the same direction, which exercises the clearing of kept_fields in
        // entry_of.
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
