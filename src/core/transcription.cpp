#include "core/transcription.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/text.h"

namespace tavorin {
namespace {

constexpr std::size_t none = static_cast<std::size_t>(-1);

// ---- Letters -------------------------------------------------------------------------------------------

constexpr std::u32string_view spanish_letters = U"abcdefghijklmnopqrstuvwxyzáéíóúüñ";
constexpr std::u32string_view guessed_letters = U"kw";  // Spanish writes them only in loanwords
constexpr std::u32string_view vowel_letters = U"aeiouáéíóúü";

bool is_vowel_letter(char32_t c) { return c != 0 && vowel_letters.find(c) != std::u32string_view::npos; }
bool is_front_vowel(char32_t c) {
    return c != 0 && std::u32string_view(U"eiéí").find(c) != std::u32string_view::npos;
}

utf8proc_category_t category(char32_t c) { return utf8proc_category(static_cast<utf8proc_int32_t>(c)); }

bool is_letter(char32_t c) {
    const utf8proc_category_t k = category(c);
    return k >= UTF8PROC_CATEGORY_LU && k <= UTF8PROC_CATEGORY_LO;
}

bool is_mark(char32_t c) {
    const utf8proc_category_t k = category(c);
    return k >= UTF8PROC_CATEGORY_MN && k <= UTF8PROC_CATEGORY_ME;
}

bool is_space(char32_t c) {
    const utf8proc_category_t k = category(c);
    return c == U'\t' || c == U'\n' || c == U'\r' || (k >= UTF8PROC_CATEGORY_ZS && k <= UTF8PROC_CATEGORY_ZP);
}

bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// A letter as Spanish spelling knows it; any other loses its marks (à → a) or stays, and is a guess.
char32_t spanish_letter(char32_t c, bool& needs_check) {
    if (spanish_letters.find(c) != std::u32string_view::npos) {
        needs_check = needs_check || guessed_letters.find(c) != std::u32string_view::npos;
        return c;
    }
    needs_check = true;
    std::array<utf8proc_int32_t, 4> parts{};
    int boundclass = 0;
    const utf8proc_ssize_t length =
        utf8proc_decompose_char(static_cast<utf8proc_int32_t>(c), parts.data(),
                                static_cast<utf8proc_ssize_t>(parts.size()), UTF8PROC_DECOMPOSE, &boundclass);
    const auto base = static_cast<char32_t>(parts[0]);
    if (length >= 1 && length <= 4 && base >= U'a' && base <= U'z') return base;
    return c;
}

// NFC and lower case, so that a typed "A" + combining acute is the same letter as "á".
std::u32string folded_code_points(std::string_view spanish) {
    const std::string valid = is_valid_utf8(spanish) ? std::string(spanish) : replace_invalid_utf8(spanish);
    const std::string lower = lower_case(valid);
    utf8proc_uint8_t* composed = nullptr;
    const utf8proc_ssize_t length = utf8proc_map(
        reinterpret_cast<const utf8proc_uint8_t*>(lower.data()), static_cast<utf8proc_ssize_t>(lower.size()),
        &composed, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    std::u32string out;
    for (utf8proc_ssize_t at = 0; length > 0 && at < length;) {
        utf8proc_int32_t c = 0;
        const utf8proc_ssize_t step = utf8proc_iterate(composed + at, length - at, &c);
        if (step <= 0) break;
        out.push_back(static_cast<char32_t>(c));
        at += step;
    }
    std::free(composed);
    return out;
}

// ---- Numbers -------------------------------------------------------------------------------------------

constexpr std::array<std::u32string_view, 30> small_numbers{
    U"cero",         U"uno",         U"dos",        U"tres",        U"cuatro",     U"cinco",
    U"seis",         U"siete",       U"ocho",       U"nueve",       U"diez",       U"once",
    U"doce",         U"trece",       U"catorce",    U"quince",      U"dieciséis",  U"diecisiete",
    U"dieciocho",    U"diecinueve",  U"veinte",     U"veintiuno",   U"veintidós",  U"veintitrés",
    U"veinticuatro", U"veinticinco", U"veintiséis", U"veintisiete", U"veintiocho", U"veintinueve"};
constexpr std::array<std::u32string_view, 10> tens{
    U"", U"", U"", U"treinta", U"cuarenta", U"cincuenta", U"sesenta", U"setenta", U"ochenta", U"noventa"};
constexpr std::array<std::u32string_view, 10> hundreds{
    U"",           U"ciento",      U"doscientos",  U"trescientos", U"cuatrocientos",
    U"quinientos", U"seiscientos", U"setecientos", U"ochocientos", U"novecientos"};

std::u32string below_thousand(unsigned n) {
    if (n == 100) return U"cien";
    std::u32string out(hundreds[n / 100]);
    n %= 100;
    if (n == 0 && !out.empty()) return out;
    if (!out.empty()) out += U' ';
    if (n < 30) return out.append(small_numbers[n]);
    out.append(tens[n / 10]);
    if (n % 10 != 0) out.append(U" y ").append(small_numbers[n % 10]);
    return out;
}

// "uno" before mil and millones: veintiún mil, treinta y un mil.
std::u32string before_a_large_unit(std::u32string words) {
    if (words.ends_with(U"veintiuno")) return words.substr(0, words.size() - 3) + U"ún";
    if (words.ends_with(U"uno")) words.pop_back();
    return words;
}

void append_group(std::u32string& out, unsigned count, std::u32string_view one, std::u32string_view many) {
    if (count == 0) return;
    if (!out.empty()) out += U' ';
    if (count == 1) {
        out.append(one);
        return;
    }
    out.append(before_a_large_unit(below_thousand(count))).append(U" ").append(many);
}

// Below a thousand million as a number; longer runs and ones with a leading zero digit by digit.
std::u32string number_words(std::u32string_view digits) {
    std::u32string out;
    if (digits.size() > 9 || (digits.size() > 1 && digits[0] == U'0')) {
        for (const char32_t d : digits) out.append(out.empty() ? U"" : U" ").append(small_numbers[d - U'0']);
        return out;
    }
    unsigned n = 0;
    for (const char32_t d : digits) n = n * 10 + static_cast<unsigned>(d - U'0');
    append_group(out, n / 1'000'000, U"un millón", U"millones");
    append_group(out, n / 1000 % 1000, U"mil", U"mil");
    if (n % 1000 != 0 || out.empty()) out.append(out.empty() ? U"" : U" ").append(below_thousand(n % 1000));
    return out;
}

// ---- Words of a phrase ---------------------------------------------------------------------------------

struct Word {
    std::u32string letters;
    bool ends_clause = false;  // punctuation or the end of the text follows
};

class WordReader {
public:
    explicit WordReader(bool& needs_check) : needs_check_(needs_check) {}

    std::vector<Word> read(std::u32string_view text) {
        for (std::size_t at = 0; at < text.size();) {
            if (is_digit(text[at])) {
                at = read_number(text, at);
                continue;
            }
            read_one(text[at]);
            ++at;
        }
        end_clause();
        return std::move(words_);
    }

private:
    void read_one(char32_t c) {
        if (is_letter(c)) {
            current_ += spanish_letter(c, needs_check_);
        } else if (is_space(c)) {
            end_word();
        } else if (!is_mark(c)) {
            end_clause();
        }
    }

    std::size_t read_number(std::u32string_view text, std::size_t at) {
        end_word();
        needs_check_ = true;
        std::size_t end = at;
        while (end < text.size() && is_digit(text[end])) ++end;
        for (const char32_t c : number_words(text.substr(at, end - at))) read_one(c);
        end_word();
        return end;
    }

    void end_word() {
        if (!current_.empty()) words_.push_back({std::move(current_)});
        current_.clear();
    }

    void end_clause() {
        end_word();
        if (!words_.empty()) words_.back().ends_clause = true;
    }

    bool& needs_check_;
    std::u32string current_;
    std::vector<Word> words_;
};

// ---- Sounds of a word ----------------------------------------------------------------------------------

enum class Kind : std::uint8_t { consonant, nucleus, rising_glide, falling_glide };

struct Sound {
    std::string text;  // as the transcription writes it
    Kind kind = Kind::consonant;
    char32_t letter = 0;  // the letter it comes from, accent-less
    bool weak = false;    // i, u or a vowel y without a written accent
    bool accent = false;
};

using Sounds = std::vector<Sound>;

struct Cursor {
    std::u32string_view word;
    std::size_t at = 0;
    char32_t ahead(std::size_t n) const { return at + n < word.size() ? word[at + n] : 0; }
    char32_t behind() const { return at > 0 ? word[at - 1] : 0; }
};

std::size_t add(Sounds& out, std::string_view text, char32_t letter, std::size_t letters_read) {
    out.push_back({std::string(text), Kind::consonant, letter});
    return letters_read;
}

std::size_t read_c(const Cursor& c, Sounds& out) {
    if (c.ahead(1) == U'h') return add(out, "tsh", U'c', 2);
    return add(out, is_front_vowel(c.ahead(1)) ? "th" : "k", U'c', 1);
}

std::size_t read_d(const Cursor& c, Sounds& out) {
    return add(out, is_vowel_letter(c.behind()) ? "th" : "d", U'd', 1);
}

std::size_t read_g(const Cursor& c, Sounds& out) {
    if (c.ahead(1) == U'u' && is_front_vowel(c.ahead(2))) return add(out, "g", U'g', 2);  // gue, gui
    return add(out, is_front_vowel(c.ahead(1)) ? "x" : "g", U'g', 1);
}

std::size_t read_h(const Cursor& c, Sounds& out) {
    if (c.at == 0 && c.ahead(1) == U'i' && c.ahead(2) == U'e') return add(out, "y", U'y', 2);  // hielo
    return 1;
}

std::size_t read_l(const Cursor& c, Sounds& out) {
    return c.ahead(1) == U'l' ? add(out, "y", U'y', 2) : add(out, "l", U'l', 1);
}

std::size_t read_q(const Cursor& c, Sounds& out) { return add(out, "k", U'q', c.ahead(1) == U'u' ? 2 : 1); }

std::size_t read_r(const Cursor& c, Sounds& out) {
    if (c.ahead(1) == U'r') return add(out, "rr", U'r', 2);
    const bool trill = c.at == 0 || std::u32string_view(U"nls").find(c.behind()) != std::u32string_view::npos;
    return add(out, trill ? "rr" : "r", U'r', 1);
}

std::size_t read_x(const Cursor&, Sounds& out) {
    add(out, "k", U'x', 1);
    return add(out, "s", U'x', 1);
}

std::size_t read_y(const Cursor& c, Sounds& out) {
    if (is_vowel_letter(c.ahead(1))) return add(out, "y", U'y', 1);
    out.push_back({"i", Kind::nucleus, U'y', true});
    return 1;
}

using LetterReader = std::size_t (*)(const Cursor&, Sounds&);

struct ContextLetter {
    char32_t letter;
    LetterReader read;
};

constexpr std::array<ContextLetter, 9> context_letters{{{U'c', read_c},
                                                        {U'd', read_d},
                                                        {U'g', read_g},
                                                        {U'h', read_h},
                                                        {U'l', read_l},
                                                        {U'q', read_q},
                                                        {U'r', read_r},
                                                        {U'x', read_x},
                                                        {U'y', read_y}}};

struct PlainLetter {
    char32_t letter;
    std::string_view text;
};

constexpr std::array<PlainLetter, 13> plain_letters{{{U'b', "b"},
                                                     {U'f', "f"},
                                                     {U'j', "x"},
                                                     {U'k', "k"},
                                                     {U'm', "m"},
                                                     {U'n', "n"},
                                                     {U'ñ', "ñ"},
                                                     {U'p', "p"},
                                                     {U's', "s"},
                                                     {U't', "t"},
                                                     {U'v', "b"},
                                                     {U'w', "w"},
                                                     {U'z', "th"}}};

struct VowelLetter {
    char32_t letter;
    char plain;
    bool accent;
};

constexpr std::array<VowelLetter, 11> vowels{{{U'a', 'a', false},
                                              {U'e', 'e', false},
                                              {U'i', 'i', false},
                                              {U'o', 'o', false},
                                              {U'u', 'u', false},
                                              {U'ü', 'u', false},
                                              {U'á', 'a', true},
                                              {U'é', 'e', true},
                                              {U'í', 'i', true},
                                              {U'ó', 'o', true},
                                              {U'ú', 'u', true}}};

template <typename Table>
auto find_letter(const Table& table, char32_t letter) {
    return std::find_if(table.begin(), table.end(), [&](const auto& row) { return row.letter == letter; });
}

std::size_t read_letter(const Cursor& c, Sounds& out) {
    const char32_t letter = c.word[c.at];
    if (const auto vowel = find_letter(vowels, letter); vowel != vowels.end()) {
        const bool weak = !vowel->accent && (vowel->plain == 'i' || vowel->plain == 'u');
        out.push_back({std::string(1, vowel->plain), Kind::nucleus, static_cast<char32_t>(vowel->plain), weak,
                       vowel->accent});
        return 1;
    }
    if (const auto rule = find_letter(context_letters, letter); rule != context_letters.end()) {
        return rule->read(c, out);
    }
    if (const auto plain = find_letter(plain_letters, letter); plain != plain_letters.end()) {
        return add(out, plain->text, letter, 1);
    }
    std::string text;
    text.resize(4);
    const auto length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(letter),
                                             reinterpret_cast<utf8proc_uint8_t*>(text.data()));
    text.resize(static_cast<std::size_t>(std::max<utf8proc_ssize_t>(length, 0)));
    return add(out, text, letter, 1);
}

bool is_vowel(const Sound& s) { return s.kind != Kind::consonant; }

// A weak vowel before another vowel is a glide into it (j, w); after a vowel, a glide out of it, written
// as its letter; otherwise it is a syllable's vowel. A vowel y only ever glides out (muy, hoy).
void find_glides(Sounds& sounds) {
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        Sound& s = sounds[i];
        if (!is_vowel(s) || !s.weak) continue;
        const bool vowel_after =
            i + 1 < sounds.size() && is_vowel(sounds[i + 1]) && sounds[i + 1].letter != U'y';
        if (vowel_after && s.letter != U'y') {
            s.kind = Kind::rising_glide;
            s.text = s.letter == U'i' ? "j" : "w";
        } else if (i > 0 && sounds[i - 1].kind == Kind::nucleus) {
            s.kind = Kind::falling_glide;
        }
    }
}

Sounds sounds_of(std::u32string_view word) {
    Sounds sounds;
    for (Cursor c{word, 0}; c.at < word.size();) c.at += read_letter(c, sounds);
    find_glides(sounds);
    return sounds;
}

// ---- Syllables and stress ------------------------------------------------------------------------------

// Two consonants that begin a syllable together: pr, bl, tr, dr (th from d), cl...; not tl or dl.
bool is_onset_pair(const Sound& first, const Sound& second) {
    if (second.text != "r" && second.text != "l") return false;
    const std::u32string_view before = second.text == "l" ? U"pbvfkcg" : U"pbvfkcgtd";
    return before.find(first.letter) != std::u32string_view::npos;
}

// Where the syllable of a vowel begins: its glide, and the last consonant before it or the last two
// when they can begin a syllable together; the first syllable takes every consonant before it.
std::size_t syllable_start(const Sounds& sounds, std::size_t nucleus) {
    std::size_t start = nucleus;
    while (start > 0 && sounds[start - 1].kind == Kind::rising_glide) --start;
    std::size_t first_consonant = start;
    while (first_consonant > 0 && !is_vowel(sounds[first_consonant - 1])) --first_consonant;
    if (first_consonant == 0) return 0;
    const std::size_t consonants = start - first_consonant;
    if (consonants == 0) return start;
    if (consonants >= 2 && is_onset_pair(sounds[start - 2], sounds[start - 1])) return start - 2;
    return start - 1;
}

std::vector<std::size_t> nuclei_of(const Sounds& sounds) {
    std::vector<std::size_t> nuclei;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        if (sounds[i].kind == Kind::nucleus) nuclei.push_back(i);
    }
    return nuclei;
}

