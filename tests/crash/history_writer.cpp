// Appends answers to the history in a loop, as practice does on every answer, until it is killed.
// Usage: crash_history_writer <folder> [rewrite]. It continues after the answers found in <folder>/history.jsonl
// and reports on standard output "loaded <n>" once it has read them, then "saving <g>" before and "saved <g>" after
// each append.
#include <cstdio>
#include <string>
#include <string_view>

#include "kill.h"
#include "history.h"

namespace {

// Adds the line by rewriting the whole file in place: the unsafe way, for checking that the test notices it.
bool rewrite_in_place(const std::filesystem::path& path, std::string_view text) {
    return tavorin::crash::write_in_place(path, tavorin::read_whole_file(path).value_or("") + std::string(text));
}

}  // namespace

int main(int argc, char** argv) {
    const bool rewrite = argc == 3 && std::string_view(argv[2]) == "rewrite";
    if (argc != 2 && !rewrite) {
        std::fputs("usage: crash_history_writer <folder> [rewrite]\n", stderr);
        return 2;
    }
    const tavorin::DataDir folder = std::filesystem::path(argv[1]);
    tavorin::HistoryStore store = rewrite ? tavorin::HistoryStore(folder, rewrite_in_place) : tavorin::HistoryStore(folder);
    store.load();
    // The answers read are 1..n when none was lost; the parent checks that.
    std::uint64_t generation = store.entries().size();
    tavorin::crash::report("loaded", generation);
    for (;;) {
        ++generation;
        tavorin::crash::report("saving", generation);
        if (!store.append(tavorin::crash::answer_of(generation))) return 1;
        tavorin::crash::report("saved", generation);
    }
}
