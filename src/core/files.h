#pragma once
// The data directory and whole-file reads and writes.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavorin {

using DataDir = std::optional<std::filesystem::path>;

// The folder of the running executable; absent when its path cannot be obtained or has no parent.
DataDir base_dir();

// The whole file, or nothing when it cannot be read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// Writes the whole text so that the target is either left as it was or fully replaced:
// a temporary file in the same folder is written, flushed and renamed over the target.
bool write_file_atomic(const std::filesystem::path& path, std::string_view text);

// Removes the temporary files that a write of this program left behind when it was killed midway
// (those of processes that no longer run), so they do not pile up beside the data.
void remove_stale_temporaries(const DataDir& dir);

// Names and paths as UTF-8 text, and back: the same bytes on every system (a Windows path is wide).
std::string utf8_name(const std::filesystem::path& path);
std::string utf8_path(const std::filesystem::path& path);
std::filesystem::path path_from_utf8(std::string_view text);

// How the stores write files; tests inject failures through it.
using FileWriter = std::function<bool(const std::filesystem::path&, std::string_view)>;

}  // namespace tavorin