// Which vowel carries the stress: -mente on "men" whatever the adjective's accent, else the written
// accent, else the next to last after a vowel, n or s and the last after any other letter.
std::size_t stressed_nucleus(std::u32string_view word, const Sounds& sounds,
                             const std::vector<std::size_t>& nuclei) {
    const std::size_t count = nuclei.size();
    if (count >= 3 && word.size() > 5 && word.ends_with(U"mente")) return nuclei[count - 2];
    for (const std::size_t n : nuclei) {
        if (sounds[n].accent) return n;
    }
    const bool next_to_last = std::u32string_view(U"aeiouns").find(word.back()) != std::u32string_view::npos;
    return nuclei[next_to_last && count >= 2 ? count - 2 : count - 1];
}

struct WordSound {
    std::string text;
    std::size_t mark_at = none;  // byte offset of the stress mark, none without a vowel
    std::size_t syllables = 0;
};

WordSound word_sound(std::u32string_view word) {
    const Sounds sounds = sounds_of(word);
    const std::vector<std::size_t> nuclei = nuclei_of(sounds);
    const std::size_t start =
        nuclei.empty() ? none : syllable_start(sounds, stressed_nucleus(word, sounds, nuclei));
    WordSound out;
    out.syllables = nuclei.size();
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        if (i == start) out.mark_at = out.text.size();
        out.text += sounds[i].text;
    }
    return out;
}

