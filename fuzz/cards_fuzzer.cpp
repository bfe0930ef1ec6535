// cards.json: the reader never crashes, takes exactly the cards the file rules allow, keeps what it does not know
// (members and later entries of a Spanish text) as the same values, gives nothing for a damaged file (which the
// store copies beside), and whatever it accepts is written back in a form that reads back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/own_cards.h"
#include "expression_model.h"
#include "fuzz_support.h"
#include "generate.h"
#include "json_model.h"

namespace {

using fuzz::check;
using fuzz::Outcome;
using fuzz::Value;
using tavorin::Expression;
using tavorin::OwnCardsFile;

struct Judgement {
    Outcome outcome = Outcome::reject;
    std::vector<Expression> cards;
    std::vector<fuzz::OtherMembers> cards_kept;
    std::vector<const Value*> duplicates;
    fuzz::OtherMembers kept;
};

// At most three examples, each exactly two strings.
std::optional<fuzz::Examples> examples_of(const Value& list) {
    if (list.kind != Value::Kind::array || list.items.size() > 3) return std::nullopt;
    fuzz::Examples examples;
    for (const Value& example : list.items) {
        if (example.kind != Value::Kind::array || example.items.size() != 2) return std::nullopt;
        const Value& spanish = example.items[0];
        const Value& english = example.items[1];
        if (spanish.kind != Value::Kind::string || english.kind != Value::Kind::string) return std::nullopt;
        examples.emplace_back(spanish.text, english.text);
    }
    return examples;
}

// False when the entry breaks the format, which fails the whole file.
bool take_entry(const Value& entry, Judgement& j) {
    const std::optional<fuzz::EntryMembers> members = fuzz::entry_members(entry);
    if (!members) return false;
    const auto level = fuzz::level_of(members->fields[fuzz::level_field]->text);
    std::optional<fuzz::Examples> examples = examples_of(*members->fields[5]);
    if (!level || !examples) return false;
    Expression card = fuzz::expression_of(*members, *level, std::move(*examples));
    const bool seen = std::any_of(j.cards.begin(), j.cards.end(),
                                  [&](const Expression& earlier) { return earlier.spanish == card.spanish; });
    if (seen) {
        j.duplicates.push_back(&entry);
    } else {
        j.cards.push_back(std::move(card));
        j.cards_kept.push_back(members->others);
    }
    return true;
}

Judgement judge(const Value& top) {
    Judgement j;
    if (top.kind != Value::Kind::object) return j;
    const Value* entries = nullptr;
    for (std::size_t i = 0; i < top.keys.size(); ++i) {
        if (std::count(top.keys.begin(), top.keys.end(), top.keys[i]) > 1) return j;
        if (top.keys[i] == "expressions") {
            entries = &top.items[i];
        } else {
            j.kept.emplace_back(top.keys[i], &top.items[i]);
        }
    }
    if (!entries || entries->kind != Value::Kind::array) return j;
    for (const Value& entry : entries->items) {
        if (!take_entry(entry, j)) return Judgement{};
    }
    j.outcome = Outcome::accept;
    return j;
}

bool same_duplicates(const std::vector<std::string>& got, const std::vector<const Value*>& expected) {
    if (got.size() != expected.size()) return false;
    for (std::size_t i = 0; i < got.size(); ++i) {
        Value value;
        if (fuzz::JsonModel(got[i]).parse(value) != fuzz::Verdict::valid) return false;
        if (!fuzz::same_value(value, *expected[i])) return false;
    }
    return true;
}

bool holds(const OwnCardsFile& got, const Judgement& expected) {
    if (got.cards != expected.cards || got.cards_kept.size() != expected.cards_kept.size()) return false;
    for (std::size_t i = 0; i < got.cards_kept.size(); ++i) {
        if (!fuzz::same_kept(got.cards_kept[i], expected.cards_kept[i])) return false;
    }
    return same_duplicates(got.duplicates, expected.duplicates) && fuzz::same_kept(got.kept, expected.kept);
}

// A cards file from fuzz choices: entries mostly of the format, some sharing a Spanish text, now and then a member
// beside "expressions".
std::string generated_cards(FuzzedDataProvider& in) {
    fuzz::Builder b(in);
    std::vector<std::string> entries;
    for (int n = in.ConsumeIntegralInRange<int>(0, 4); n > 0; --n) entries.push_back(fuzz::generated_entry(b, in));
    std::vector<std::string> members{fuzz::member(b, "expressions", b.chance(3) ? b.any_value() : b.array(entries))};
    if (b.chance(30)) members.push_back(b.any_string() + ":" + b.space() + b.any_value());
    return b.finish(b.space() + b.object(members) + b.space());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string built;
    const std::string_view text = fuzz::document(data, size, built, generated_cards);
    const std::optional<OwnCardsFile> parsed =
        fuzz::check_reader(text, tavorin::parse_own_cards, tavorin::own_cards_text, judge, holds);

    // The store at start: the same bytes as cards.json give the cards read, or none, reported damaged and copied
    // beside as they were.
    const tavorin::DataDir& dir = fuzz::scratch_dir_holding(tavorin::own_cards_path, text);
    fuzz::RecordedWrites writes;
    tavorin::OwnCardsStore store(dir, writes.writer());
    store.load();
    check(store.cards() == (parsed ? parsed->cards : std::vector<Expression>{}), "the store holds the cards read");
    check(store.notice() == (parsed ? tavorin::CardsNotice::none : tavorin::CardsNotice::damaged),
          "a damaged file is reported");
    check(writes.kept_only_the_damaged(!parsed, text, "cards.json.bak"),
          "a damaged file is copied beside, byte for byte, and nothing else is written");
    return 0;
}
