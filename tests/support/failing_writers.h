#pragma once
// Writers that fail the way a save can: at once, or when the disk fills up half-way through the write.
#include <array>
#include <filesystem>
#include <string_view>

#include "core/files.h"
#include "support/temp_dir.h"

namespace tavorin::testing {

struct FailingWriter {
    const char* name;
    FileWriter writer;
};

inline std::array<FailingWriter, 2> failing_writers() {
    return {{
        {"the writer fails outright", [](const std::filesystem::path&, std::string_view) { return false; }},
        {"the disk fills up half-way through the write",
         [](const std::filesystem::path& path, std::string_view text) {
             FileSizeLimit limit(text.size() / 2);
             return write_file_atomic(path, text);
         }},
    }};
}

}  // namespace tavorin::testing
