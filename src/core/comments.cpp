/*
 * Reads and writes the notes JSON, keeps a backup of a file it could not load, and renders notes
 * as Markdown. On the way in, the bytes pass a few checks on the raw text, then a streaming parser
 * drives a small state machine that accepts two document shapes. On the way out, the whole map is
 * written again in sorted order. The store remembers from a load whether the next save must first
 * copy the old bytes aside, so load has to come before save for that protection to work. The
 * Markdown export shares only the map with the store and never touches the JSON file.
 */
#include "core/comments.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/text.h"

namespace tavorin {

namespace {

using Json = nlohmann::json;

// Streams the document once: the notes map is taken, everything beside it skipped.
class CommentsReader {
public:
    Notes notes;

    // True only once the outer container has closed after a notes object was read to its end.
    bool complete() const { return finished_; }

    bool null() { return other_value(); }
    bool boolean(bool) { return other_value(); }
    bool number_integer(Json::number_integer_t) { return other_value(); }
    bool number_unsigned(Json::number_unsigned_t) { return other_value(); }
    bool number_float(Json::number_float_t, const std::string&) { return other_value(); }
    bool binary(Json::binary_t&) { return false; }
    // A string is wanted in one place only, as a note's text. A key that comes twice inside the
    // notes keeps its last text, because insert_or_assign overwrites. Elsewhere a string passes
    // only inside, or as, a skipped value.
    bool string(std::string& value) {
        if (skip_depth_ > 0) return true;
        if (in_notes_) {
            notes.insert_or_assign(std::move(note_key_), std::move(value));
            return true;
        }
        return other_value();
    }

    // Handles three cases in order: a container to be skipped, the outer object, and the notes
    // object itself. The skip test must come first, since a skipped object may nest to any depth
    // and only the counter finds its end. An object inside the notes is refused, because a note is
    // a string.
    bool start_object(std::size_t) {
        if (skip_depth_ > 0 || begin_top_value() == Slot::skip) {
            ++skip_depth_;
            return true;
        }
        if (depth_ == 0) {
            depth_ = 1;
            array_form_ = false;
            return true;
        }
        // In the array form this also refuses a second element: the first object cleared
        // notes_next_, and no key exists there to set it again.
        if (in_notes_ || depth_ != 1 || !notes_next_) return false;
        notes_next_ = false;
        in_notes_ = true;
        return true;
    }
    bool start_array(std::size_t) {
        if (skip_depth_ > 0 || begin_top_value() == Slot::skip) {
            ++skip_depth_;
            return true;
        }
        // Past the skip test an array can only be the outermost value, so {"notes": []} fails
        // here.
        if (depth_ != 0) return false;
        depth_ = 1;
        array_form_ = true;
        // The array form has no "notes" key, so its first element is announced here instead.
        notes_next_ = true;
        return true;
    }
    bool key(std::string& key) {
        if (skip_depth_ > 0) return true;
        if (in_notes_) {
            note_key_ = std::move(key);
            return true;
        }
        if (key != "notes") {
            // Arms the skip for exactly one value; begin_top_value disarms it when that value
            // starts.
            skip_next_ = true;
            return true;
        }
        // A second "notes" key would merge two maps, so it fails the document.
        if (notes_seen_) return false;
        notes_next_ = true;
        return true;
    }
    bool end_object() {
        if (skip_depth_ > 0) {
            --skip_depth_;
            return true;
        }
        if (in_notes_) {
            in_notes_ = false;
            // Set at the end of the object rather than at its start, so that an empty notes object
            // counts as seen too.
            notes_seen_ = true;
            return true;
        }
        return close();
    }
    bool end_array() {
        if (skip_depth_ > 0) {
            --skip_depth_;
            return true;
        }
        return close();
    }
    bool parse_error(std::size_t, const std::string&, const Json::exception&) { return false; }

private:
    enum class Slot { skip, other };

    // A value beside "notes" in the object form is skipped whatever it is.
    Slot begin_top_value() {
        // Consumes the skip mark. For {"v": 1, "notes": {}}, the key "v" sets it, the number 1
        // clears it and is skipped, and "notes" then leaves it clear so that its object is read.
        if (depth_ == 1 && !array_form_ && !in_notes_ && skip_next_) {
            skip_next_ = false;
            return Slot::skip;
        }
        return Slot::other;
    }

