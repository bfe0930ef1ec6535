#pragma once
// The form in which the learner makes or edits a card of their own: what is typed, and the rules of its fields.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/data.h"
#include "core/notes.h"
#include "core/text.h"

namespace tavorin {

inline constexpr std::size_t card_form_examples = 3;
// The category of the learner's first card, and of a card whose category is left empty.
inline constexpr std::string_view own_cards_category = "Mis tarjetas";

// The one-line fields, in the order Tab goes through them (the level's choice sits between transcription and
// category).
enum class CardField : std::uint8_t {
    spanish,
    english,
    transcription,
    category,
    example_spanish_1,
    example_english_1,
    example_spanish_2,
    example_english_2,
    example_spanish_3,
    example_english_3,
    count,
};
inline constexpr std::size_t card_field_count = static_cast<std::size_t>(CardField::count);

struct CardDraft {
    std::array<std::string, card_field_count> fields;
    Level level = Level::A1;
    bool operator==(const CardDraft&) const = default;
};

// Why the form did not save: a side left empty, an example with one side only (its number in `example`), a
// Spanish text that is a card already, or the file that could not be written.
struct CardFormProblem {
    enum class Kind : std::uint8_t { spanish_empty, english_empty, example_half, already_exists, not_saved };
    Kind kind;
    std::size_t example = 0;
    SaveProblem save_problem = SaveProblem::folder_not_writable;
    bool operator==(const CardFormProblem&) const = default;
};

class CardForm {
public:
    bool is_open() const { return open_; }
    // A new card, with the level and category of the last one made; or a card of the learner's to edit.
    void open_new(Level level, std::string category);
    void open_to_edit(const Expression& card);
    void close();

    const std::string& field(CardField which) const { return draft_.fields[index(which)]; }
    Level level() const { return draft_.level; }
    // The transcription follows the Spanish as it is typed, until the learner writes it by hand; emptied by hand,
    // it follows again.
    void set_field(CardField which, std::string text);
    void set_level(Level level) { draft_.level = level; }
    // The transcription written from the Spanish holds letters Spanish spelling does not use: a guess to check.
    bool transcription_needs_check() const { return needs_check_; }

    // Something was typed since the form opened: closing it asks first.
    bool typed() const { return draft_ != opened_; }
    // The Spanish text of the card being edited; none for a new card.
    const std::optional<std::string>& editing() const { return editing_; }

    // The card the form holds, its texts trimmed and its empty examples left out; or why it is not one yet.
    // `exists` tells whether a Spanish text is another card already.
    // The Spanish is looked at first: an empty one, then one that is a card already, then the rest.
    template <typename Exists>
    std::optional<Expression> card(Exists exists) {
        using Kind = CardFormProblem::Kind;
        problem_.reset();
        if (trim_white_space(field(CardField::spanish)).empty()) problem_ = CardFormProblem{Kind::spanish_empty};
        if (!problem_ && is_taken(exists)) problem_ = CardFormProblem{Kind::already_exists};
        if (!problem_) problem_ = problem_besides_the_spanish();
        if (problem_) return std::nullopt;
        return draft_card();
    }
    const std::optional<CardFormProblem>& problem() const { return problem_; }
    void save_failed(SaveProblem problem) { problem_ = CardFormProblem{CardFormProblem::Kind::not_saved, 0, problem}; }

    // Escape or Cancel with something typed asks whether to discard it.
    bool asks_to_discard() const { return asks_to_discard_; }
    void ask_to_discard(bool asks) { asks_to_discard_ = asks; }

    // The Spanish field is to take the keyboard: asked for in each frame from the form's first until it has it.
    bool wants_focus() const { return wants_focus_; }
    void focus_taken() { wants_focus_ = false; }

private:
    static std::size_t index(CardField which) { return static_cast<std::size_t>(which); }
    void open_with(CardDraft draft, std::optional<std::string> editing);
    std::optional<CardFormProblem> problem_besides_the_spanish() const;
    Expression draft_card() const;
    template <typename Exists>
    bool is_taken(Exists exists) const {
        const Expression made = draft_card();
        return made.spanish != editing_ && exists(made.spanish);
    }

    bool open_ = false;
    CardDraft draft_;
    CardDraft opened_;
    std::optional<std::string> editing_;
    bool transcription_by_hand_ = false;
    bool needs_check_ = false;
    std::optional<CardFormProblem> problem_;
    bool asks_to_discard_ = false;
    bool wants_focus_ = false;
};

}  // namespace tavorin
