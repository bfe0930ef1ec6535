#pragma once
// Writers that fail the way a save can: at once, or when the disk fills up half-way through the write; and what a
// store asks when they do.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "core/files.h"
#include "core/notes.h"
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

// The same for appending to a file: nothing added, or the disk full half-way through the added text.
inline std::array<FailingWriter, 2> failing_appenders() {
    return {{
        {"the append fails outright", [](const std::filesystem::path&, std::string_view) { return false; }},
        {"the disk fills up half-way through the line",
         [](const std::filesystem::path& path, std::string_view text) {
             std::error_code ec;
             const std::uintmax_t size = std::filesystem::file_size(path, ec);
             FileSizeLimit limit((ec ? 0 : size) + text.size() / 2);
             return append_to_file(path, text);
         }},
    }};
}

// Why a store was told a save failed: the folder and size it was asked about.
struct SeenDiagnosis {
    explicit SeenDiagnosis(SaveProblem problem) : answer(problem) {}

    SaveProblem answer;
    std::optional<std::filesystem::path> folder;
    std::size_t bytes = 0;

    SaveDiagnosis diagnosis() {
        return [this](const std::filesystem::path& folder_asked, std::size_t bytes_asked) {
            folder = folder_asked;
            bytes = bytes_asked;
            return answer;
        };
    }
};

}  // namespace tavorin::testing
