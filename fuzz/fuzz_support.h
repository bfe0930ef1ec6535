#pragma once
// What the fuzz targets share: a failure report, the model's judgement of a text and of an object's skipped
// members, the checks of a reader against the model (its verdict, the round trip) and a scratch data folder.
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/files.h"
#include "generate.h"
#include "json_model.h"

namespace fuzz {

// The scratch folder, once made; removed however the run ends (normal exit, broken property, sanitizer report).
inline std::filesystem::path& scratch_path() {
    static std::filesystem::path path;
    return path;
}
inline void remove_scratch() {
    std::error_code ignored;
    if (!scratch_path().empty()) std::filesystem::remove_all(scratch_path(), ignored);
}

// Any broken property ends the run; libFuzzer then saves the input as a crash file.
inline void check(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "\nproperty broken: %s\n", property);
    remove_scratch();
    std::abort();
}

// The model's judgement of a text (a struct with an `outcome`, rejecting by default): rejected or left open when the
// JSON model says so, otherwise what `judge_top` makes of its top value, parsed into `top`, which the judgement may
// point into.
template <typename JudgeTop>
auto judge_text(std::string_view text, Value& top, JudgeTop judge_top) {
    decltype(judge_top(top)) judgement;
    if (const std::optional<Outcome> outcome = parse_model(text, top)) {
        judgement.outcome = *outcome;
        return judgement;
    }
    return judge_top(static_cast<const Value&>(top));
}

// The members of an object that a reader skips whatever they hold. A key repeated among them, or a value that
// repeats a key inside, leaves the verdict open: which of two equal keys a reader keeps is not for the rules to say.
class SkippedMembers {
public:
    void skip(const std::string& key, const Value& value) {
        if (std::find(keys_.begin(), keys_.end(), key) != keys_.end() || repeats_a_key(value)) {
            doubt_ = Outcome::unjudged;
        }
        keys_.push_back(key);
    }
    // Accept, unless a skipped member left the verdict open.
    Outcome doubt() const { return doubt_; }

private:
    std::vector<std::string> keys_;
    Outcome doubt_ = Outcome::accept;
};

// The value of the object's member `key` when it is given exactly once, the other members skipped; none when it is
// missing or given twice.
inline const Value* sole_member(const Value& object, std::string_view key, SkippedMembers& skipped) {
    const Value* found = nullptr;
    for (std::size_t i = 0; i < object.keys.size(); ++i) {
        if (object.keys[i] != key) {
            skipped.skip(object.keys[i], object.items[i]);
        } else if (found) {
            return nullptr;
        } else {
            found = &object.items[i];
        }
    }
    return found;
}

// Whether members a reader kept as JSON text (key and text) hold the values the model read, under the same keys and
// in the same order; `expected` holds pairs of a key and a pointer to the model's value.
template <typename Expected>
bool same_kept(const std::vector<std::pair<std::string, std::string>>& got, const Expected& expected) {
    if (got.size() != expected.size()) return false;
    auto want = expected.begin();
    for (const auto& [key, text] : got) {
        Value value;
        if (key != want->first || JsonModel(text).parse(value) != Verdict::valid) return false;
        if (!same_value(value, *want->second)) return false;
        ++want;
    }
    return true;
}

// An accepted file, written back, keeps the file rules (`keeps_rules` of the written text), reads the same and
// writes the same bytes again.
template <typename Record, typename Write, typename Read, typename Rules>
void check_round_trip(const Record& parsed, Write write, Read read, Rules keeps_rules) {
    const std::string written = write(parsed);
    check(keeps_rules(std::string_view(written)), "the written text keeps the file rules");
    const std::optional<Record> again = read(written);
    check(again.has_value(), "an accepted file is written in a form the reader accepts");
    check(*again == parsed, "an accepted file reads back the same after a write");
    check(write(*again) == written, "writing is stable after one round");
}

