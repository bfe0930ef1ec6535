#pragma once
// The history of practice: every answer given, kept in the order given.
//
// history.jsonl, beside progress.json, holds one JSON object a line, added as each answer is given and never
// rewritten: appending one line costs the same whatever the history's length, and a kill or a full disk can only
// tear the line being added. A line that breaks the format (a torn one included) is skipped and counted alone; the
// lines around it are read as ever.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files.h"
#include "core/notes.h"
#include "core/answer_check.h"
#include "core/practice.h"

namespace tavorin {

// One answer: when (UTC seconds since 1970, and the study day it counted for), the card, the direction, the
// answer, and the interval in days the card had before it (0 for a new card).
struct HistoryEntry {
    std::int64_t utc_seconds = 0;
    StudyDay day{};
    std::string spanish;
    PracticeDirection direction = PracticeDirection::spanish_to_english;
    Answer answer = Answer::not_yet;
    std::uint32_t interval_days = 0;
    // With the answer typed: how it compared with the card's ("typed" in the line; absent otherwise).
    std::optional<AnswerVerdict> typed;

    bool operator==(const HistoryEntry&) const = default;
};

std::optional<std::filesystem::path> history_path(const DataDir& dir);

// "know_it" / "not_yet", as history.jsonl holds them.
std::string_view answer_text(Answer answer);
std::optional<Answer> parse_answer(std::string_view text);

// The line of an entry, ending in '\n':
// {"time":"2027-01-05T10:15:30Z","day":"2027-01-05","card":"Hola","direction":"spanish_to_english",
//  "answer":"know_it","interval":2}
// Times and days are of the years 0000 to 9999; the card's text is UTF-8 and not empty.
std::string history_line(const HistoryEntry& entry);

// One line (a final '\n' or "\r\n" allowed): each of the six keys exactly once, of its type and form; other keys
// are skipped, so a later version's lines still read. Nothing when the line breaks the format.
std::optional<HistoryEntry> parse_history_line(std::string_view line);

struct HistoryRead {
    std::vector<HistoryEntry> entries;
    // Lines that break the format; a last line without its '\n' (torn by a kill or a full disk) is one.
    std::size_t damaged_lines = 0;
};

// The whole file, line by line. Empty lines are passed over uncounted: a failed append leaves one before the
// line that is added next. So is a lone '\r' at the end, which the next line break makes an empty line.
HistoryRead read_history(std::string_view text);

// Keeps history.jsonl: read once when practice first needs it, then one line added per answer. The file is never
// rewritten or cut, not even when it cannot be read. Answers whose line could not be written wait in the store,
// in order, with the reason, and are written first by `retry` or the next append. A line that did reach the file
// but whose flush failed (or that lacks only its '\n') is written again: the answer may then stand twice, but
// none is lost.
class HistoryStore {
public:
    explicit HistoryStore(DataDir dir, FileAppender appender = append_to_file, SaveDiagnosis diagnosis = save_problem);

    // Reads the file: a missing one is an empty history; one that cannot be read is said by `unreadable` and
    // treated as empty, and the answers given meanwhile are still added to it.
    void load();
    bool unreadable() const { return unreadable_; }
    // What was read, then what was appended since (saved or waiting), in the order given.
    const std::vector<HistoryEntry>& entries() const { return entries_; }
    std::size_t damaged_lines() const { return damaged_lines_; }

    // Adds the answer and writes its line, after any that wait, to the disk; false when that failed (the
    // answer then waits too).
    bool append(HistoryEntry entry);
    // Writes the waiting answers; true when none wait any more.
    bool retry();
    bool unsaved() const { return waiting_ > 0; }
    std::optional<SaveProblem> problem() const { return problem_; }

private:
    bool write_line(const HistoryEntry& entry);

    DataDir dir_;
    FileAppender appender_;
    SaveDiagnosis diagnosis_;
    std::vector<HistoryEntry> entries_;
    std::size_t waiting_ = 0;  // the last entries, not in the file yet
    // Whether the file is known to end with a whole line; otherwise the next write starts a line of its own.
    bool ends_with_line_ = false;
    bool unreadable_ = false;
    std::size_t damaged_lines_ = 0;
    std::optional<SaveProblem> problem_;
};

}  // namespace tavorin
