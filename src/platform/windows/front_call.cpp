#include "platform/front_call.h"

#include <windows.h>

#include <cwchar>

namespace tavorin {
namespace {

// The caller brings the window forward itself: the holder has nothing to listen for.
class NoCalls final : public FrontCalls {
public:
    void answer_with(std::function<void()>) override {}
};

struct Search {
    DWORD process;
    HWND found;
};

// The holder's own visible top-level window, by its title (its other windows are helpers of the system's).
BOOL CALLBACK look_at(HWND window, LPARAM search_address) {
    Search& search = *reinterpret_cast<Search*>(search_address);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process != search.process || !::IsWindowVisible(window) || ::GetWindow(window, GW_OWNER) != nullptr) {
        return TRUE;
    }
    wchar_t title[16] = {};
    ::GetWindowTextW(window, title, 16);
    if (std::wcscmp(title, L"Tavorin") != 0) return TRUE;
    search.found = window;
    return FALSE;
}

}  // namespace

std::unique_ptr<FrontCalls> FrontCalls::listen() {
    return std::make_unique<NoCalls>();
}

bool call_to_front(os::ProcessId holder) {
    Search search{static_cast<DWORD>(holder), nullptr};
    ::EnumWindows(look_at, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) return false;
    if (::IsIconic(search.found)) ::ShowWindow(search.found, SW_RESTORE);
    return ::SetForegroundWindow(search.found) != 0;
}

}  // namespace tavorin
