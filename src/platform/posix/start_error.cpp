/*
 * Prints the description to stderr by its length, since a string_view need not end in a zero byte.
 */
#include "platform/start_error.h"

#include <cstdio>

namespace tavorin {

void report_start_error(std::string_view description) {
    std::fprintf(stderr, "Error: %.*s\n", static_cast<int>(description.size()), description.data());
}

}  // namespace tavorin
