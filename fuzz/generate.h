#pragma once
// Builds mostly well-formed documents out of fuzz bytes. Raw mutation rarely keeps all of a file's required
// keys intact, so without this nearly every input is rejected and the accept and round-trip checks starve.
// An input whose first byte is 0xFF (never the start of UTF-8 text) is read as choices for these builders.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline constexpr std::uint8_t generated_marker = 0xFF;

class Builder {
public:
    explicit Builder(FuzzedDataProvider& in) : in_(in) {}

    // False once the input runs out, so a short input still gives a plain document.
    bool chance(int percent) { return in_.ConsumeIntegralInRange<int>(0, 99) >= 100 - percent; }

    template <std::size_t N>
    std::string pick(const std::string_view (&options)[N]) {
        return std::string(options[in_.ConsumeIntegralInRange<std::size_t>(0, N - 1)]);
    }
    // Usually one of the valid values, now and then one that the rules refuse.
    template <std::size_t N, std::size_t M>
    std::string choose(const std::string_view (&valid)[N], const std::string_view (&invalid)[M]) {
        return chance(4) ? pick(invalid) : pick(valid);
    }

    // Mostly the usual white space, now and then a byte that is not allowed there.
    std::string space() {
        static constexpr std::string_view usual[] = {"", "", " ", "\n  ", "\t", "\r\n"};
        static constexpr std::string_view wrong[] = {"\xEF\xBB\xBF", "\v", "\f", "\xC2\xA0", std::string_view("\0", 1)};
        return chance(2) ? pick(wrong) : pick(usual);
    }

    // Text from the input, written as a JSON string with a mix of escapes.
    std::string string_value(std::string_view text) {
        std::string out = "\"";
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (byte < 0x20 || chance(3)) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04X", byte);
                out += byte < 0x80 ? escape : std::string(1, c);
            } else {
                out += c;
            }
        }
        return out + "\"";
    }
    std::string any_string() { return string_value(in_.ConsumeRandomLengthString(24)); }

    std::string number() {
        static constexpr std::string_view fixed[] = {"0",
                                                     "-0",
                                                     "7",
                                                     "10",
                                                     "10.0",
                                                     "7.5",
                                                     "5e0",
                                                     "60",
                                                     "1e2",
                                                     "2.5",
                                                     "-1",
                                                     "1E+1",
                                                     "0.1",
                                                     "1e39",
                                                     "1e400",
                                                     "-1e400",
                                                     "1e-50",
                                                     "18446744073709551615",
                                                     "18446744073709551616",
                                                     "3.4028235e38",
                                                     "01",
                                                     "1.",
                                                     ".5"};
        switch (in_.ConsumeIntegralInRange<int>(0, 3)) {
            case 0:
                return std::string(pick(fixed));
            case 1:
                return std::to_string(in_.ConsumeIntegral<std::uint64_t>());
            case 2:
                return std::to_string(in_.ConsumeIntegral<std::int32_t>());
            default: {
                char text[64];
                std::snprintf(text, sizeof text, "%.*g", in_.ConsumeIntegralInRange<int>(1, 17),
                              static_cast<double>(in_.ConsumeFloatingPoint<float>()));
                return text;
            }
        }
    }

    // Any value at all, for keys the reader skips.
    std::string any_value(int depth = 0) {
        switch (in_.ConsumeIntegralInRange<int>(0, depth > 2 ? 4 : 6)) {
            case 0:
                return "null";
            case 1:
                return chance(50) ? "true" : "false";
            case 2:
                return number();
            case 3:
            case 4:
                return any_string();
            case 5: {
                std::string out = "[";
                for (int n = in_.ConsumeIntegralInRange<int>(0, 3); n > 0; --n) {
                    out += any_value(depth + 1);
                    if (n > 1) out += ",";
                }
                return out + "]";
            }
            default: {
                std::string out = "{";
                for (int n = in_.ConsumeIntegralInRange<int>(0, 3); n > 0; --n) {
                    out += any_string() + ":" + any_value(depth + 1);
                    if (n > 1) out += ",";
                }
                return out + "}";
            }
        }
    }

    // Members, in an order the input chooses, with now and then one left out, given twice, or an extra one.
    std::string object(std::vector<std::string> members) {
        if (!members.empty() && chance(5)) members.erase(members.begin() + pick_index(members.size()));
        if (!members.empty() && chance(5)) members.push_back(members[pick_index(members.size())]);
        if (chance(20)) members.push_back(any_string() + ":" + space() + any_value());
        for (std::size_t i = members.size(); i > 1; --i) std::swap(members[i - 1], members[pick_index(i)]);
        return list('{', members, '}');
    }
    std::string array(const std::vector<std::string>& items) { return list('[', items, ']'); }

    // A final touch: occasionally cut the text short or add a stray byte after it.
    std::string finish(std::string text) {
        if (chance(3) && !text.empty()) text.resize(pick_index(text.size()));
        if (chance(3)) text += static_cast<char>(in_.ConsumeIntegral<std::uint8_t>());
        return text;
    }

    std::size_t pick_index(std::size_t size) { return in_.ConsumeIntegralInRange<std::size_t>(0, size - 1); }

private:
    std::string list(char open, const std::vector<std::string>& items, char close) {
        std::string out(1, open);
        out += space();
        for (std::size_t i = 0; i < items.size(); ++i) {
            out += items[i];
            out += space();
            if (i + 1 < items.size()) out += "," + space();
        }
        return out + close;
    }

    FuzzedDataProvider& in_;
};

// A member "key": value with the input's choice of spacing.
// The text a run reads: the raw bytes, or, after the marker byte, a document built from them.
template <typename Generate>
std::string_view input_text(const std::uint8_t* data, std::size_t size, std::string& built, Generate generate) {
    if (size > 0 && data[0] == generated_marker) {
        FuzzedDataProvider in(data + 1, size - 1);
        built = generate(in);
        return built;
    }
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

inline std::string member(Builder& b, std::string_view key, const std::string& value) {
    return "\"" + std::string(key) + "\"" + b.space() + ":" + b.space() + value;
}

}  // namespace fuzz
