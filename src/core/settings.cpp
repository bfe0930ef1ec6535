#include "core/settings.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/text.h"

namespace tavorin {

namespace {

using Json = nlohmann::json;

enum class Field : std::size_t {
    ui_language,
    show_transcription,
    show_translation,
    active_levels,
    auto_scroll,
    auto_scroll_interval,
    index,
};

// In file order, which is also the order of the array form.
constexpr std::array<std::string_view, 7> field_keys{
    "ui_language", "show_transcription", "show_translation", "active_levels",
    "auto_scroll", "auto_scroll_interval", "index",
};

std::optional<Field> field_of_key(std::string_view key) {
    for (std::size_t i = 0; i < field_keys.size(); ++i) {
        if (field_keys[i] == key) return static_cast<Field>(i);
    }
    return std::nullopt;
}

// Doubles beyond the float range saturate rather than overflow into infinity.
float to_float(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    if (value > largest) return std::numeric_limits<float>::max();
    if (value < -largest) return std::numeric_limits<float>::lowest();
    return static_cast<float>(value);
}

// Streams the document once, checking each value against its field; any breach stops the parse.
class SettingsReader {
public:
    Settings settings;

    bool complete() const { return finished_; }

    bool null() { return scalar_allowed(); }  // null is never a valid field value, but may be skipped
    bool boolean(bool value) {
        switch (begin_value()) {
            case Slot::skip: return true;
            case Slot::field: break;
            default: return false;
        }
        switch (field_) {
            case Field::show_transcription: settings.show_transcription = value; return true;
            case Field::show_translation: settings.show_translation = value; return true;
            case Field::auto_scroll: settings.auto_scroll = value; return true;
            default: return false;
        }
    }
    bool number_integer(Json::number_integer_t value) {
        // Only negative integers arrive here, which the index refuses.
        return number(static_cast<float>(value), std::nullopt);
    }
    bool number_unsigned(Json::number_unsigned_t value) { return number(static_cast<float>(value), value); }
    bool number_float(Json::number_float_t value, const std::string& text) {
        // Rounded once from the decimal text: going through the double can land a float off.
        float single = 0.0f;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), single);
        if (error != std::errc{} || end != text.data() + text.size()) single = to_float(value);
        return number(single, std::nullopt);
    }
    bool string(std::string& value) {
        const Slot slot = begin_value();
        if (slot == Slot::skip) return true;
        if (slot == Slot::level) {
            const auto level = parse_level(value);
            if (!level) return false;
            settings.active_levels.push_back(*level);
            return true;
        }
        if (slot != Slot::field || field_ != Field::ui_language) return false;
        const auto language = parse_ui_language(value);
        if (!language) return false;
        settings.ui_language = *language;
        return true;
    }
    bool binary(Json::binary_t&) { return false; }

