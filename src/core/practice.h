#pragma once
// Practice: which cards the learner knows in each direction, when each comes back, and today's list.
// FSRS schedules: "Know it" is its Good and brings the card back when recall is expected to fall to 90 %
// (whole days, 1 to 365); "Not yet" is its Again and keeps the card due today, so that the session brings it
// back. Days are study days: a calendar day that starts at 04:00 local time.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data.h"
#include "core/files.h"
#include "core/fsrs.h"
#include "core/study_day.h"  // StudyDay, LocalTime, study_day, study_day_now, day_text, parse_day

namespace tavorin {

enum class PracticeDirection : std::uint8_t { spanish_to_english, english_to_spanish };

// "spanish_to_english" / "english_to_spanish", as settings.json and progress.json hold them.
std::string_view practice_direction_text(PracticeDirection direction);
std::optional<PracticeDirection> parse_practice_direction(std::string_view text);

enum class Answer : std::uint8_t { not_yet, know_it };

// One card's record in one direction.
struct CardProgress {
    fsrs::MemoryState memory;  // after the last answer
    StudyDay last_review{};    // the study day of the last answer
    Answer last_answer = Answer::know_it;
    StudyDay due{};
    std::uint32_t answers = 0;
    std::uint32_t misses = 0;
    // The day the card was first answered: today's new cards are limited per day and direction.
    std::optional<StudyDay> introduced;

    bool operator==(const CardProgress&) const = default;
};

// The record after an answer given on `today`; `before` is absent for a new card.
CardProgress answer_card(const std::optional<CardProgress>& before, Answer answer, StudyDay today);

// Due when its day is today or earlier, so a clock set back never loses a card.
inline bool is_due(const CardProgress& progress, StudyDay today) { return progress.due <= today; }

// The days until the card would come back after this answer given today: 0 for "Not yet" (later today).
int interval_after(const std::optional<CardProgress>& before, Answer answer, StudyDay today);

// Files written before FSRS held a box (1..5) in place of the memory state. A box stands for the wait that
// brought a card into it; `misses` tells a first "Know it" in the first box from a "Not yet".
inline constexpr int box_count = 5;
CardProgress card_from_box(int box, StudyDay due, std::uint32_t misses);
// The box an older version reads from this record: the last box whose wait the stability reaches, the first
// after "Not yet".
int box_of(const CardProgress& progress);
// The interval the card has now: from its last review to its due day, in days (0 when due the day it was seen).
std::uint32_t interval_of(const CardProgress& progress);

// The strip's five bands, from just met to well known, by stability in days: below 3, 7, 21, 90, and the rest.
inline constexpr std::array<double, 4> stability_band_edges{3.0, 7.0, 21.0, 90.0};
inline constexpr std::size_t stability_band_count = stability_band_edges.size() + 1;
std::size_t stability_band(double stability);

// The whole progress.json: per card (keyed by its Spanish text), per direction. What this program does not know
// (cards no longer in the collection, other directions, other fields) is kept and written back as it was.
class Progress {
public:
    const CardProgress* find(const std::string& spanish, PracticeDirection direction) const;
    void record(const std::string& spanish, PracticeDirection direction, const CardProgress& progress);
    // A card's Spanish text edited: what is known of it goes to the new text (over what a deleted card of that
    // text left). Whether there was anything to carry.
    bool carry(const std::string& from, const std::string& to);

    bool operator==(const Progress&) const = default;

