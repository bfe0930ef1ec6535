#pragma once
// Writing JSON text: the one escaping of strings the program's files share, and a value of a read tree written
// back as text (for what a file keeps without knowing it).
#include <string>
#include <string_view>

#include "core/json_tree.h"

namespace tavorin {

// The text as a JSON string: quotation marks, backslash and control characters escaped, all else as it is.
void append_json_string(std::string& out, std::string_view text);

// The value in the two-space layout, starting at indentation 0, with no final line break; numbers as they were
// written, members in document order (repeats included), empty containers as {} and [].
std::string json_text(JsonValue value);

}  // namespace tavorin
