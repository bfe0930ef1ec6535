#include "core/own_cards.h"

#include <algorithm>
#include <array>
#include <set>
#include <system_error>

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
    KeptMembers kept;
    for (const JsonValue member : object.children()) {
        if (std::find(known.begin(), known.end(), member.key()) == known.end()) {
            kept.emplace_back(member.key(), json_text(member));
        }
    }
    return kept;
}

std::optional<Expression> card_of(JsonValue entry) {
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
    if (!top.is(JsonKind::object) || repeats_a_key(top)) return std::nullopt;
    const auto fields = named_members(top, document_keys);
    if (!fields || !(*fields)[0].is(JsonKind::array)) return std::nullopt;
    return (*fields)[0];
}

// The file is written in one pass, straight into its text: at 20 000 cards, building each value's text apart
// and indenting it again at every level took longer than the save may.
class LayoutWriter {
public:
    explicit LayoutWriter(std::size_t expected) { out_.reserve(expected); }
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
            if (end < json.size()) line(depth + static_cast<int>(indent_of(json, end + 1)) / 2);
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
    std::optional<JsonTree> document = read_json(text);
    if (!document) return std::nullopt;
    const std::optional<JsonValue> entries = entries_of(document->root());
    if (!entries) return std::nullopt;
    OwnCardsFile file;
    std::set<std::string, std::less<>> seen;
    for (const JsonValue entry : entries->children()) {
        std::optional<Expression> card = card_of(entry);
        if (!card) return std::nullopt;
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
    LayoutWriter writer(512 * (file.cards.size() + file.duplicates.size()) + 64);
    writer.raw("{");
    writer.key("expressions", 1, true);
    const std::size_t entries = file.cards.size() + file.duplicates.size();
    writer.raw(entries == 0 ? "[]" : "[");
    for (std::size_t i = 0; i < file.cards.size(); ++i) {
        if (i > 0) writer.raw(",");
        writer.line(2);
        write_entry(writer, file.cards[i], i < file.cards_kept.size() ? file.cards_kept[i] : KeptMembers{}, 2);
    }
    for (std::size_t i = 0; i < file.duplicates.size(); ++i) {
        if (i > 0 || !file.cards.empty()) writer.raw(",");
        writer.line(2);
        writer.nested(file.duplicates[i], 2);
    }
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
        default: return std::nullopt;
    }
}

OwnCardsStore::OwnCardsStore(DataDir dir, FileWriter writer, SaveDiagnosis diagnosis)
    : dir_(std::move(dir)), writer_(std::move(writer)), diagnosis_(std::move(diagnosis)) {}

void OwnCardsStore::load() {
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
    damaged_ = text || std::filesystem::exists(*path, ec);
    // Kept at once, so the learner can be told from the start; bytes that cannot be read cannot be kept.
    backup_pending_ = damaged_ && !(text && writer_(backup_path(*path), *text));
}

CardsNotice OwnCardsStore::notice() const {
    if (!damaged_) return CardsNotice::none;
    return backup_pending_ ? CardsNotice::damaged_not_copied : CardsNotice::damaged;
}

std::optional<std::size_t> OwnCardsStore::position_of(const std::string& spanish) const {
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

CardsChange OwnCardsStore::add_all(std::vector<Expression> cards) {
    std::set<std::string, std::less<>> taken;
    for (const Expression& card : file_.cards) taken.insert(card.spanish);
    for (const Expression& card : cards) {
        if (!fits_own_cards(card)) return CardsChange::does_not_fit;
        if (!taken.insert(card.spanish).second) return CardsChange::duplicate;
    }
    OwnCardsFile next = file_;
    for (Expression& card : cards) next.cards.push_back(std::move(card));
    next.cards_kept.resize(next.cards.size());
    return save(std::move(next));
}

CardsChange OwnCardsStore::replace(const std::string& old_spanish, Expression card) {
    const std::optional<std::size_t> at = position_of(old_spanish);
    if (!at) return CardsChange::no_such_card;
    if (!fits_own_cards(card)) return CardsChange::does_not_fit;
    if (card.spanish != old_spanish && position_of(card.spanish)) return CardsChange::duplicate;
    OwnCardsFile next = file_;
    next.cards[*at] = std::move(card);
    return save(std::move(next));
}

CardsChange OwnCardsStore::remove(const std::string& spanish) {
    const std::optional<std::size_t> at = position_of(spanish);
    if (!at) return CardsChange::no_such_card;
    OwnCardsFile next = file_;
    const auto offset = static_cast<std::ptrdiff_t>(*at);
    next.cards.erase(next.cards.begin() + offset);
    next.cards_kept.erase(next.cards_kept.begin() + offset);
    return save(std::move(next));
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

CardsChange OwnCardsStore::save(OwnCardsFile next) {
    const auto path = own_cards_path(dir_);
    if (!path) return CardsChange::folder_not_writable;
    const std::string text = own_cards_text(next);
    if (!keep_damaged_copy(*path) || !writer_(*path, text)) {
        return not_saved(diagnosis_(path->parent_path(), text.size()));
    }
    file_ = std::move(next);
    damaged_ = false;
    return CardsChange::saved;
}

}  // namespace tavorin