// The reader against the model's verdict on the same text: it takes nothing the rules reject, and takes every
// file they allow with what `holds_what_the_model_read` finds in the record.
template <typename Record, typename Same>
void check_verdict(Outcome outcome, const std::optional<Record>& parsed, Same holds_what_the_model_read) {
    switch (outcome) {
        case Outcome::reject:
            check(!parsed, "the reader takes nothing the rules reject");
            break;
        case Outcome::accept:
            check(parsed.has_value(), "the reader takes every file the rules allow");
            check(holds_what_the_model_read(*parsed), "the reader takes what the file holds");
            break;
        case Outcome::unjudged:
            break;
    }
}

// A reader and its writer against the model on one document: what the reader accepts is written back in a form
// the rules allow that reads back the same, and it takes exactly what the rules allow. `judge_top` judges a
// document's top value (see judge_text); `holds(record, judgement)` says whether a record holds what the model
// read. Returns what the reader made of the document.
template <typename Read, typename Write, typename JudgeTop, typename Holds>
auto check_reader(std::string_view text, Read read, Write write, JudgeTop judge_top, Holds holds) {
    const auto parsed = read(text);
    if (parsed) {
        check_round_trip(*parsed, write, read, [&](std::string_view written) {
            Value top;
            const auto rules = judge_text(written, top, judge_top);
            return rules.outcome == Outcome::accept && holds(*parsed, rules);
        });
    }
    Value top;
    const auto expected = judge_text(text, top, judge_top);
    check_verdict(expected.outcome, parsed, [&](const auto& got) { return holds(got, expected); });
    return parsed;
}

// With TAVORIN_FUZZ_SHOW=1 each document is printed (C-escaped) before it is checked: how to see what a
// generated input (first byte 0xFF) turned into.
inline void show(std::string_view text) {
    static const bool on = [] {
        const char* value = std::getenv("TAVORIN_FUZZ_SHOW");
        return value && std::string_view(value) == "1";
    }();
    if (!on) return;
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        }
    }
    std::fprintf(stderr, "document: %s\n", out.c_str());
}

// The document of this run (see input_text in generate.h), shown when asked.
template <typename Generate>
std::string_view document(const std::uint8_t* data, std::size_t size, std::string& built, Generate generate) {
    const std::string_view text = input_text(data, size, built, generate);
    show(text);
    return text;
}

// A private folder (in memory where /dev/shm exists) that stands for the program's data directory.
inline const tavorin::DataDir& scratch_dir() {
    static const tavorin::DataDir dir = [] {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "tavorin-fuzz-XXXXXX").string();
        check(::mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
        scratch_path() = pattern;
        std::atexit(remove_scratch);
        __sanitizer_set_death_callback(remove_scratch);
        return tavorin::DataDir(scratch_path());
    }();
    return dir;
}

inline void put_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    check(static_cast<bool>(out), "the scratch file can be written");
}

// The scratch data folder with the document as the program's file there (`path_of`, such as settings_path), for
// the path the program reads it on.
template <typename PathOf>
const tavorin::DataDir& scratch_dir_holding(PathOf path_of, std::string_view document) {
    const tavorin::DataDir& dir = scratch_dir();
    put_file(*path_of(dir), document);
    return dir;
}

// The writes a store asks for, recorded instead of made.
class RecordedWrites {
public:
    tavorin::FileWriter writer() {
        return [this](const std::filesystem::path& path, std::string_view bytes) {
            writes_.emplace_back(path, bytes);
            return true;
        };
    }
    // Nothing written, or, for a damaged `document`, only its copy beside it (`backup_name`), byte for byte.
    bool kept_only_the_damaged(bool damaged, std::string_view document, std::string_view backup_name) const {
        if (!damaged) return writes_.empty();
        return writes_.size() == 1 && writes_[0].second == document && writes_[0].first.filename() == backup_name;
    }

private:
    std::vector<std::pair<std::filesystem::path, std::string>> writes_;
};

}  // namespace fuzz