    // Scalars are welcome only where they are skipped; a number as a note, or a bare scalar as the
    // whole document, gives false.
    bool other_value() { return skip_depth_ > 0 || begin_top_value() == Slot::skip; }

    // Fails an outer container that ends without notes, such as {} or [].
    bool close() {
        if (depth_ != 1) return false;
        depth_ = 0;
        finished_ = notes_seen_;
        return finished_;
    }

    // Is 0 outside the outer container and 1 within it; nested levels are tracked by in_notes_ and
    // skip_depth_ instead.
    std::size_t depth_ = 0;
    // Counts the open containers of a value being skipped. While it is above zero, the handlers
    // for keys and values do nothing else.
    std::size_t skip_depth_ = 0;
    std::string note_key_;
    bool array_form_ = false;
    bool notes_next_ = false;
    bool notes_seen_ = false;
    bool in_notes_ = false;
    bool skip_next_ = false;
    bool finished_ = false;
};

void append_json_string(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                    out += escape;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// Length of the well-formed UTF-8 sequence at the start of the text, or of its longest valid prefix
// as a negative number (at least -1) when it is ill-formed.
int utf8_sequence(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    int length = 0;
    // Narrowing the second byte after E0 and F0 shuts out overlong forms, after ED the surrogates,
    // and after F4 everything above U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return -1;
    }
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= text.size()) return -i;
        const unsigned char next = byte(static_cast<std::size_t>(i));
        const bool ok = i == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
        if (!ok) return -i;
    }
    return length;
}

// A path is shown as text; bytes that are not UTF-8 become U+FFFD.
std::string display_text(std::string_view text) {
    if (is_valid_utf8(text)) return std::string(text);
    std::string out;
    while (!text.empty()) {
        const int length = utf8_sequence(text);
        if (length > 0) {
            out += text.substr(0, static_cast<std::size_t>(length));
        } else {
            out += "\xEF\xBF\xBD";
        }
        // The length is never 0, so the loop always advances. A broken prefix is dropped as one
        // unit: E2 82 41 comes out as one U+FFFD followed by "A".
        text.remove_prefix(static_cast<std::size_t>(length > 0 ? length : -length));
    }
    return out;
}

std::string replace_first(std::string text, std::string_view placeholder, std::string_view value) {
    const auto at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, placeholder.size(), value);
    return text;
}

}  // namespace

std::optional<std::filesystem::path> comments_path(const DataDir& dir) {
    if (!dir) return std::nullopt;
    return *dir / "comments.json";
}

std::optional<Notes> parse_comments(std::string_view text) {
    if (!is_valid_utf8(text)) return std::nullopt;
    // The JSON reader would skip a byte-order mark and stop at a NUL byte; neither belongs to the value.
    if (text.starts_with("\xEF\xBB\xBF")) return std::nullopt;
    if (text.find('\0') != std::string_view::npos) return std::nullopt;

    CommentsReader reader;
    // Strict mode makes any text after the closing bracket an error, and comments in the JSON are
    // errors as well.
    const bool parsed = Json::sax_parse(text.begin(), text.end(), &reader, Json::input_format_t::json,
                                        /*strict=*/true, /*ignore_comments=*/false);
    if (!parsed || !reader.complete()) return std::nullopt;
    // A member is not moved from implicitly on return, so without std::move the map would be
    // copied.
    return std::move(reader.notes);
}

std::string comments_text(const Notes& notes) {
    if (notes.empty()) return "{\n  \"notes\": {}\n}";
    // Sorts pointers to the map's entries, which spares copying the strings. The fixed order makes
    // equal notes give equal bytes, whatever order the hash map holds them in.
    std::vector<const Notes::value_type*> entries;
    entries.reserve(notes.size());
    for (const auto& entry : notes) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->first < b->first; });

    std::string out = "{\n  \"notes\": {\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out += "    ";
        append_json_string(out, entries[i]->first);
        out += ": ";
        append_json_string(out, entries[i]->second);
        out += i + 1 < entries.size() ? ",\n" : "\n";
    }
    out += "  }\n}";
    return out;
}

NotesStore::NotesStore(DataDir dir, FileWriter writer) : dir_(std::move(dir)), writer_(std::move(writer)) {}

