/*
 * Reads the learner's own cards from cards.json, changes them in memory and writes the whole file
 * back after each change. parse_own_cards first tries a fast reader for the common form and falls
 * back to the general JSON reader, which also collects unknown members and repeated entries so
 * that own_cards_text can write them out again. OwnCardsStore holds the parsed file; its changes
 * check the cards, alter the list in place, call save and undo the alteration when saving fails.
 * cards and cards_kept run in parallel by index, so whatever moves one must move the other. load
 * comes first, as it fills the list and sets the damage flags that save relies on.
 */
#include "core/own_cards.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <iterator>
#include <set>
#include <system_error>
#include <unordered_set>

#include "core/json_tree.h"
#include "core/json_write.h"
#include "core/text.h"

namespace tavorin {

namespace {

using KeptMembers = OwnCardsFile::KeptMembers;
using Examples = std::vector<std::pair<std::string, std::string>>;

constexpr std::array<std::string_view, 1> document_keys{"expressions"};

// At most three examples, each an array of exactly two strings.
std::optional<Examples> examples_of(JsonValue value) {
    if (!value.is(JsonKind::array) || value.size() > own_card_examples) return std::nullopt;
    Examples examples;
    for (const JsonValue example : value.children()) {
        if (!example.is(JsonKind::array) || example.size() != 2) return std::nullopt;
        // The size check above guarantees two children, so stepping the iterator once stays in
        // range.
        auto sentence = example.children().begin();
        const JsonValue spanish = *sentence;
        const JsonValue english = *++sentence;
        if (!spanish.is(JsonKind::string) || !english.is(JsonKind::string)) return std::nullopt;
        examples.emplace_back(spanish.text(), english.text());
    }
    return examples;
}

template <std::size_t N>
KeptMembers members_besides(JsonValue object, const std::array<std::string_view, N>& known) {
    // Each member this program does not know is kept as its name and JSON text, in file order, so
    // that a save does not drop it.
    KeptMembers kept;
    for (const JsonValue member : object.children()) {
        if (std::find(known.begin(), known.end(), member.key()) == known.end()) {
            kept.emplace_back(member.key(), json_text(member));
        }
    }
    return kept;
}

std::optional<Expression> card_of(JsonValue entry) {
    // A repeated key would leave it open which value counts, and one of them would vanish on the
    // next save, so such an entry is refused. One refused entry makes parse_own_cards refuse the
    // whole file.
    if (!entry.is(JsonKind::object) || repeats_a_key(entry)) return std::nullopt;
    const auto fields = named_members(entry, expression_keys);
    if (!fields) return std::nullopt;
    const auto& [spanish, transcription, english, level_name, category, example_list] = *fields;
    for (const JsonValue text : {spanish, transcription, english, level_name, category}) {
        if (!text.is(JsonKind::string)) return std::nullopt;
    }
    const std::optional<Level> level = parse_level(level_name.text());
    std::optional<Examples> examples = examples_of(example_list);
    if (!level || !examples) return std::nullopt;
    return Expression{
        .spanish = spanish.text(),
        .transcription = transcription.text(),
        .english = english.text(),
        .level = *level,
        .category = category.text(),
        .examples = std::move(*examples),
    };
}

std::optional<JsonValue> entries_of(JsonValue top) {
    // Only an object with an array under "expressions" is accepted, and no key may occur twice at
    // the top level.
    if (!top.is(JsonKind::object) || repeats_a_key(top)) return std::nullopt;
    const auto fields = named_members(top, document_keys);
    if (!fields || !(*fields)[0].is(JsonKind::array)) return std::nullopt;
    return (*fields)[0];
}

// The common form of cards.json read straight into cards: the six fields of each entry, nothing else, no Spanish
// text twice. At 20 000 cards the general reader, which keeps every value it meets, takes longer than the window
// takes to open; anything outside the common form goes to it.
class PlainCardsReader {
public:
    explicit PlainCardsReader(std::string_view text) : text_(text) {}