// ---- Phrase stress -------------------------------------------------------------------------------------

// Words said without stress in a phrase: articles, prepositions, conjunctions, relatives, clitics,
// unstressed possessives and tan. Not como, bajo, sobre: as "I eat", "short", "envelope" they are stressed.
constexpr std::array<std::u32string_view, 50> unstressed_words{
    U"a",     U"al",   U"ante", U"aunque", U"con",    U"contra", U"cuando", U"de",  U"del", U"desde",
    U"donde", U"e",    U"el",   U"en",     U"entre",  U"hacia",  U"hasta",  U"la",  U"las", U"le",
    U"les",   U"lo",   U"los",  U"mas",    U"me",     U"mi",     U"mis",    U"ni",  U"nos", U"o",
    U"os",    U"para", U"pero", U"por",    U"porque", U"pues",   U"que",    U"se",  U"si",  U"sin",
    U"sino",  U"su",   U"sus",  U"tan",    U"te",     U"tras",   U"tu",     U"tus", U"u",   U"y"};
// Stressed all the same when nothing follows them in the clause: "todavía no", "es la una".
constexpr std::array<std::u32string_view, 5> stressed_at_clause_end{U"no", U"un", U"una", U"unos", U"unas"};
constexpr std::array<std::u32string_view, 8> articles{U"el", U"la",  U"los",  U"las",
                                                      U"un", U"una", U"unos", U"unas"};