Notes NotesStore::load() {
    // The flag describes the latest load only, so it is cleared before any path that returns
    // early.
    backup_pending_ = false;
    const auto path = comments_path(dir_);
    if (!path) return {};
    if (const auto text = read_whole_file(*path)) {
        if (auto notes = parse_comments(*text)) return std::move(*notes);
        backup_pending_ = true;
        return {};
    }
    std::error_code ec;
    // Tells a missing file, which needs no backup, from one that is there but could not be read.
    // An error while asking counts as missing.
    backup_pending_ = std::filesystem::exists(*path, ec);
    return {};
}

bool NotesStore::save(const Notes& notes) {
    const auto path = comments_path(dir_);
    if (!path) return false;
    if (backup_pending_) {
        // The bytes about to be replaced, read again now; ones that cannot be read cannot be kept.
        if (const auto old = read_whole_file(*path)) {
            auto backup = *path;
            backup += ".bak";
            // Stops before the main write, so the only copy of the old bytes is not replaced while
            // its backup is missing.
            if (!writer_(backup, *old)) return false;
        }
    }
    if (!writer_(*path, comments_text(notes))) return false;
    // Cleared only after the main write succeeds; a save that fails there makes the backup again
    // on the next try.
    backup_pending_ = false;
    return true;
}

std::string today_string(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    // Flooring first and clamping second turns one second before the epoch into 1969-12-31 and
    // then into 1970-01-01.
    const sys_days day = std::max(floor<days>(now), sys_days{});
    const year_month_day date{day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

// Walks the expressions, not the map, so the output keeps the collection's order and leaves out
// notes whose key matches no expression. Notes that are blank after trimming are neither printed
// nor counted.
NotesDocument notes_markdown(const std::vector<Expression>& expressions, const Notes& notes, std::string_view date) {
    NotesDocument document;
    std::string& out = document.text;
    out += "# Tavorin \u2014 Notes\n\n*Generated: ";
    out += date;
    out += "*\n\n";

    if (!notes.empty()) {
        for (const Expression& expression : expressions) {
            const auto found = notes.find(expression.spanish);
            if (found == notes.end()) continue;
            std::string_view note = trim_white_space(found->second);
            if (note.empty()) continue;

            out += "## " + expression.spanish + "\n\n";
            out += "- **Level:** ";
            out += level_text(expression.level);
            out += "\n- **Category:** " + expression.category + "\n";
            out += "- **Transcription:** /" + expression.transcription + "/\n";
            out += "- **Translation:** " + expression.english + "\n";
            if (!expression.examples.empty()) {
                out += "\n**Examples:**\n\n";
                for (const auto& [spanish, english] : expression.examples) {
                    out += "- " + spanish + " \u2014 " + english + "\n";
                }
            }
            out += "\n**Note:**\n\n";
            // Puts "> " before each line so that the whole note stays one quotation, blank lines
            // included. For "a\r\nb" it writes "> a" and "> b"; the last line has no line break
            // and ends the loop.
            for (;;) {
                const auto end = note.find('\n');
                std::string_view line = note.substr(0, end);
                if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
                out += "> ";
                out += line;
                out += '\n';
                if (end == std::string_view::npos) break;
                note.remove_prefix(end + 1);
            }
            out += "\n---\n\n";
            ++document.exported;
        }
    }
    if (document.exported == 0) out += "*No notes yet.*\n";
    return document;
}

std::optional<std::string> export_notes_markdown(const ExportRequest& request, const FileWriter& writer) {
    if (!request.dir) return std::nullopt;
    const std::string date = today_string(request.now);
    // The name carries only the day, so a later export on the same UTC day goes to the same path.
    const auto path = *request.dir / ("notes_export_" + date + ".md");
    const NotesDocument document = notes_markdown(request.expressions, request.notes, date);

    // The write comes before the check for an empty export, so a file is produced even when the
    // message says there are no notes.
    if (!writer(path, document.text)) return std::string(request.labels.export_failed);
    if (document.exported == 0) return std::string(request.labels.no_notes_yet);
    const std::string counted =
        replace_first(std::string(request.labels.export_done), "{}", std::to_string(document.exported));
    // The count goes in first, so this call meets the second placeholder: "{} notes: {}" with 3
    // notes becomes "3 notes: {}" and then gets the path. A "{}" within the path itself is never
    // searched.
    return replace_first(counted, "{}", display_text(utf8_path(path)));
}

}  // namespace tavorin
