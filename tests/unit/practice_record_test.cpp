// The record's practice part over a failing disk: answers that could not be saved are kept, said, and saved with
// the next answer or the next try that can be.
#include <gtest/gtest.h>

#include <chrono>

#include "app/practice.h"
#include "support/failing_writers.h"
#include "support/temp_dir.h"

namespace tavorin::testing {
namespace {

// The division operators build a year_month_day, and sys_days turns it into a count of days, so
// that hours can be added to it for the clock below.
const StudyDay day = std::chrono::sys_days(std::chrono::year(2026) / 12 / 16);
// Noon of that day: its study day wherever the test runs.
const std::chrono::system_clock::time_point noon = day + std::chrono::hours(12);

Expression card(std::string spanish) {
    return {.spanish = std::move(spanish)};
}

TEST(PracticeRecord, AnswersThatCouldNotBeSavedGoWithTheNextSave) {
    // Both halves run again for each failing writer in a fresh folder, so a file left by one
    // writer cannot satisfy the checks of the next.
    for (const FailingWriter& failing : failing_writers()) {
        SCOPED_TRACE(failing.name);
        TempDir dir;
        bool disk_full = true;
        // The lambda holds disk_full by reference: the writer is handed over once, and flipping
        // the flag later changes what it does for the same Practice.
        Practice practice(dir.path(),
                          [&](const std::filesystem::path& path, std::string_view text) {
                              return disk_full ? failing.writer(path, text) : write_file_atomic(path, text);
                          },
                          [] { return noon; });
        practice.load();
        practice.record(card("Hola"), PracticeDirection::spanish_to_english, Answer::know_it);
        EXPECT_EQ(practice.notice(), PracticeNotice::not_saved);
        EXPECT_FALSE(dir.exists("progress.json"));
        // The answer counts in memory although no file was made; without it the later save would
        // have nothing to carry along.
        ASSERT_TRUE(practice.progress().find("Hola", PracticeDirection::spanish_to_english));

        disk_full = false;
        practice.record(card("Adiós"), PracticeDirection::spanish_to_english, Answer::not_yet);
        EXPECT_EQ(practice.notice(), PracticeNotice::none);
        // The bytes on disk are parsed afresh, since asking practice again would show its memory
        // and not what was saved.
        const std::optional<Progress> saved = parse_progress(dir.read("progress.json"));
        ASSERT_TRUE(saved);
        EXPECT_TRUE(saved->find("Hola", PracticeDirection::spanish_to_english)) << "the answer of the failed save";
        EXPECT_TRUE(saved->find("Adiós", PracticeDirection::spanish_to_english));
    }
}

TEST(PracticeRecord, ATryAfterTheDiskHasRoomAgainSavesTheWaitingAnswersAndEndsTheNotice) {
    for (const FailingWriter& failing : failing_writers()) {
        SCOPED_TRACE(failing.name);
        TempDir dir;
        bool disk_full = true;
        // Counts calls of the writer, failed ones included, so the end of the test can tell a
        // retry that wrote from one that had nothing to do.
        int writes = 0;
        Practice practice(dir.path(),
                          [&](const std::filesystem::path& path, std::string_view text) {
                              ++writes;
                              return disk_full ? failing.writer(path, text) : write_file_atomic(path, text);
                          },
                          [] { return noon; });
        practice.load();
        EXPECT_FALSE(practice.unsaved());
        practice.record(card("Hola"), PracticeDirection::spanish_to_english, Answer::know_it);
        EXPECT_TRUE(practice.unsaved());
        // A retry on the still full disk returns false and leaves both the answer and the notice
        // waiting.
        EXPECT_FALSE(practice.retry_save());
        EXPECT_EQ(practice.notice(), PracticeNotice::not_saved);
        EXPECT_FALSE(dir.exists("progress.json"));

        disk_full = false;
        EXPECT_TRUE(practice.retry_save());
        EXPECT_FALSE(practice.unsaved());
        EXPECT_EQ(practice.notice(), PracticeNotice::none);
        const std::optional<Progress> saved = parse_progress(dir.read("progress.json"));
        ASSERT_TRUE(saved);
        EXPECT_TRUE(saved->find("Hola", PracticeDirection::spanish_to_english));
        const int after = writes;
        // With nothing waiting, true means that nothing is unsaved, not that a file was written.
        EXPECT_TRUE(practice.retry_save());
        EXPECT_EQ(writes, after) << "nothing waits, nothing is written";
    }
}

// Each answer is added to the history as it is given, with the interval the card had before it.
TEST(PracticeRecord, EveryAnswerGoesToTheHistory) {
    TempDir dir;
    Practice practice(dir.path(), write_file_atomic, [] { return noon; });
    practice.load();
    practice.record(card("Hola"), PracticeDirection::spanish_to_english, Answer::know_it);
    practice.record(card("Hola"), PracticeDirection::spanish_to_english, Answer::not_yet);
    const HistoryRead read = read_history(dir.read("history.jsonl"));
    // Both answers stay, in the order given, though they are for the same card on the same day:
    // the history adds entries where the progress record replaces the card's state.
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[0].interval_days, 0u) << "a new card";
    EXPECT_EQ(read.entries[1].interval_days, 2u) << "known once: back in two days";
    EXPECT_EQ(read.entries[1].day, day);
    EXPECT_EQ(read.entries[1].answer, Answer::not_yet);
    EXPECT_EQ(practice.history(), read.entries);
}

}  // namespace
}  // namespace tavorin::testing
