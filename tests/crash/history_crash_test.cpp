// Kills a process that appends answers to the history in a loop (SIGKILL, at random moments), many times over the
// same folder, and checks after every kill that history.jsonl reads back as every answer appended, in order, up to
// the one in progress or the one before it, and that each kill added at most one damaged line (the one it tore).
// Usage: crash_history_test <crash_history_writer> <rounds> [seed] [writer option]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "history.h"
#include "kill.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace tavorin;

namespace {

// How many of the entries are answers 1, 2, 3… in order; the rest are lost or out of place.
std::size_t in_order(const std::vector<HistoryEntry>& entries) {
    std::size_t n = 0;
    while (n < entries.size() && entries[n] == crash::answer_of(n + 1)) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    auto args = crash::arguments(argc, argv, "crash_history_test <crash_history_writer> <rounds> [seed] [writer option]");
    if (!args) return 2;
    const std::string& writer = args->writer;
    const std::string& option = args->option;
    const int rounds = args->rounds;
    std::mt19937& rng = args->rng;

    // In memory where it can be: a kill tears only what the system has not yet copied in, whatever the disk, and
    // without a disk's flushes more of each append is that copying.
    const testing::TempDir folder(fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path());
    const fs::path file = folder / "history.jsonl";
    // From the moment the writer has read the history: appends back to back.
    std::uniform_int_distribution<int> delay_us(0, 1000);
    std::uint64_t known = 0;  // answers on disk after the previous round
    std::size_t damaged = 0, appends = 0;
    int interrupted = 0;
    for (int round = 1; round <= rounds; ++round) {
        const auto run = crash::run_and_kill(writer, folder.path(), option, std::chrono::microseconds(delay_us(rng)),
                                              "loaded");
        if (!run) {
            crash::fail(round, "the writer could not be run and killed");
            break;
        }
        appends += run->saves;
        const HistoryRead read = read_history(read_whole_file(file).value_or(""));
        // Every answer appended, up to the last one that finished (or what the round started from), or the one
        // cut short as well when its line was whole.
        const std::uint64_t old_count = run->completed ? run->completed : known;
        const std::size_t whole = in_order(read.entries);
        if (whole != read.entries.size() || (whole != old_count && whole != run->started)) {
            crash::fail(round, "history.jsonl holds answers 1 to " + std::to_string(whole) + " in order of " +
                            std::to_string(read.entries.size()) + ", expected 1 to " + std::to_string(old_count) +
                            " or " + std::to_string(run->started) + ": answers lost or out of order");
            break;
        }
        if (read.damaged_lines < damaged || read.damaged_lines > damaged + 1) {
            crash::fail(round, "one kill took the damaged lines from " + std::to_string(damaged) + " to " +
                            std::to_string(read.damaged_lines));
            break;
        }
        if (run->started > run->completed) ++interrupted;
        known = whole;
        damaged = read.damaged_lines;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            if (entry.path() != file) crash::fail(round, "unexpected file " + entry.path().filename().string());
        }
    }
    std::printf("%d rounds, %zu completed appends, %d kills landed inside an append, %zu lines torn, %llu answers "
                "in the file\n",
                rounds, appends, interrupted, damaged, static_cast<unsigned long long>(known));
    return crash::failures ? 1 : 0;
}