    std::optional<std::vector<Expression>> cards() {
        std::vector<Expression> cards;
        // A rough guess at the size of an entry that only saves reallocations; a wrong guess
        // changes nothing in the result.
        cards.reserve(text_.size() / 256);
        if (!symbol('{') || !key_is("expressions") || !symbol(':') || !symbol('[')) return std::nullopt;
        // symbol consumes nothing but white space when the character does not match, so the code
        // can test for an empty list and then read the first entry from the same place. After a
        // comma another entry must follow, so a trailing comma fails.
        if (!symbol(']')) {
            do {
                std::optional<Expression> card = entry();
                if (!card) return std::nullopt;
                cards.push_back(std::move(*card));
            } while (symbol(','));
            if (!symbol(']')) return std::nullopt;
        }
        if (!symbol('}')) return std::nullopt;
        skip_space();
        // Anything left after the closing brace fails, and so does a repeated Spanish text: this
        // reader has nowhere to put duplicates, while the general path keeps them apart.
        if (at_ != text_.size() || repeats_a_spanish_text(cards)) return std::nullopt;
        return cards;
    }

private:
    static bool repeats_a_spanish_text(const std::vector<Expression>& cards) {
        // The views point into the strings of the cards, which stay unchanged while the set lives.
        std::unordered_set<std::string_view> seen;
        seen.reserve(cards.size());
        for (const Expression& card : cards) {
            if (!seen.insert(card.spanish).second) return true;
        }
        return false;
    }
    static bool is_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    // Where char is signed, bytes of multi-byte UTF-8 characters are negative and would pass as
    // control characters without the cast.
    static bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20; }

    void skip_space() {
        while (at_ < text_.size() && is_space(text_[at_])) ++at_;
    }
    bool symbol(char c) {
        skip_space();
        // Leading white space is consumed either way, the character itself only on a match.
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool key_is(std::string_view name) {
        const std::optional<std::string> key = string();
        return key && *key == name;
    }

    // A string of UTF-8 text; an escape the general reader reads differently (a surrogate) is left to it.
    std::optional<std::string> string() {
        if (!symbol('"')) return std::nullopt;
        std::string out;
        while (true) {
            // Copies whole runs up to the next quote or backslash instead of single characters.
            // For "a\tb" the first run is a, escape adds a tab, and the second run is b, ended by
            // the quote.
            const std::size_t run = text_.find_first_of("\"\\", at_);
            if (run == std::string_view::npos) return std::nullopt;
            const std::string_view raw = text_.substr(at_, run - at_);
            if (std::ranges::any_of(raw, is_control)) return std::nullopt;
            out += raw;
            at_ = run + 1;
            if (text_[run] == '"') break;
            if (!escape(out)) return std::nullopt;
        }
        // Checked on the finished text, so that every string this reader returns is valid UTF-8.
        if (!is_valid_utf8(out)) return std::nullopt;
        return out;
    }
    bool escape(std::string& out) {
        if (at_ >= text_.size()) return false;
        const char c = text_[at_++];
        constexpr std::string_view from = "\"\\/bfnrt";
        constexpr std::string_view to = "\"\\/\b\f\n\r\t";
        // The two tables match by position: n is at index 5 in the first, and index 5 in the
        // second is the line feed. The letter u is in neither and goes on to unicode_escape.
        if (const std::size_t i = from.find(c); i != std::string_view::npos) {
            out += to[i];
            return true;
        }
        return c == 'u' && unicode_escape(out);
    }
    bool unicode_escape(std::string& out) {
        if (at_ + 4 > text_.size()) return false;
        const std::string_view digits = text_.substr(at_, 4);
        // from_chars stops quietly at the first character that is no digit, so 12G4 would give
        // 0x12. Checking all four beforehand rules that out.
        if (!std::ranges::all_of(digits, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; })) {
            return false;
        }
        unsigned code = 0;
        std::from_chars(digits.data(), digits.data() + 4, code, 16);
        // Halves of surrogate pairs are no characters of their own. Failing here makes the whole
        // fast read fail, and the general reader starts again from the beginning of the text.
        if (code >= 0xD800 && code <= 0xDFFF) return false;
        at_ += 4;
        append_utf8(out, code);
        return true;
    }
    static void append_utf8(std::string& out, unsigned code) {
        // One byte below 0x80, two below 0x800, otherwise three; four hex digits never need a
        // fourth byte. 0xE9 gives C3 A9, and 0x20AC gives E2 82 AC.
        if (code < 0x80) return out.push_back(static_cast<char>(code));
        if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        }
        out += static_cast<char>(0x80 | (code & 0x3F));
    }

