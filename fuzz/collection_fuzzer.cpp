// The collection: the reader never crashes, loads exactly the entries the format rules allow, and loads
// nothing at all from a document the rules reject.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data.h"
#include "fuzz_support.h"
#include "generate.h"
#include "json_model.h"

namespace {

using fuzz::check;
using fuzz::Value;
using tavorin::Expression;

using fuzz::Outcome;

// Starts as a rejection, so judge can return it untouched at the first broken rule. The
// expressions are compared with the reader's only when the outcome is accept.
struct Judgement {
    Outcome outcome = Outcome::reject;
    std::vector<Expression> expressions;
};

// A key's position here is its slot in take_entry's fields array, where 3 is the level; slot 5,
// one past the end, is for the examples.
constexpr std::string_view text_keys[5] = {"spanish", "transcription", "english", "level", "category"};

// The four level texts, spelled out here rather than taken from the code under test.
std::optional<tavorin::Level> level_of(const std::string& text) {
    // The index is cast straight to Level, so this order must match the enumerators' values: "B1"
    // is found at index 2 and becomes Level 2.
    constexpr std::string_view names[] = {"A1", "A2", "B1", "B2"};
    for (std::size_t i = 0; i < 4; ++i) {
        if (text == names[i]) return static_cast<tavorin::Level>(i);
    }
    return std::nullopt;
}

// One entry: all six keys once, text fields strings, examples an array of arrays of strings.
// Returns false when the entry breaks the format (which fails the whole document).
bool take_entry(const Value& entry, Judgement& j, Outcome& doubt) {
    if (entry.kind != Value::Kind::object) return false;
    std::vector<std::string> seen;
    // Each slot points into the entry's own values and stays null until its key turns up, which is
    // how a missing key is noticed below.
    const Value* fields[6] = {};
    for (std::size_t i = 0; i < entry.keys.size(); ++i) {
        const std::string& key = entry.keys[i];
        const Value& value = entry.items[i];
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) return false;  // any key twice in an entry
        seen.push_back(key);
        std::size_t field = 0;
        while (field < 5 && text_keys[field] != key) ++field;
        // The search stops at 5 both for "examples" and for a key the format does not know, so the
        // name decides between them.
        if (field == 5 && key != "examples") {
            // Only the verdict is put in doubt here. The loop goes on, since a later broken rule
            // must still reject the document.
            if (fuzz::repeats_a_key(value)) doubt = Outcome::unjudged;
            continue;
        }
        fields[field] = &value;
    }
    for (const Value* field : fields) {
        if (!field) return false;
    }
    // The kinds are checked before the level is looked at, so an entry with an unknown level still
    // fails the document when another field is of the wrong kind.
    for (std::size_t field = 0; field < 5; ++field) {
        if (fields[field]->kind != Value::Kind::string) return false;
    }
    if (fields[5]->kind != Value::Kind::array) return false;
    std::vector<std::pair<std::string, std::string>> examples;
    for (const Value& example : fields[5]->items) {
        if (example.kind != Value::Kind::array) return false;
        for (const Value& sentence : example.items) {
            if (sentence.kind != Value::Kind::string) return false;
        }
        // An array of one or three strings keeps the rules but is left out of the entry's
        // examples; only pairs are kept.
        if (example.items.size() == 2) examples.emplace_back(example.items[0].text, example.items[1].text);
    }
    const auto level = level_of(fields[3]->text);
    if (!level) return true;  // an unknown level leaves out this entry only
    j.expressions.push_back(Expression{
        .spanish = fields[0]->text,
        .transcription = fields[1]->text,
        .english = fields[2]->text,
        .level = *level,
        .category = fields[4]->text,
        .examples = std::move(examples),
    });
    return true;
}

// Doubt is gathered on the side and becomes the outcome only after every entry has passed, so a
// rejection outweighs it.
Judgement judge(const Value& top) {
    Judgement j;
    if (top.kind != Value::Kind::object) return j;
    fuzz::SkippedMembers skipped;
    const Value* expressions = fuzz::sole_member(top, "expressions", skipped);
    if (!expressions || expressions->kind != Value::Kind::array) return j;
    Outcome doubt = skipped.doubt();
    for (const Value& entry : expressions->items) {
        if (!take_entry(entry, j, doubt)) {
            // Entries taken before the broken one go too: if the third entry fails, the first two
            // must not be expected either.
            j.expressions.clear();
            return j;
        }
    }
    j.outcome = doubt;
    return j;
}

// A collection from fuzz choices: a few entries whose fields are mostly of the right kind.
std::string generated_collection(FuzzedDataProvider& in) {
    fuzz::Builder b(in);
    static constexpr std::string_view levels[] = {"\"A1\"", "\"A2\"", "\"B1\"", "\"B2\""};
    // These reach both ways a level can fail: a string such as "C1" leaves out its entry, while
    // null or 1 is of the wrong kind and rejects the whole document.
    static constexpr std::string_view other_levels[] = {"\"C1\"", "\"a1\"", "\"A1 \"", "\"\"", "null", "1"};
    std::vector<std::string> entries;
    for (int n = in.ConsumeIntegralInRange<int>(0, 4); n > 0; --n) {
        std::vector<std::string> examples;
        for (int e = in.ConsumeIntegralInRange<int>(0, 3); e > 0; --e) {
            std::vector<std::string> sentences;
            // The second branch can give a number of sentences other than two, which exercises the
            // rule that leaves such examples out.
            for (int k = b.chance(70) ? 2 : in.ConsumeIntegralInRange<int>(0, 3); k > 0; --k) {
                sentences.push_back(b.chance(3) ? b.any_value() : b.any_string());
            }
            examples.push_back(b.array(sentences));
        }
        std::vector<std::string> members;
        for (std::size_t field = 0; field < 5; ++field) {
            // The level takes its text from the two lists above, because a random string would
            // hardly ever be one of the four levels and nearly every entry would be left out.
            const std::string value =
                field == 3 ? b.choose(levels, other_levels) : (b.chance(3) ? b.any_value() : b.any_string());
            members.push_back(fuzz::member(b, text_keys[field], value));
        }
        members.push_back(fuzz::member(b, "examples", b.chance(3) ? b.any_value() : b.array(examples)));
        entries.push_back(b.object(members));
    }
    return b.finish(b.space() + b.object({fuzz::member(b, "expressions", b.array(entries))}) + b.space());
}

}  // namespace

// Runs the reader and the model separately on the same text and compares their results.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Declared out here because the text may be a view into it, and both the reader and the model
    // use that view.
    std::string built;
    const std::string_view text = fuzz::document(data, size, built, generated_collection);
    const std::vector<Expression> loaded = tavorin::load_expressions(text);

    Value top;
    const Judgement expected = fuzz::judge_text(text, top, judge);
    // Each check applies to one outcome only. An unjudged document passes both, so for it the run
    // shows just that the reader gets through without crashing.
    check(expected.outcome != Outcome::reject || loaded.empty(), "a document the rules reject loads no entries");
    check(expected.outcome != Outcome::accept || loaded == expected.expressions,
          "the reader loads the entries the rules allow");
    return 0;
}
