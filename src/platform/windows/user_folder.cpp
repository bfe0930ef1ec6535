/*
 * Builds the path of Tavorin's folder under APPDATA, or an empty path without that variable.
 */
#include <cstdlib>

#include "core/os_files.h"

namespace tavorin::os {

std::filesystem::path per_user_data_folder() {
    const wchar_t* roaming = _wgetenv(L"APPDATA");
    if (roaming == nullptr || roaming[0] == L'\0') return {};
    return std::filesystem::path(roaming) / L"Tavorin";
}

}  // namespace tavorin::os
