#pragma once
// An independent, strict JSON reader (RFC 8259, UTF-8 only) that keeps every member of an object, repeats
// included, and the exact text of each number. The fuzz targets compare the program's readers against the
// file rules applied to this tree, so a quirk of the program's JSON library (a byte-order mark it skips, a NUL
// byte it takes for the end, a number it cannot hold) shows up as a disagreement instead of being shared.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct Value {
    enum class Kind { null, boolean, number, string, array, object };
    Kind kind = Kind::null;
    bool boolean = false;
    std::string text;               // decoded string, or the number exactly as written
    std::vector<Value> items;       // array elements, or object member values
    std::vector<std::string> keys;  // object member keys, parallel to items, in document order, repeats kept
};

// Deeper documents than this are not judged (the program's reader has no such limit).
inline constexpr std::size_t max_depth = 200;

enum class Verdict { valid, invalid, too_deep };

class JsonModel {
public:
    explicit JsonModel(std::string_view text) : text_(text) {}

    // One value with only space, tab, line feed and carriage return around it.
    Verdict parse(Value& out) {
        skip_space();
        if (!value(out, 0)) return deep_ ? Verdict::too_deep : Verdict::invalid;
        skip_space();
        return at_ == text_.size() ? Verdict::valid : Verdict::invalid;
    }

private:
    bool more() const { return at_ < text_.size(); }
    unsigned char peek() const { return static_cast<unsigned char>(text_[at_]); }

    void skip_space() {
        while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++at_;
    }

    bool literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    bool value(Value& out, std::size_t depth) {
        if (depth > max_depth) {
            deep_ = true;
            return false;
        }
        if (!more()) return false;
        switch (peek()) {
            case '{':
                return object(out, depth);
            case '[':
                return array(out, depth);
            case '"':
                out.kind = Value::Kind::string;
                return string(out.text);
            case 't':
                out.kind = Value::Kind::boolean;
                out.boolean = true;
                return literal("true");
            case 'f':
                out.kind = Value::Kind::boolean;
                out.boolean = false;
                return literal("false");
            case 'n':
                out.kind = Value::Kind::null;
                return literal("null");
            default:
                out.kind = Value::Kind::number;
                return number(out.text);
        }
    }

    bool object(Value& out, std::size_t depth) {
        out.kind = Value::Kind::object;
        ++at_;
        skip_space();
        if (more() && peek() == '}') {
            ++at_;
            return true;
        }
        for (;;) {
            skip_space();
            std::string key;
            if (!more() || peek() != '"' || !string(key)) return false;
            skip_space();
            if (!more() || peek() != ':') return false;
            ++at_;
            skip_space();
            Value member;
            if (!value(member, depth + 1)) return false;
            out.keys.push_back(std::move(key));
            out.items.push_back(std::move(member));
            skip_space();
            if (!more()) return false;
            if (peek() == '}') {
                ++at_;
                return true;
            }
            if (peek() != ',') return false;
            ++at_;
        }
    }

    bool array(Value& out, std::size_t depth) {
        out.kind = Value::Kind::array;
        ++at_;
        skip_space();
        if (more() && peek() == ']') {
            ++at_;
            return true;
        }
        for (;;) {
            skip_space();
            Value item;
            if (!value(item, depth + 1)) return false;
            out.items.push_back(std::move(item));
            skip_space();
            if (!more()) return false;
            if (peek() == ']') {
                ++at_;
                return true;
            }
            if (peek() != ',') return false;
            ++at_;
        }
    }

    bool digits() {
        const std::size_t start = at_;
        while (more() && peek() >= '0' && peek() <= '9') ++at_;
        return at_ > start;
    }

    bool number(std::string& out) {
        const std::size_t start = at_;
        if (more() && peek() == '-') ++at_;
        if (!more()) return false;
        if (peek() == '0') {
            ++at_;
        } else if (!digits()) {
            return false;
        }
        if (more() && peek() == '.') {
            ++at_;
            if (!digits()) return false;
        }
        if (more() && (peek() == 'e' || peek() == 'E')) {
            ++at_;
            if (more() && (peek() == '+' || peek() == '-')) ++at_;
            if (!digits()) return false;
        }
        out = std::string(text_.substr(start, at_ - start));
        return true;
    }

    static void append_utf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool hex4(std::uint32_t& out) {
        if (text_.size() - at_ < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const unsigned char c = peek();
            ++at_;
            out <<= 4;
            if (c >= '0' && c <= '9') {
                out |= c - '0';
            } else if (c >= 'a' && c <= 'f') {
                out |= c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                out |= c - 'A' + 10;
            } else {
                return false;
            }
        }
        return true;
    }

    // One well-formed UTF-8 sequence (no overlongs, no surrogates, at most U+10FFFF).
    bool utf8_sequence(std::string& out) {
        const unsigned char lead = peek();
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (text_.size() - at_ < static_cast<std::size_t>(length)) return false;
        for (int i = 1; i < length; ++i) {
            const auto c = static_cast<unsigned char>(text_[at_ + static_cast<std::size_t>(i)]);
            if (i == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) return false;
        }
        out.append(text_.substr(at_, static_cast<std::size_t>(length)));
        at_ += static_cast<std::size_t>(length);
        return true;
    }

    bool string(std::string& out) {
        ++at_;  // the opening quotation mark
        while (more()) {
            const unsigned char c = peek();
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c < 0x20) return false;
            if (c >= 0x80) {
                if (!utf8_sequence(out)) return false;
                continue;
            }
            ++at_;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (!more()) return false;
            const unsigned char e = peek();
            ++at_;
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    std::uint32_t cp = 0;
                    if (!hex4(cp)) return false;
                    // A lone surrogate has no UTF-8 form, so it cannot be text of the file.
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        std::uint32_t low = 0;
                        if (!literal("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    append_utf8(out, cp);
                    break;
                }
                default:
                    return false;
            }
        }
        return false;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    bool deep_ = false;
};

// Whether any object at or below this value repeats a key.
inline bool repeats_a_key(const Value& value) {
    for (std::size_t i = 0; i < value.keys.size(); ++i) {
        for (std::size_t j = i + 1; j < value.keys.size(); ++j) {
            if (value.keys[i] == value.keys[j]) return true;
        }
    }
    for (const Value& item : value.items) {
        if (repeats_a_key(item)) return true;
    }
    return false;
}

// The same value: kinds, texts, keys and items alike, in the same order.
inline bool same_value(const Value& a, const Value& b) {
    if (a.kind != b.kind || a.boolean != b.boolean || a.text != b.text || a.keys != b.keys) return false;
    if (a.items.size() != b.items.size()) return false;
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        if (!same_value(a.items[i], b.items[i])) return false;
    }
    return true;
}

// What a judge makes of a text: the rules accept it, reject it, or do not settle it.
enum class Outcome { accept, reject, unjudged };

// Parses the text with the model: nothing when it is JSON, otherwise what that means for a judge.
inline std::optional<Outcome> parse_model(std::string_view text, Value& top) {
    switch (JsonModel(text).parse(top)) {
        case Verdict::invalid:
            return Outcome::reject;
        case Verdict::too_deep:
            return Outcome::unjudged;
        case Verdict::valid:
            break;
    }
    return std::nullopt;
}

}  // namespace fuzz
