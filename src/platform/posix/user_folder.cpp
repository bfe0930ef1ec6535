#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "core/os_files.h"

namespace tavorin::os {

namespace fs = std::filesystem;

namespace {

// A relative value is to be ignored, as the XDG base directory rules say.
std::optional<fs::path> absolute_from(const char* value) {
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return fs::path(value);
}

std::optional<fs::path> home_folder() {
    if (auto home = absolute_from(std::getenv("HOME"))) return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry ? absolute_from(entry->pw_dir) : std::nullopt;
}

}  // namespace

fs::path per_user_data_folder() {
    if (auto data_home = absolute_from(std::getenv("XDG_DATA_HOME"))) return *data_home / "tavorin";
    if (auto home = home_folder()) return *home / ".local" / "share" / "tavorin";
    return {};
}

}  // namespace tavorin::os
