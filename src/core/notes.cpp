/*
 * Turns notes into JSON text and back, stores them through the writer it is given, and renders
 * them as Markdown. Loading passes the file's bytes through parse_comments; saving builds the
 * whole document with comments_text and hands it to write_document, which first makes any backup
 * still owed. Backup and document both go out through NotesStore::write, which remembers the paths
 * for flush. Loading sets the damage flags that a successful save clears, so it must run before
 * the first save for a damaged file to be noticed. The export works from the notes it is handed
 * and touches none of the store's state.
 */
#include "core/notes.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "core/json_tree.h"
#include "core/json_write.h"
#include "core/os_files.h"
#include "core/study_day.h"
#include "core/text.h"

namespace tavorin {

namespace {

constexpr std::array<std::string_view, 1> record_keys{"notes"};

// An object of strings; of a key given twice the later value wins.
std::optional<Notes> notes_of(JsonValue map) {
    if (!map.is(JsonKind::object)) return std::nullopt;
    Notes notes;
    for (const JsonValue note : map.children()) {
        // One value that is not a string refuses the whole map instead of dropping that note, so
        // load treats the file as damaged and a copy is owed before it is replaced.
        if (!note.is(JsonKind::string)) return std::nullopt;
        notes.insert_or_assign(note.key(), std::move(note.text()));
    }
    return notes;
}

std::string replace_first(std::string text, std::string_view placeholder, std::string_view value) {
    const auto at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, placeholder.size(), value);
    return text;
}

}  // namespace

std::optional<std::filesystem::path> comments_path(const DataDir& dir) { return data_file(dir, "comments.json"); }

bool note_edit_allowed(std::string_view before, std::string_view after) {
    const std::size_t length = code_point_count(after);
    // With a limit of 2000, going from 2500 characters to 2400 is allowed and from 2500 to 2501 is
    // not. The old text is counted only when the new one is over the limit.
    return length <= note_limit || length <= code_point_count(before);
}

SaveProblem save_problem(const std::filesystem::path& folder, std::size_t bytes) {
    // Beyond the file itself: the file system's last block, the folder's entry.
    constexpr std::uintmax_t slack = 64 * 1024;
    // For 10,000 bytes at least 75,536 must be free, or the disk counts as full. When the system
    // cannot tell the free space, the folder is blamed.
    const std::optional<std::uintmax_t> available = os::available_space(folder);
    if (available && *available < bytes + slack) return SaveProblem::disk_full;
    return SaveProblem::folder_not_writable;
}

std::string not_saved_text(const Labels& labels, SaveProblem problem) {
    return fill_in(labels.not_saved_yet,
                   {problem == SaveProblem::disk_full ? labels.disk_full : labels.folder_not_writable});
}

std::optional<Notes> parse_comments(std::string_view text) {
    std::optional<JsonTree> document = read_json(text);
    if (!document) return std::nullopt;
    const auto fields = record_fields(document->root(), record_keys);
    if (!fields) return std::nullopt;
    return notes_of((*fields)[0]);
}

std::string comments_text(const Notes& notes) {
    if (notes.empty()) return "{\n  \"notes\": {}\n}";
    // The map has no stable order, so pointers to its entries are sorted instead: equal notes give
    // equal text and no string is copied. The pointers hold because the map does not change during
    // the call.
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

NotesStore::NotesStore(DataDir dir, FileWriter writer, SaveDiagnosis diagnosis)
    : dir_(std::move(dir)), writer_(std::move(writer)), diagnosis_(std::move(diagnosis)) {}

Notes NotesStore::load() {
    backup_pending_ = false;
    damaged_ = false;
    const auto path = comments_path(dir_);
    if (!path) return {};
    const auto text = read_whole_file(*path);
    if (text) {
        if (auto notes = parse_comments(*text)) return std::move(*notes);
    }
    std::error_code ec;
    // Bytes that were read but not parsed are damage at once. When nothing was read, only a path
    // that exists counts, so a first start without a file is not damage.
    damaged_ = text || std::filesystem::exists(*path, ec);
    if (!damaged_) return {};
    // Kept at once, so the learner can be told from the start; bytes that cannot be read cannot be kept.
    backup_pending_ = !(text && write(backup_path(*path), *text));
    return {};
}

bool NotesStore::save(const Notes& notes) { return write_document(comments_text(notes)); }

bool NotesStore::retry() {
    if (!unsaved_) return true;
    // The optional still holds a value after the move, now a spent string; write_document either
    // resets it or fills it again, so the notes are not lost on a second failure.
    std::string text = std::move(*unsaved_);
    return write_document(std::move(text));
}

bool NotesStore::write_document(std::string text) {
    const auto path = comments_path(dir_);
    if (path) {
        bool kept = true;
        if (backup_pending_) {
            // The bytes about to be replaced, read again now; ones that cannot be read cannot be kept.
            if (const auto old = read_whole_file(*path)) kept = write(backup_path(*path), *old);
        }
        // The flags are cleared only once the new document is in place. After a failure the backup
        // stays owed and the next attempt makes it again.
        if (kept && write(*path, text)) {
            backup_pending_ = false;
            damaged_ = false;
            unsaved_.reset();
            problem_.reset();
            return true;
        }
    }
    problem_ = path ? diagnosis_(path->parent_path(), text.size()) : SaveProblem::folder_not_writable;
    // Each document is complete, so the newest failed one simply takes the place of an older one
    // that was waiting.
    unsaved_ = std::move(text);
    return false;
}

bool NotesStore::write(const std::filesystem::path& path, std::string_view text) {
    if (!writer_(path, text)) return false;
    // A path is listed once however often it is saved, so flush handles it once.
    if (std::find(unflushed_.begin(), unflushed_.end(), path) == unflushed_.end()) unflushed_.push_back(path);
    return true;
}

void NotesStore::flush() {
    // Comes before the loop because a retry that succeeds adds its path to the list being flushed.
    retry();
    // A file that cannot be flushed is not tried again: the next save replaces it anyway.
    for (const std::filesystem::path& path : unflushed_) flush_to_disk(path);
    unflushed_.clear();
}

std::string today_string(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    return day_text(std::max(floor<days>(now), sys_days{}));
}

NotesDocument notes_markdown(const std::vector<Expression>& expressions, const Notes& notes, std::string_view date) {
    NotesDocument document;
    std::string& out = document.text;
    out += "# Tavorin \u2014 Notes\n\n*Generated: ";
    out += date;
    out += "*\n\n";

    if (!notes.empty()) {
        for (const Expression& expression : expressions) {
            // The export follows the order of the expressions; a note whose key matches none of
            // them is left out.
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
            for (;;) {
                const auto end = note.find('\n');
                std::string_view line = note.substr(0, end);
                // A carriage return goes only when a line feed follows it: "a\r\nb" becomes "> a"
                // and "> b". An empty line still gets its mark, which keeps the quote in one
                // piece.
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
    const auto path = *request.dir / ("notes_export_" + date + ".md");
    const NotesDocument document = notes_markdown(request.expressions, request.notes, date);

    if (!writer(path, document.text)) return std::string(request.labels.export_failed);
    // The file has been written by now even without notes; only the message differs.
    if (document.exported == 0) return std::string(request.labels.no_notes_yet);
    const std::string counted =
        replace_first(std::string(request.labels.export_done), "{}", std::to_string(document.exported));
    // The count went into the first placeholder and contains no braces, so the path lands in the
    // label's second one.
    return replace_first(counted, "{}", replace_invalid_utf8(utf8_path(path)));
}

}  // namespace tavorin
