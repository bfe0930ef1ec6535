#pragma once
// The notes store (comments.json) and the Markdown export of notes.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/data.h"
#include "core/files.h"
#include "core/labels.h"

namespace tavorin {

// Note text keyed by the exact `spanish` text of an expression.
using Notes = std::unordered_map<std::string, std::string>;

// A note holds at most this many characters (code points). What is written is never cut: a longer note read from
// the file stays whole, takes no new text while it keeps the limit or more, and may always be shortened.
constexpr std::size_t note_limit = 2000;

// How many characters may go into a note that keeps `kept` characters around them (its text less what they
// replace): none once it keeps the limit or more.
constexpr std::size_t note_room(std::size_t kept) { return kept < note_limit ? note_limit - kept : 0; }

// Whether the limit lets a note become `after` from `before`: within the limit, or no longer than it was.
bool note_edit_allowed(std::string_view before, std::string_view after);

// Why a file could not be written, as the learner is told it.
enum class SaveProblem : std::uint8_t { folder_not_writable, disk_full };

// Why writing `bytes` into `folder` failed, judged after the failure from the room left on its disk: too little for
// the file is a full disk; otherwise the folder refused it (read-only, no permission, gone).
SaveProblem save_problem(const std::filesystem::path& folder, std::size_t bytes);
using SaveDiagnosis = std::function<SaveProblem(const std::filesystem::path& folder, std::size_t bytes)>;

// "Not saved yet: the disk is full", in the interface's language.
std::string not_saved_text(const Labels& labels, SaveProblem problem);

std::optional<std::filesystem::path> comments_path(const DataDir& dir);

// Strict reading: {"notes": {...}} (other keys skipped) or the one-element array form.
std::optional<Notes> parse_comments(std::string_view text);

// Pretty two-space JSON, entries sorted by key, no final line break.
std::string comments_text(const Notes& notes);

// Reads comments.json at start-up and rewrites it in full on every save. A file that existed but could not be
// loaded is copied to comments.json.bak as it is read (again before the first save, if that copy failed), and
// is then replaced by the first save.
// Saves replace the file at once but need not wait for the disk: `flush` makes them reach it.
// Notes that could not be saved wait in the store, with the reason, for `retry`, the next save or `flush`.
class NotesStore {
public:
    explicit NotesStore(DataDir dir, FileWriter writer = write_file_atomic, SaveDiagnosis diagnosis = save_problem);

    // Empty notes on any failure.
    Notes load();
    // Whether the file read at start was damaged and is not yet replaced, and whether its copy was kept.
    bool damaged() const { return damaged_; }
    bool damaged_copy_kept() const { return damaged_ && !backup_pending_; }
    // False when there is no data directory or the write failed; the old file is then intact and these notes
    // wait to be saved.
    bool save(const Notes& notes);
    // Whether notes wait because their save failed, and why it did.
    bool unsaved() const { return unsaved_.has_value(); }
    std::optional<SaveProblem> problem() const { return problem_; }
    // Tries the waiting notes once more; true when none wait any more.
    bool retry();
    // Whether files were saved since the last flush.
    bool unflushed() const { return !unflushed_.empty(); }
    // Tries the waiting notes once more (at exit, the last chance), then makes what was saved reach the disk.
    void flush();

private:
    bool write_document(std::string text);
    bool write(const std::filesystem::path& path, std::string_view text);

    DataDir dir_;
    FileWriter writer_;
    SaveDiagnosis diagnosis_;
    bool backup_pending_ = false;
    bool damaged_ = false;
    std::vector<std::filesystem::path> unflushed_;
    // The text of the last save that failed, and why it did.
    std::optional<std::string> unsaved_;
    std::optional<SaveProblem> problem_;
};

// UTC date, year-month-day; a clock before 1970 gives 1970-01-01.
std::string today_string(std::chrono::system_clock::time_point now);

struct NotesDocument {
    std::string text;
    std::size_t exported = 0;
};
NotesDocument notes_markdown(const std::vector<Expression>& expressions, const Notes& notes, std::string_view date);

struct ExportRequest {
    const DataDir& dir;
    const std::vector<Expression>& expressions;
    const Notes& notes;
    const Labels& labels;
    std::chrono::system_clock::time_point now;
};
// Writes notes_export_<date>.md and returns the result message; nothing when there is no data directory.
std::optional<std::string> export_notes_markdown(const ExportRequest& request,
                                                 const FileWriter& writer = write_file_atomic);

}  // namespace tavorin
