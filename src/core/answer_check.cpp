#include "core/answer_check.h"

#include <algorithm>
#include <cstdint>

#include "core/text.h"

namespace tavorin {
namespace {

// One letter with the forms it is compared by.
struct Letter {
    std::string shown;
    std::string folded;  // case folded
    std::string bare;    // case folded, accents stripped
    bool punctuation = false;
};

std::vector<Letter> letters_of(std::string_view text) {
    const std::string collapsed = collapse_white_space(text);
    std::vector<Letter> letters;
    for (const std::string_view cluster : grapheme_clusters(collapsed)) {
        std::string folded = fold_case(cluster);
        std::string bare = strip_accents(folded);
        letters.push_back({std::string(cluster), std::move(folded), std::move(bare), starts_with_punctuation(cluster)});
    }
    return letters;
}

// An accent costs half a wrong letter, and a wrong letter less than a missing one and an extra one together;
// punctuation is cheap to skip and never stands for a letter (skipping both always costs less than `never`).
constexpr std::uint32_t never = 1000;

std::uint32_t skip_cost(const Letter& letter) { return letter.punctuation ? 1 : 2; }

std::uint32_t pair_cost(const Letter& right, const Letter& typed) {
    if (right.punctuation != typed.punctuation) return never;
    if (right.folded == typed.folded) return 0;
    if (right.punctuation || right.bare == typed.bare) return 1;
    return 2;
}

LetterMark pair_mark(const Letter& right, const Letter& typed) {
    if (right.folded == typed.folded) return LetterMark::right;
    if (right.punctuation) return LetterMark::punctuation;
    return right.bare == typed.bare ? LetterMark::accent_only : LetterMark::wrong;
}

LetterMark skip_mark(const Letter& letter, LetterMark letter_mark) {
    return letter.punctuation ? LetterMark::punctuation : letter_mark;
}

void append_skipped(std::span<const Letter> letters, LetterMark mark, bool right_side,
                    std::vector<AlignedLetter>& out) {
    for (const Letter& letter : letters) {
        AlignedLetter column{{}, {}, skip_mark(letter, mark)};
        (right_side ? column.right : column.typed) = letter.shown;
        out.push_back(std::move(column));
    }
}

// The cheapest alignment of every suffix pair, so that walking forward from the start and preferring a pair on
// ties keeps a common start together and puts what is missing or extra after it.
class SuffixCosts {
public:
    SuffixCosts(std::span<const Letter> right, std::span<const Letter> typed)
        : right_(right), typed_(typed), width_(typed.size() + 1), costs_((right.size() + 1) * width_, 0) {
        for (std::size_t i = right.size() + 1; i-- > 0;) {
            for (std::size_t j = typed.size() + 1; j-- > 0;) at(i, j) = best(i, j);
        }
    }

    std::uint32_t cost(std::size_t i, std::size_t j) const { return costs_[i * width_ + j]; }

private:
    std::uint32_t& at(std::size_t i, std::size_t j) { return costs_[i * width_ + j]; }

    std::uint32_t best(std::size_t i, std::size_t j) const {
        if (i == right_.size() && j == typed_.size()) return 0;
        std::uint32_t cost = UINT32_MAX;
        if (i < right_.size()) cost = std::min(cost, this->cost(i + 1, j) + skip_cost(right_[i]));
        if (j < typed_.size()) cost = std::min(cost, this->cost(i, j + 1) + skip_cost(typed_[j]));
        if (i < right_.size() && j < typed_.size()) {
            cost = std::min(cost, this->cost(i + 1, j + 1) + pair_cost(right_[i], typed_[j]));
        }
        return cost;
    }

    std::span<const Letter> right_;
    std::span<const Letter> typed_;
    std::size_t width_;
    std::vector<std::uint32_t> costs_;
};

void walk(const SuffixCosts& costs, std::span<const Letter> right, std::span<const Letter> typed,
          std::vector<AlignedLetter>& out) {
    std::size_t i = 0, j = 0;
    while (i < right.size() || j < typed.size()) {
        const std::uint32_t here = costs.cost(i, j);
        if (i < right.size() && j < typed.size() && here == costs.cost(i + 1, j + 1) + pair_cost(right[i], typed[j])) {
            out.push_back({right[i].shown, typed[j].shown, pair_mark(right[i], typed[j])});
            ++i, ++j;
        } else if (i < right.size() && here == costs.cost(i + 1, j) + skip_cost(right[i])) {
            append_skipped(right.subspan(i++, 1), LetterMark::missing, true, out);
        } else {
            append_skipped(typed.subspan(j++, 1), LetterMark::extra, false, out);
        }
    }
}

// A common start is right whatever follows (pairing it is always cheapest), so only the rest takes the table,
// and of the rest only the first max_aligned_letters of each side.
std::vector<AlignedLetter> align(std::span<const Letter> right, std::span<const Letter> typed) {
    std::vector<AlignedLetter> out;
    std::size_t same = 0;
    while (same < right.size() && same < typed.size() && right[same].folded == typed[same].folded) {
        out.push_back({right[same].shown, typed[same].shown, LetterMark::right});
        ++same;
    }
    right = right.subspan(same);
    typed = typed.subspan(same);
    const auto aligned_right = right.first(std::min(right.size(), max_aligned_letters));
    const auto aligned_typed = typed.first(std::min(typed.size(), max_aligned_letters));
    walk(SuffixCosts(aligned_right, aligned_typed), aligned_right, aligned_typed, out);
    append_skipped(right.subspan(aligned_right.size()), LetterMark::missing, true, out);
    append_skipped(typed.subspan(aligned_typed.size()), LetterMark::extra, false, out);
    return out;
}

void count_marks(AnswerCheck& check) {
    for (const AlignedLetter& letter : check.letters) {
        switch (letter.mark) {
            case LetterMark::right: break;
            case LetterMark::accent_only: ++check.accents_differing; break;
            case LetterMark::punctuation: ++check.punctuation_differing; break;
            default: ++check.letters_differing; break;
        }
    }
}

// A text as the learner may have meant it: case, spaces, accents and punctuation aside.
std::string lenient_key(std::string_view text) { return strip_accents(fold_case(words_only(text))); }

std::string matching_card(std::string_view typed, std::span<const std::string_view> same_meaning) {
    const std::string key = lenient_key(typed);
    if (key.empty()) return {};
    const auto found = std::find_if(same_meaning.begin(), same_meaning.end(),
                                    [&](std::string_view card) { return lenient_key(card) == key; });
    return found == same_meaning.end() ? std::string{} : std::string(*found);
}

void decide(AnswerCheck& check, std::string_view typed, std::span<const std::string_view> same_meaning) {
    if (check.letters_differing == 0) {
        check.verdict = check.accents_differing == 0 ? AnswerVerdict::exact : AnswerVerdict::right_but_for_accents;
        check.suggested = Answer::know_it;
        return;
    }
    check.other_card = matching_card(typed, same_meaning);
    check.verdict = check.other_card.empty() ? AnswerVerdict::differs : AnswerVerdict::other_card;
}

}  // namespace

AnswerCheck check_typed_answer(std::string_view typed, std::string_view right,
                               std::span<const std::string_view> same_meaning) {
    const std::vector<Letter> right_letters = letters_of(right);
    const std::vector<Letter> typed_letters = letters_of(typed);
    AnswerCheck check;
    check.letters = align(right_letters, typed_letters);
    count_marks(check);
    decide(check, typed, same_meaning);
    return check;
}

}  // namespace tavorin
