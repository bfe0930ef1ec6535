// comments.json: the reader never crashes, takes exactly the notes the file rules allow, gives no notes
// otherwise, and whatever it accepts is saved in a form that reads back the same.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/notes.h"
#include "fuzz_support.h"
#include "generate.h"
#include "json_model.h"

namespace {

using fuzz::check;
using fuzz::Value;
using tavorin::Notes;

using fuzz::Outcome;

struct Judgement {
    Outcome outcome = Outcome::reject;
    Notes notes;
};

// The notes map: an object of strings; of a repeated key the later value wins.
bool take_notes(const Value& value, Notes& notes) {
    if (value.kind != Value::Kind::object) return false;
    for (std::size_t i = 0; i < value.keys.size(); ++i) {
        const std::string& key = value.keys[i];
        const Value& note = value.items[i];
        if (note.kind != Value::Kind::string) return false;
        notes.insert_or_assign(key, note.text);
    }
    return true;
}

Judgement judge(const Value& top) {
    Judgement j;
    if (top.kind == Value::Kind::array) {
        if (top.items.size() != 1 || !take_notes(top.items[0], j.notes)) return j;
        j.outcome = Outcome::accept;
        return j;
    }
    if (top.kind != Value::Kind::object) return j;
    fuzz::SkippedMembers skipped;
    const Value* notes = fuzz::sole_member(top, "notes", skipped);
    if (!notes || !take_notes(*notes, j.notes)) return j;
    j.outcome = skipped.doubt();
    return j;
}

// A notes file from fuzz choices: either form, any keys and notes, now and then a value of another kind.
std::string generated_comments(FuzzedDataProvider& in) {
    fuzz::Builder b(in);
    std::vector<std::string> notes;
    for (int n = in.ConsumeIntegralInRange<int>(0, 5); n > 0; --n) {
        const std::string key =
            b.chance(20) && !notes.empty() ? notes.back().substr(0, notes.back().find(':')) : b.any_string();
        notes.push_back(key + ":" + b.space() + (b.chance(4) ? b.any_value() : b.any_string()));
    }
    const std::string map = b.chance(3) ? b.any_value() : "{" + b.space() + [&] {
        std::string joined;
        for (std::size_t i = 0; i < notes.size(); ++i) joined += (i ? "," : "") + notes[i] + b.space();
        return joined;
    }() + "}";
    if (b.chance(15)) return b.finish(b.space() + b.array({map}) + b.space());
    return b.finish(b.space() + b.object({fuzz::member(b, "notes", map)}) + b.space());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string built;
    const std::string_view text = fuzz::document(data, size, built, generated_comments);
    const std::optional<Notes> parsed =
        fuzz::check_reader(text, tavorin::parse_comments, tavorin::comments_text, judge,
                           [](const Notes& got, const Judgement& expected) { return got == expected.notes; });

    // The start-up path: the same bytes as comments.json give the notes read, or none.
    const tavorin::DataDir& dir = fuzz::scratch_dir_holding(tavorin::comments_path, text);
    check(tavorin::NotesStore(dir).load() == parsed.value_or(Notes{}), "a rejected file gives no notes");
    return 0;
}
