#include "platform/start_error.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace tavorin {

namespace {

// A program started from Explorer has no standard error; one started from a console or with a redirection has.
bool standard_error_leads_somewhere() {
    const HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    ::SetLastError(NO_ERROR);
    return ::GetFileType(handle) != FILE_TYPE_UNKNOWN || ::GetLastError() == NO_ERROR;
}

// GLFW's context errors name OpenGL or WGL; so does the renderer's own.
bool graphics_are_the_cause(std::string_view description) {
    return description.find("OpenGL") != std::string_view::npos || description.starts_with("WGL:");
}

std::wstring widen(std::string_view text) {
    const int size = static_cast<int>(text.size());
    std::wstring wide(static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

}  // namespace

void report_start_error(std::string_view description) {
    std::string text = "Error: " + std::string(description);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    if (standard_error_leads_somewhere()) return;
    if (graphics_are_the_cause(description)) {
        text += "\n\nTavorin needs graphics that offer OpenGL 3 or later. Updating the graphics driver may help.";
    }
    ::MessageBoxW(nullptr, widen(text).c_str(), L"Tavorin", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace tavorin