    bool start_object(std::size_t) {
        if (depth_ == 0) return open_top(Form::object);
        if (begin_value() != Slot::skip) return false;
        ++skip_depth_;
        return true;
    }
    bool start_array(std::size_t) {
        if (depth_ == 0) return open_top(Form::array);
        switch (begin_value()) {
            case Slot::skip: ++skip_depth_; return true;
            case Slot::field:
                if (field_ != Field::active_levels) return false;
                settings.active_levels.clear();
                in_levels_ = true;
                return true;
            default: return false;
        }
    }
    bool key(std::string& key) {
        if (skip_depth_ > 0) return true;
        const auto field = field_of_key(key);
        if (!field) {
            skip_next_ = true;
            return true;
        }
        if (seen(*field)) return false;
        field_ = *field;
        expecting_field_ = true;
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() {
        if (in_levels_ && skip_depth_ == 0) {
            in_levels_ = false;
            return true;
        }
        return close();
    }
    bool parse_error(std::size_t, const std::string&, const Json::exception&) { return false; }

private:
    enum class Form { object, array };
    enum class Slot { skip, field, level, error };

    bool open_top(Form form) {
        form_ = form;
        depth_ = 1;
        return true;
    }

    bool seen(Field field) const { return (seen_ >> static_cast<std::size_t>(field)) & 1U; }

    // Decides what the next value belongs to and, for a field, marks it as given.
    Slot begin_value() {
        if (skip_depth_ > 0) return Slot::skip;
        if (in_levels_) return Slot::level;
        if (depth_ != 1) return Slot::error;  // the document itself must be an object or an array
        if (form_ == Form::object) {
            if (skip_next_) {
                skip_next_ = false;
                return Slot::skip;
            }
            if (!expecting_field_) return Slot::error;
            expecting_field_ = false;
        } else {
            if (position_ >= field_keys.size()) return Slot::error;
            field_ = static_cast<Field>(position_++);
        }
        seen_ |= 1U << static_cast<std::size_t>(field_);
        return Slot::field;
    }

    bool scalar_allowed() { return begin_value() == Slot::skip; }

    bool number(float value, std::optional<std::uint64_t> whole) {
        switch (begin_value()) {
            case Slot::skip: return true;
            case Slot::field: break;
            default: return false;
        }
        if (field_ == Field::auto_scroll_interval) {
            settings.auto_scroll_interval = value;
            return true;
        }
        if (field_ == Field::index && whole) {
            settings.index = *whole;
            return true;
        }
        return false;
    }

    bool close() {
        if (skip_depth_ > 0) {
            --skip_depth_;
            return true;
        }
        if (depth_ != 1) return false;
        depth_ = 0;
        finished_ = seen_ == (1U << field_keys.size()) - 1;
        return finished_;
    }

    Form form_ = Form::object;
    std::size_t depth_ = 0;
    std::size_t skip_depth_ = 0;
    std::size_t position_ = 0;
    unsigned seen_ = 0;
    Field field_ = Field::ui_language;
    bool expecting_field_ = false;
    bool skip_next_ = false;
    bool in_levels_ = false;
    bool finished_ = false;
};

std::string quoted(std::string_view text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

std::string interval_text(float value) {
    // No form of JSON holds these; the write stays readable.
    if (std::isnan(value)) value = Settings{}.auto_scroll_interval;
    if (std::isinf(value)) value = value > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();

    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text.find('.') == std::string::npos) {
        const auto exponent = text.find('e');
        text.insert(exponent == std::string::npos ? text.size() : exponent, ".0");
    }
    return text;
}

}  // namespace

std::optional<std::filesystem::path> settings_path(const DataDir& dir) {
    if (!dir) return std::nullopt;
    return *dir / "settings.json";
}

std::optional<Settings> parse_settings(std::string_view text) {
    if (!is_valid_utf8(text)) return std::nullopt;
    // The JSON reader would skip a byte-order mark and stop at a NUL byte; neither belongs to the value.
    if (text.starts_with("\xEF\xBB\xBF")) return std::nullopt;
    if (text.find('\0') != std::string_view::npos) return std::nullopt;

    SettingsReader reader;
    const bool parsed = Json::sax_parse(text.begin(), text.end(), &reader, nlohmann::json::input_format_t::json,
                                        /*strict=*/true, /*ignore_comments=*/false);
    if (!parsed || !reader.complete()) return std::nullopt;
    return reader.settings;
}

std::string settings_text(const Settings& settings) {
    std::string out = "{\n";
    out += "  \"ui_language\": " + quoted(ui_language_text(settings.ui_language)) + ",\n";
    out += "  \"show_transcription\": " + std::string(settings.show_transcription ? "true" : "false") + ",\n";
    out += "  \"show_translation\": " + std::string(settings.show_translation ? "true" : "false") + ",\n";
    out += "  \"active_levels\": ";
    if (settings.active_levels.empty()) {
        out += "[]";
    } else {
        out += "[\n";
        for (std::size_t i = 0; i < settings.active_levels.size(); ++i) {
            out += "    " + quoted(level_text(settings.active_levels[i]));
            out += i + 1 < settings.active_levels.size() ? ",\n" : "\n";
        }
        out += "  ]";
    }
    out += ",\n";
    out += "  \"auto_scroll\": " + std::string(settings.auto_scroll ? "true" : "false") + ",\n";
    out += "  \"auto_scroll_interval\": " + interval_text(settings.auto_scroll_interval) + ",\n";
    out += "  \"index\": " + std::to_string(settings.index) + "\n";
    out += "}";
    return out;
}

Settings read_settings(const DataDir& dir) {
    const auto path = settings_path(dir);
    if (!path) return {};
    const auto text = read_whole_file(*path);
    if (!text) return {};
    return parse_settings(*text).value_or(Settings{});
}

bool write_settings(const DataDir& dir, const Settings& settings, const FileWriter& writer) {
    const auto path = settings_path(dir);
    if (!path) return false;
    return writer(*path, settings_text(settings));
}

float normalized_interval(float value) {
    const double clamped = std::fmin(std::fmax(value, min_interval), max_interval);
    const double steps = std::round((clamped - min_interval) / interval_step);
    return static_cast<float>(min_interval + steps * interval_step);
}

}  // namespace tavorin
