#pragma once
// The notes store (comments.json) and the Markdown export of notes.
#include <chrono>
#include <cstddef>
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

std::optional<std::filesystem::path> comments_path(const DataDir& dir);

// Strict reading: {"notes": {...}} (other keys skipped) or the one-element array form.
std::optional<Notes> parse_comments(std::string_view text);

// Pretty two-space JSON, entries sorted by key, no final line break.
std::string comments_text(const Notes& notes);

// Reads comments.json at start-up and rewrites it in full on every save. A file that existed but
// could not be loaded is copied once to comments.json.bak before the first save replaces it.
// Saves replace the file at once but need not wait for the disk: `flush` makes them reach it.
class NotesStore {
public:
    explicit NotesStore(DataDir dir, FileWriter writer = write_file_atomic);

    // Empty notes on any failure.
    Notes load();
    // False when there is no data directory or the write failed; the old file is then intact.
    bool save(const Notes& notes);
    // Whether files were saved since the last flush.
    bool unflushed() const { return !unflushed_.empty(); }
    void flush();

private:
    bool write(const std::filesystem::path& path, std::string_view text);

    DataDir dir_;
    FileWriter writer_;
    bool backup_pending_ = false;
    std::vector<std::filesystem::path> unflushed_;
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