    // Used by the file's reader and writer. What is kept is a key and the value's JSON text (two-space layout,
    // as written back), sorted by key.
    using KeptMembers = std::vector<std::pair<std::string, std::string>>;
    struct Entry {
        std::array<std::optional<CardProgress>, 2> directions;  // by PracticeDirection
        // Members of the card other than the two directions.
        KeptMembers kept;
        // Fields of each direction's object other than its own, kept while that direction is.
        std::array<KeptMembers, 2> kept_fields;
        bool operator==(const Entry&) const = default;
    };
    std::map<std::string, Entry, std::less<>> entries;
};

std::optional<std::filesystem::path> progress_path(const DataDir& dir);

// Strict reading: one object of objects (a card's value that is not an object gives nothing). A direction needs
// due, answers and misses, and its memory state: stability, difficulty, last_review and last_answer together, or
// none of them and a box (an older file's record, converted by card_from_box; a box beside the state is not read).
// A direction that is not an object, lacks any of these, holds a stability outside 0.001..36500 days, a
// difficulty outside 1..10, a last_answer other than "know_it" or "not_yet", a box outside 1..5, a day that is
// not a date or a count that is not a whole number of 32 bits makes only that card's direction new again; an
// "introduced" that is not a date reads as unknown. Of a key given twice the later value wins. Anything else that
// breaks the format gives nothing.
std::optional<Progress> parse_progress(std::string_view text);
// Pretty two-space JSON, the members of every object written here sorted by key, no final line break.
std::string progress_text(const Progress& progress);

// Reads progress.json when practice first needs it and replaces it after every answer, whole and flushed, so a
// crash or a full disk keeps the previous file. A damaged or unreadable file is copied to progress.json.bak
// when it is read (when that fails, before the first save replaces it), and practice starts from an empty
// record.
class ProgressStore {
public:
    explicit ProgressStore(DataDir dir, FileWriter writer = write_file_atomic);

    struct Loaded {
        Progress progress;
        bool damaged = false;  // the learner is told once
    };
    Loaded load();
    // False when there is no data folder or the write failed; the old file is then whole.
    bool save(const Progress& progress);

private:
    DataDir dir_;
    FileWriter writer_;
    bool backup_pending_ = false;  // the copy of a damaged file could not be written when it was read
};

// How many new cards a day brings in each direction, and how many more the learner may ask for at a time.
inline constexpr std::size_t new_cards_per_day = 20;
inline constexpr std::size_t more_new_cards = 10;

struct TodayRequest {
    const std::vector<Expression>& expressions;
    const std::vector<std::size_t>& filtered;  // positions in `expressions`, in the order the learner steps
    const Progress& progress;
    PracticeDirection direction;
    StudyDay today;
    // Cards due up to this day are taken in ("Practise ahead"); today when absent. Only today's list reads it.
    std::optional<StudyDay> through;
    // New cards beyond the day's limit that the learner asked for today ("10 more new cards").
    std::size_t more_new = 0;
};

// Today's cards in the order of `filtered`: those due (through `through`), and new ones up to the day's limit
// less the new cards already answered today.
std::vector<std::size_t> todays_cards(const TodayRequest& request);
// The new cards today may still bring in the request's direction, over the whole record: the day's limit (and the
// more asked for) less those already answered today.
std::size_t new_cards_left(const TodayRequest& request);

// What the counts line and the strip show, over the filtered cards.
struct PracticeCounts {
    std::size_t due = 0;      // answered before, due today or earlier
    std::size_t fresh = 0;    // new cards still to come today
    std::size_t learned = 0;  // last answered "Know it"
    std::size_t total = 0;    // the filtered cards
    std::size_t unseen = 0;   // never answered, whether today brings them or not
    std::array<std::size_t, stability_band_count> stability_bands{};  // answered cards by stability_band

    bool operator==(const PracticeCounts&) const = default;
};
PracticeCounts practice_counts(const TodayRequest& request);

// The first day after `today` on which filtered cards fall due, and how many are due by then; nothing when none
// will.
struct NextDue {
    StudyDay day;
    std::size_t cards = 0;
    bool operator==(const NextDue&) const = default;
};
std::optional<NextDue> next_due(const TodayRequest& request);

// Today's list as the learner works through it: an answer takes the card out, and "Not yet" puts it back after
// five other cards (last when fewer are left). Left and Right step without answering.
class PracticeSession {
public:
    static constexpr std::size_t repeat_after = 5;

    PracticeSession() = default;
    explicit PracticeSession(std::vector<std::size_t> cards) : cards_(std::move(cards)) {}

    const std::vector<std::size_t>& cards() const { return cards_; }
    bool empty() const { return cards_.empty(); }
    std::size_t current_index() const { return current_; }
    // The collection position of the current card; only while not empty.
    std::size_t current_card() const { return cards_[current_]; }

    void select_next();
    void select_previous();
    // Below `cards().size()`.
    void select(std::size_t index) { current_ = index; }
    void shuffle(std::mt19937_64& rng);
    // The current card answered: it leaves the list, or with "Not yet" comes back after five others; the card
    // after it becomes current.
    void answer(Answer answer);

private:
    std::vector<std::size_t> cards_;
    std::size_t current_ = 0;
};

}  // namespace tavorin
