/*
 * Turns text and parsed JSON values into JSON text. `json_text` hands the root to `begin`, which
 * writes a scalar completely or pushes a non-empty container on a stack; `write_all` then takes
 * one member at a time from the top container until the stack is empty. The depth of the stack
 * also sets the indentation.
 */
#include "core/json_write.h"

#include <cstdio>
#include <vector>

namespace tavorin {

void append_json_string(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // Without the cast, bytes of UTF-8 letters would be negative where `char` is
                // signed, and would be escaped as control characters.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                    out += escape;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

namespace {

// A container being written: its members still to come.
struct OpenContainer {
    JsonValue::Children::iterator next;
    JsonValue::Children::iterator end;
    bool object = false;
    bool first = true;
};

class TextWriter {
public:
    std::string out;

    // A scalar whole, or the opening of a non-empty container whose members `write_all` then writes.
    void begin(JsonValue value) {
        switch (value.kind()) {
            case JsonKind::null: out += "null"; return;
            case JsonKind::boolean: out += value.boolean() ? "true" : "false"; return;
            case JsonKind::number: out += value.text(); return;
            case JsonKind::string: append_json_string(out, value.text()); return;
            case JsonKind::array:
            case JsonKind::object: break;
        }
        const bool object = value.is(JsonKind::object);
        // Empty containers never reach the stack, so they stay on one line.
        if (value.size() == 0) {
            out += object ? "{}" : "[]";
            return;
        }
        out += object ? '{' : '[';
        const JsonValue::Children members = value.children();
        open_.push_back({members.begin(), members.end(), object});
    }

    // Without recursion, so however deep a document is read it is written back.
    void write_all() {
        while (!open_.empty()) {
            OpenContainer& container = open_.back();
            if (container.next == container.end) {
                const char close = container.object ? '}' : ']';
                // Popped before the line break, so the bracket aligns with the container's own
                // line. `container` dangles from here on, which is why `close` was read first.
                open_.pop_back();
                new_line();
                out += close;
                continue;
            }
            // Advanced before `begin` runs, as that may push to `open_` and invalidate
            // `container`.
            const JsonValue member = *container.next++;
            if (!container.first) out += ',';
            container.first = false;
            new_line();
            if (container.object) {
                append_json_string(out, member.key());
                out += ": ";
            }
            begin(member);
        }
    }

private:
    void new_line() {
        out += '\n';
        // Two spaces per open container: a member of the root gets 2, its children 4.
        out.append(2 * open_.size(), ' ');
    }

    std::vector<OpenContainer> open_;
};

}  // namespace

std::string json_text(JsonValue value) {
    TextWriter writer;
    writer.begin(value);
    writer.write_all();
    return std::move(writer.out);
}

}  // namespace tavorin
