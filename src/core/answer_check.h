#pragma once
// A typed Spanish answer held against the card's, letter by letter as the learner sees letters (grapheme
// clusters), so that English -> Spanish practice can show each slip under the right answer and suggest an answer.
// Case is ignored and white space collapsed: runs are one space, none at either end.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/practice.h"

namespace tavorin {

enum class LetterMark : std::uint8_t {
    right,        // the same letter, case aside
    accent_only,  // the same letter but for its accent, tilde or diaeresis: e/é, n/ñ, u/ü
    wrong,        // another letter in its place
    missing,      // in the right answer, not typed
    extra,        // typed, not in the right answer
    punctuation,  // punctuation (¿ ¡ , . ! ? …) missing, extra or another mark: never aligned with a letter
};

// One column of the alignment: a letter of the right answer over one of the typed answer, each as written; an
// empty side is none. A space is a letter here (one for each run of white space).
struct AlignedLetter {
    std::string right;
    std::string typed;
    LetterMark mark = LetterMark::right;
};

enum class AnswerVerdict : std::uint8_t {
    exact,                  // every letter right; punctuation aside (its columns are counted apart)
    right_but_for_accents,  // no letter wrong, missing or extra, one or more accent_only
    other_card,             // not this card's Spanish but that of another card of the same meaning
    differs,                // letters_differing letters are wrong, missing or extra
};

struct AnswerCheck {
    std::vector<AlignedLetter> letters;
    AnswerVerdict verdict = AnswerVerdict::differs;
    std::size_t letters_differing = 0;      // columns marked wrong, missing or extra
    std::size_t accents_differing = 0;      // columns marked accent_only
    std::size_t punctuation_differing = 0;  // columns marked punctuation
    // With other_card: that card's Spanish as given, for "That is 'Hola'; this card is '¡Buenas!'".
    std::string other_card;
    // The answer to highlight: know_it for exact and right_but_for_accents (an accent is a slip of spelling the
    // columns show, not a card not recalled); not_yet otherwise, an empty answer included. The learner still
    // chooses.
    Answer suggested = Answer::not_yet;
};

// After the start both answers share, letters of either beyond this many are not aligned but follow as missing
// (right) or extra (typed), so the table stays at most 257 x 257 costs however long the input.
inline constexpr std::size_t max_aligned_letters = 256;

// `same_meaning` holds the Spanish of the cards that share the right answer's meaning (same_meaning of
// core/recall_hints). A typed answer that is none of this card's but, case, spaces, accents and punctuation
// aside, one of theirs gives other_card.
AnswerCheck check_typed_answer(std::string_view typed, std::string_view right,
                               std::span<const std::string_view> same_meaning);

}  // namespace tavorin