    std::optional<Examples> examples() {
        if (!symbol('[')) return std::nullopt;
        Examples examples;
        if (symbol(']')) return examples;
        do {
            if (!symbol('[')) return std::nullopt;
            std::optional<std::string> spanish = string();
            if (!spanish || !symbol(',')) return std::nullopt;
            std::optional<std::string> english = string();
            // The count is tested before the example is added, so a list already at the limit
            // fails on the next one.
            if (!english || !symbol(']') || examples.size() == own_card_examples) return std::nullopt;
            examples.emplace_back(std::move(*spanish), std::move(*english));
        } while (symbol(','));
        if (!symbol(']')) return std::nullopt;
        return examples;
    }

    // The six fields in any order, each once.
    std::optional<Expression> entry() {
        if (!symbol('{')) return std::nullopt;
        Expression card;
        std::array<bool, expression_keys.size()> seen{};
        do {
            const std::optional<std::string> key = string();
            // A key that could not be read is treated like an unknown one: both end the fast read.
            const auto field = key ? std::ranges::find(expression_keys, *key) : expression_keys.end();
            if (field == expression_keys.end() || !symbol(':')) return std::nullopt;
            const auto index = static_cast<std::size_t>(field - expression_keys.begin());
            // exchange marks the field as seen and returns the earlier mark, so a second
            // occurrence fails before its value is read.
            if (std::exchange(seen[index], true) || !field_value(index, card)) return std::nullopt;
        } while (symbol(','));
        // All marks must be set, so an entry that lacks a field fails even when its JSON is well
        // formed.
        if (!symbol('}') || std::ranges::find(seen, false) != seen.end()) return std::nullopt;
        return card;
    }
    // By the field's place in expression_keys: four texts, the level, the examples.
    bool field_value(std::size_t index, Expression& card) {
        if (index == 5) {
            std::optional<Examples> examples = this->examples();
            if (examples) card.examples = std::move(*examples);
            return examples.has_value();
        }
        std::optional<std::string> text = string();
        if (!text) return false;
        if (index == 3) {
            const std::optional<Level> level = parse_level(*text);
            if (level) card.level = *level;
            return level.has_value();
        }
        // Indexed by the position in expression_keys. The null pointer fills the place of the
        // level, which has returned above; reordering the keys means changing this table and the
        // two index tests with it.
        std::string Expression::*const texts[] = {&Expression::spanish, &Expression::transcription,
                                                  &Expression::english, nullptr, &Expression::category};
        card.*texts[index] = std::move(*text);
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// The file is written in one pass, straight into its text: at 20 000 cards, building each value's text apart
// and indenting it again at every level took longer than the save may.
class LayoutWriter {
public:
    explicit LayoutWriter(std::size_t expected) { out_.reserve(expected); }
    // Moves the text out, so the writer is finished after this call.
    std::string take() { return std::move(out_); }

    // A line break and the indentation of `depth` levels.
    void line(int depth) {
        out_ += '\n';
        out_.append(static_cast<std::size_t>(2 * depth), ' ');
    }
    void string(std::string_view text) { append_json_string(out_, text); }
    void raw(std::string_view text) { out_ += text; }
    // A member's key; the value follows.
    void key(std::string_view name, int depth, bool first) {
        // The comma belongs to the member before, so only the first member of an object may pass
        // true for first.
        if (!first) out_ += ',';
        line(depth);
        string(name);
        out_ += ": ";
    }
    // JSON text in the two-space layout, moved `depth` levels right after each of its line breaks (a raw line break
    // is never inside a JSON string).
    void nested(std::string_view json, int depth) {
        for (std::size_t at = 0; at < json.size();) {
            const std::size_t end = std::min(json.find('\n', at), json.size());
            out_.append(json, at, end - at);
            // The indentation already in the text is turned back into levels and added to depth.
            // At depth 2, a line that began with two spaces comes out at level 3, with six spaces.
            if (end < json.size()) line(depth + static_cast<int>(indent_of(json, end + 1)) / 2);
            // Skips the line break and the old indentation, since line has written both anew.
            // After the last piece it equals the size and ends the loop.
            at = end < json.size() ? end + 1 + indent_of(json, end + 1) : end;
        }
    }

private:
    static std::size_t indent_of(std::string_view json, std::size_t from) {
        std::size_t spaces = 0;
        while (from + spaces < json.size() && json[from + spaces] == ' ') ++spaces;
        return spaces;
    }
    std::string out_;
};

void write_examples(LayoutWriter& writer, const Expression& card, int depth) {
    // An empty list stays on one line.
    if (card.examples.empty()) return writer.raw("[]");
    writer.raw("[");
    for (std::size_t i = 0; i < card.examples.size(); ++i) {
        if (i > 0) writer.raw(",");
        writer.line(depth + 1);
        writer.raw("[");
        writer.line(depth + 2);
        writer.string(card.examples[i].first);
        writer.raw(",");
        writer.line(depth + 2);
        writer.string(card.examples[i].second);
        writer.line(depth + 1);
        writer.raw("]");
    }
    writer.line(depth);
    writer.raw("]");
}

void write_members(LayoutWriter& writer, const KeptMembers& kept, int depth) {
    for (const auto& [name, json] : kept) {
        // Never the first member: the known fields are written before the kept ones, so a comma is
        // always due.
        writer.key(name, depth, false);
        writer.nested(json, depth);
    }
}

void write_entry(LayoutWriter& writer, const Expression& card, const KeptMembers& kept, int depth) {
    writer.raw("{");
    const std::pair<std::string_view, std::string_view> texts[] = {
        {"spanish", card.spanish}, {"transcription", card.transcription}, {"english", card.english},
        {"level", level_text(card.level)}, {"category", card.category}};
    for (const auto& [name, value] : texts) {
        // Spanish is the first pair in the table, so it alone goes without a comma in front.
        writer.key(name, depth + 1, name == "spanish");
        writer.string(value);
    }
    writer.key("examples", depth + 1, false);
    write_examples(writer, card, depth + 1);
    write_members(writer, kept, depth + 1);
    writer.line(depth);
    writer.raw("}");
}

CardsChange not_saved(SaveProblem problem) {
    return problem == SaveProblem::disk_full ? CardsChange::disk_full : CardsChange::folder_not_writable;
}

}  // namespace

std::optional<std::filesystem::path> own_cards_path(const DataDir& dir) { return data_file(dir, "cards.json"); }

std::optional<OwnCardsFile> parse_own_cards(std::string_view text) {
    // A failed fast read says nothing about damage; only the general path below decides whether
    // the text is refused.
    if (std::optional<std::vector<Expression>> plain = PlainCardsReader(text).cards()) {
        OwnCardsFile file;
        file.cards = std::move(*plain);
        // The common form has no unknown members, so each card gets an empty list and the two
        // vectors stay equally long.
        file.cards_kept.resize(file.cards.size());
        return file;
    }
    std::optional<JsonTree> document = read_json(text);
    if (!document) return std::nullopt;
    const std::optional<JsonValue> entries = entries_of(document->root());
    if (!entries) return std::nullopt;
    OwnCardsFile file;
    std::set<std::string, std::less<>> seen;
    for (const JsonValue entry : entries->children()) {
        std::optional<Expression> card = card_of(entry);
        if (!card) return std::nullopt;
        // The first entry with a Spanish text becomes the card. Later ones are kept as JSON text,
        // outside cards, so position_of finds one card per text.
        if (!seen.insert(card->spanish).second) {
            file.duplicates.push_back(json_text(entry));
            continue;
        }
        file.cards.push_back(std::move(*card));
        file.cards_kept.push_back(members_besides(entry, expression_keys));
    }
    file.kept = members_besides(document->root(), document_keys);
    return file;
}

std::string own_cards_text(const OwnCardsFile& file) {
    // An estimate that only avoids regrowing the text; longer cards still fit.
    LayoutWriter writer(512 * (file.cards.size() + file.duplicates.size()) + 64);
    writer.raw("{");
    writer.key("expressions", 1, true);
    const std::size_t entries = file.cards.size() + file.duplicates.size();
    writer.raw(entries == 0 ? "[]" : "[");
    for (std::size_t i = 0; i < file.cards.size(); ++i) {
        if (i > 0) writer.raw(",");
        writer.line(2);
        // A cards_kept shorter than cards is tolerated: a card without a counterpart is written
        // with its six fields only.
        write_entry(writer, file.cards[i], i < file.cards_kept.size() ? file.cards_kept[i] : KeptMembers{}, 2);
    }
    for (std::size_t i = 0; i < file.duplicates.size(); ++i) {
        // Duplicates follow all the cards, wherever they stood in the file, so the next read meets
        // the card first and chooses the same one again.
        if (i > 0 || !file.cards.empty()) writer.raw(",");
        writer.line(2);
        writer.nested(file.duplicates[i], 2);
    }
    // With no entries the opening call already wrote both brackets.
    if (entries > 0) {
        writer.line(1);
        writer.raw("]");
    }
    write_members(writer, file.kept, 1);
    writer.line(0);
    writer.raw("}");
    return writer.take();
}

bool fits_own_cards(const Expression& card) {
    // The limits match what the readers check: the number of examples, and valid UTF-8 in the
    // texts. The level needs no check, being an enum value whose text comes from level_text.
    if (card.examples.size() > own_card_examples) return false;
    for (const std::string* text : {&card.spanish, &card.transcription, &card.english, &card.category}) {
        if (!is_valid_utf8(*text)) return false;
    }
    return std::all_of(card.examples.begin(), card.examples.end(), [](const auto& example) {
        return is_valid_utf8(example.first) && is_valid_utf8(example.second);
    });
}

std::optional<SaveProblem> save_problem_of(CardsChange change) {
    switch (change) {
        case CardsChange::disk_full: return SaveProblem::disk_full;
        case CardsChange::folder_not_writable: return SaveProblem::folder_not_writable;
        // The other outcomes, such as a duplicate or a successful save, are not failures of the
        // disk or folder.
        default: return std::nullopt;
    }
}

OwnCardsStore::OwnCardsStore(DataDir dir, FileWriter writer, SaveDiagnosis diagnosis)
    : dir_(std::move(dir)), writer_(std::move(writer)), diagnosis_(std::move(diagnosis)) {}

void OwnCardsStore::load() {
    // Clears everything first, so that a load that finds no file or a damaged one leaves no cards
    // from an earlier load.
    file_ = {};
    damaged_ = false;
    backup_pending_ = false;
    const auto path = own_cards_path(dir_);
    if (!path) return;
    const auto text = read_whole_file(*path);
    if (text) {
        if (auto file = parse_own_cards(*text)) {
            file_ = std::move(*file);
            return;
        }
    }
    std::error_code ec;
    // A missing file is an ordinary start with no cards. Damage means that the bytes were read but
    // not understood, or that the path exists and could not be read.
    damaged_ = text || std::filesystem::exists(*path, ec);
    // Kept at once, so the learner can be told from the start; bytes that cannot be read cannot be kept.
    backup_pending_ = damaged_ && !(text && writer_(backup_path(*path), *text));
}

CardsNotice OwnCardsStore::notice() const {
    if (!damaged_) return CardsNotice::none;
    return backup_pending_ ? CardsNotice::damaged_not_copied : CardsNotice::damaged;
}

std::optional<std::size_t> OwnCardsStore::position_of(const std::string& spanish) const {
    // Searches from the start and compares exactly. The index found holds only until the list
    // changes.
    const auto found = std::find_if(file_.cards.begin(), file_.cards.end(),
                                    [&](const Expression& card) { return card.spanish == spanish; });
    if (found == file_.cards.end()) return std::nullopt;
    return static_cast<std::size_t>(found - file_.cards.begin());
}

CardsChange OwnCardsStore::add(Expression card) {
    std::vector<Expression> cards;
    cards.push_back(std::move(card));
    return add_all(std::move(cards));
}

// Each change is made in place and undone when the file cannot be written: copying 20 000 cards for each save
// would cost more than the save may.
CardsChange OwnCardsStore::add_all(std::vector<Expression> cards) {
    // Holds views into both lists, so it catches a clash with the stored cards as well as one
    // inside the batch. It must not be used after the insertion below, which moves the strings.
    std::unordered_set<std::string_view> taken;
    taken.reserve(file_.cards.size() + cards.size());
    for (const Expression& card : file_.cards) taken.insert(card.spanish);
    // The whole batch is checked before anything is added: one unfit or repeated card refuses all
    // of them and leaves list and file untouched.
    for (const Expression& card : cards) {
        if (!fits_own_cards(card)) return CardsChange::does_not_fit;
        if (!taken.insert(card.spanish).second) return CardsChange::duplicate;
    }
    const std::size_t before = file_.cards.size();
    file_.cards.insert(file_.cards.end(), std::make_move_iterator(cards.begin()), std::make_move_iterator(cards.end()));
    file_.cards_kept.resize(file_.cards.size());
    const CardsChange change = save();
    if (change != CardsChange::saved) {
        // The new cards are at the end, so cutting both vectors back to the old length undoes the
        // change exactly.
        file_.cards.resize(before);
        file_.cards_kept.resize(before);
    }
    return change;
}

CardsChange OwnCardsStore::replace(const std::string& old_spanish, Expression card) {
    const std::optional<std::size_t> at = position_of(old_spanish);
    if (!at) return CardsChange::no_such_card;
    if (!fits_own_cards(card)) return CardsChange::does_not_fit;
    // The search runs only when the Spanish text changes; otherwise the card would be found as a
    // duplicate of itself.
    if (card.spanish != old_spanish && position_of(card.spanish)) return CardsChange::duplicate;
    // After the swap card holds the old version, so a second swap restores it. cards_kept is left
    // alone, so unknown members stay with the entry through an edit.
    std::swap(file_.cards[*at], card);
    const CardsChange change = save();
    if (change != CardsChange::saved) std::swap(file_.cards[*at], card);
    return change;
}

CardsChange OwnCardsStore::remove(const std::string& spanish) {
    const std::optional<std::size_t> at = position_of(spanish);
    if (!at) return CardsChange::no_such_card;
    const auto offset = static_cast<std::ptrdiff_t>(*at);
    // Card and kept members are moved out before the erasure, so that a failed save can put both
    // back at the same index and the order survives.
    Expression card = std::move(file_.cards[*at]);
    KeptMembers kept = std::move(file_.cards_kept[*at]);
    file_.cards.erase(file_.cards.begin() + offset);
    file_.cards_kept.erase(file_.cards_kept.begin() + offset);
    const CardsChange change = save();
    if (change != CardsChange::saved) {
        file_.cards.insert(file_.cards.begin() + offset, std::move(card));
        file_.cards_kept.insert(file_.cards_kept.begin() + offset, std::move(kept));
    }
    return change;
}

// The copy of a damaged file, when it could not be made as the file was read, is made before the file is
// replaced, or nothing is.
bool OwnCardsStore::keep_damaged_copy(const std::filesystem::path& path) {
    if (!backup_pending_) return true;
    // The bytes about to be replaced, read again now; ones that cannot be read cannot be kept.
    if (const auto old = read_whole_file(path); old && !writer_(backup_path(path), *old)) return false;
    backup_pending_ = false;
    return true;
}

CardsChange OwnCardsStore::save() {
    const auto path = own_cards_path(dir_);
    if (!path) return CardsChange::folder_not_writable;
    // The text is built before anything is written, because its size also serves the diagnosis. A
    // failed backup and a failed document write are diagnosed alike.
    const std::string text = own_cards_text(file_);
    if (!keep_damaged_copy(*path) || !writer_(*path, text)) {
        return not_saved(diagnosis_(path->parent_path(), text.size()));
    }
    // The damaged file has been replaced, so notice reports nothing from here on.
    damaged_ = false;
    return CardsChange::saved;
}

}  // namespace tavorin
