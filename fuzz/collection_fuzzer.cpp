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
#include "expression_model.h"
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

// One entry: all six keys once, text fields strings, examples an array of arrays of strings.
// Returns false when the entry breaks the format (which fails the whole document).
bool take_entry(const Value& entry, Judgement& j, Outcome& doubt) {
    const std::optional<fuzz::EntryMembers> members = fuzz::entry_members(entry);
    if (!members) return false;
    for (const auto& [key, value] : members->others) {
        if (fuzz::repeats_a_key(*value)) doubt = Outcome::unjudged;
    }
    const Value& example_list = *members->fields[5];
    if (example_list.kind != Value::Kind::array) return false;
    fuzz::Examples examples;
    for (const Value& example : example_list.items) {
        if (example.kind != Value::Kind::array) return false;
        for (const Value& sentence : example.items) {
            if (sentence.kind != Value::Kind::string) return false;
        }
        if (example.items.size() == 2) examples.emplace_back(example.items[0].text, example.items[1].text);
    }
    const auto level = fuzz::level_of(members->fields[fuzz::level_field]->text);
    if (!level) return true;  // an unknown level leaves out this entry only
    j.expressions.push_back(fuzz::expression_of(*members, *level, std::move(examples)));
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
    std::vector<std::string> entries;
    for (int n = in.ConsumeIntegralInRange<int>(0, 4); n > 0; --n) entries.push_back(fuzz::generated_entry(b, in));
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
