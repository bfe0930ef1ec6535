#pragma once
// How the program tells the user that it could not start.

#include <string_view>

namespace tavorin {

// Writes "Error: <description>" on standard error. Where standard error leads nowhere (a Windows program
// started from Explorer or the Start menu), the same text also appears in a message box, which waits to be
// closed.
void report_start_error(std::string_view description);

}  // namespace tavorin