template <std::size_t N>
bool is_one_of(const std::array<std::u32string_view, N>& table, std::u32string_view word) {
    return std::find(table.begin(), table.end(), word) != table.end();
}

bool is_stressed(const Word& word) {
    if (is_one_of(stressed_at_clause_end, word.letters)) return word.ends_clause;
    return !is_one_of(unstressed_words, word.letters);
}

// A card of one one-syllable word, alone or after its article, carries no mark: "sí", "el pan".
bool is_lone_short_word(const std::vector<Word>& words, const std::vector<WordSound>& sounds) {
    if (words.empty() || words.size() > 2) return false;
    if (words.size() == 2 && !is_one_of(articles, words[0].letters)) return false;
    return sounds.back().syllables <= 1;
}

}  // namespace

Transcription transcribe(std::string_view spanish) {
    Transcription result;
    const std::vector<Word> words = WordReader(result.needs_check).read(folded_code_points(spanish));
    std::vector<WordSound> sounds;
    sounds.reserve(words.size());
    for (const Word& word : words) sounds.push_back(word_sound(word.letters));
    const bool marks = !is_lone_short_word(words, sounds);
    for (std::size_t i = 0; i < words.size(); ++i) {
        WordSound& sound = sounds[i];
        if (sound.text.empty()) continue;
        if (marks && sound.mark_at != none && is_stressed(words[i])) sound.text.insert(sound.mark_at, "'");
        if (!result.text.empty()) result.text += ' ';
        result.text += sound.text;
    }
    return result;
}

}  // namespace tavorin
