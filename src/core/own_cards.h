#pragma once
// The learner's own cards (cards.json), kept in the collection's own format so that a file of cards can be handed
// to another learner.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data.h"
#include "core/files.h"
#include "core/notes.h"

namespace tavorin {

// A card of the learner's has at most this many examples.
inline constexpr std::size_t own_card_examples = 3;

std::optional<std::filesystem::path> own_cards_path(const DataDir& dir);

// cards.json as read: the cards, and what the file holds beside them, which is written back as it was.
struct OwnCardsFile {
    // Members this program does not read: each key with its value's JSON text (json_text), in the order read.
    using KeptMembers = std::vector<std::pair<std::string, std::string>>;

    std::vector<Expression> cards;        // in the order made; one per Spanish text
    std::vector<KeptMembers> cards_kept;  // parallel to `cards`: an entry's members beyond the six
    // Entries whose Spanish text an earlier entry already has, as JSON text: not cards, never lost.
    std::vector<std::string> duplicates;
    KeptMembers kept;  // the document's members beside "expressions"

    bool operator==(const OwnCardsFile&) const = default;
};

// Strict reading: an object holding "expressions" once, an array of entries, each an object holding the six
// fields of the collection once: five strings, the level among them one of A1..B2, and the examples, an array of at
// most three arrays of exactly two strings. No key may come twice in the document's object or in an entry; other
// members are kept. Anything else gives nothing.
std::optional<OwnCardsFile> parse_own_cards(std::string_view text);

// The layout of assets/expressions.json (two-space JSON, no final line break): "expressions" first, each entry's six
// fields first and in their order, the kept members after them as read, the duplicates after the cards (so that a
// card of the list is always the first of its Spanish text when the file is read again).
std::string own_cards_text(const OwnCardsFile& file);

// Whether the file can hold the card as it is: at most three examples, every text UTF-8.
bool fits_own_cards(const Expression& card);

// What became of a change of the cards. Anything but `saved` leaves the file and the list as they were.
enum class CardsChange : std::uint8_t {
    saved,
    disk_full,            // the file could not be written (SaveProblem::disk_full)
    folder_not_writable,  // the file could not be written (SaveProblem::folder_not_writable, or no data folder)
    no_such_card,         // no card of the list has the Spanish text to replace or remove
    duplicate,            // a card of the list, or of the same change, already has the Spanish text
    does_not_fit,         // a card the file cannot hold (fits_own_cards)
};
// Why the file could not be written, for not_saved_text; nothing for the other outcomes.
std::optional<SaveProblem> save_problem_of(CardsChange change);

// How the cards file was found at start, for the side panel.
enum class CardsNotice : std::uint8_t {
    none,
    damaged,             // unreadable or not in the format: kept as cards.json.bak, the list starts empty
    damaged_not_copied,  // the same, but the copy could not be written (it is tried again before the first save)
};

// Reads cards.json at start and replaces it whole, through `writer` (a temporary file renamed over it), at each
// change, and at no other time. A file that is missing gives no cards and is not written until the first change.
// A damaged file is copied to cards.json.bak as it is read (again before the first save, if that copy failed),
// gives no cards, and is left as it is until the first change replaces it.
// A change that cannot be saved (full disk, read-only folder) keeps the old file whole and the list as it was
// before it, and says why; the caller keeps the learner's form open with what was typed, so nothing is lost.
class OwnCardsStore {
public:
    explicit OwnCardsStore(DataDir dir, FileWriter writer = write_file_atomic, SaveDiagnosis diagnosis = save_problem);

    void load();
    const std::vector<Expression>& cards() const { return file_.cards; }
    CardsNotice notice() const;
    // Entries of the file left out of the list because an earlier one has the same Spanish text.
    std::size_t duplicates_kept() const { return file_.duplicates.size(); }

    // Each change is one save. A card is known by its Spanish text; the caller refuses duplicates, and so does
    // the store.
    CardsChange add(Expression card);
    // The card keeps the members of its entry that this program does not read.
    CardsChange replace(const std::string& old_spanish, Expression card);
    CardsChange remove(const std::string& spanish);
    // An import: all the cards, after those of the list, in one save; none when any is refused.
    CardsChange add_all(std::vector<Expression> cards);

private:
    // Writes the list as it now is.
    CardsChange save();
    bool keep_damaged_copy(const std::filesystem::path& path);
    std::optional<std::size_t> position_of(const std::string& spanish) const;

    DataDir dir_;
    FileWriter writer_;
    SaveDiagnosis diagnosis_;
    OwnCardsFile file_;
    bool damaged_ = false;
    bool backup_pending_ = false;
};

}  // namespace tavorin
