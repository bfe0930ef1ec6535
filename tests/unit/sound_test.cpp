/*
 * Checks the loudness measure and two ways of finding speech in synthetic signals: SpeechEnd, fed
 * piece by piece, and speech_span, given the whole recording at once. The signals join tones and
 * quiet stretches of known length, so the expected times are sums of those lengths. The two
 * detectors may answer differently for the same signal, as the noisy room with the weaker tone
 * shows.
 */
#include "core/sound.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "support/signals.h"

namespace tavorin {
namespace {

using testing::quiet;
using testing::then;
using testing::tone;

TEST(RmsLevel, OfSilenceASquareWaveAndASine) {
    EXPECT_EQ(rms_level({}), 0.0);
    EXPECT_EQ(rms_level(Samples(100, 0)), 0.0);
    Samples square(100);
    // Alternates the extremes of the 16-bit range. 32767/32768 is about 0.99997, so the level
    // meets 1.0 only within a tolerance.
    for (std::size_t i = 0; i < square.size(); ++i) square[i] = i % 2 == 0 ? -32768 : 32767;
    EXPECT_NEAR(rms_level(square), 1.0, 1e-4);
    EXPECT_NEAR(rms_level(tone(1.0, 0.5)), 0.5 / std::sqrt(2.0), 1e-3);
}

// The recording is fed in 20 ms pieces, as the microphone hands it out.
SpeechEnd listened(const Samples& signal) {
    SpeechEnd speech_end;
    constexpr std::size_t piece = samples_in(0.02);
    for (std::size_t at = 0; at < signal.size(); at += piece) {
        // The last piece may be shorter than the others; asking subspan for more samples than
        // remain is undefined behaviour.
        speech_end.add(std::span<const std::int16_t>(signal).subspan(at, std::min(piece, signal.size() - at)));
    }
    return speech_end;
}

TEST(SpeechEnd, QuietCountsFromTheEndOfSpeechAboveTheRoomsNoise) {
    struct Case {
        const char* name;
        Samples signal;
        bool speech;
        double quiet;  // seconds of quiet after speech, to the nearest 60 ms (the window and a block)
    };
    // Quiet restarts when speech resumes: the tone with a gap expects 0.8, not 0.6 + 0.8. A tone
    // of amplitude 0.01 has an RMS of about 0.0071, or -43 dBFS, and so stays under the floor.
    const Case cases[] = {
        {"silence", quiet(3.0, 0.0), false, 0.0},
        {"a quiet room", quiet(3.0), false, 0.0},
        {"a tone to the end", then(quiet(0.3), tone(1.0)), true, 0.0},
        {"a tone, then quiet", then(then(quiet(0.3), tone(1.0)), quiet(1.5)), true, 1.5},
        {"a tone with a gap, then quiet",
         then(then(then(then(quiet(0.3), tone(0.5)), quiet(0.6)), tone(0.5)), quiet(0.8)), true, 0.8},
        {"speech under the floor of -40 dBFS is not speech", then(quiet(0.3, 0.0), tone(1.0, 0.01)), false, 0.0},
        {"a noisy room: speech must rise well above it", then(quiet(0.3, 0.05), tone(1.0, 0.15)), false, 0.0},
        {"a noisy room and a clear voice", then(then(quiet(0.3, 0.05), tone(1.0, 0.5)), quiet(1.0, 0.05)), true, 1.0},
        {"speaking from the first moment, a pause early on", then(then(tone(0.1), quiet(0.05, 0.0)), then(tone(1.0), quiet(1.2))),
         true, 1.2},
        {"speaking from the first moment without a pause: the room is heard once the speaker stops",
         then(tone(1.0), quiet(1.5)), true, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpeechEnd speech_end = listened(c.signal);
        EXPECT_EQ(speech_end.heard_speech(), c.speech);
        EXPECT_NEAR(speech_end.quiet_after_speech(), c.quiet, 0.06);
    }
}

// The recording kept is the speech with 0.15 s of quiet on each side, to the nearest 10 ms block; nothing when
// nothing rose above the room.
TEST(SpeechSpan, TheSpeechAndALittleQuietAroundIt) {
    struct Case {
        const char* name;
        Samples signal;
        std::optional<std::pair<double, double>> kept;  // seconds from the start
    };
    // One word from 1.0 to 1.8 s gives 1.0 - 0.15 = 0.85 and 1.8 + 0.15 = 1.95. A gap between
    // words stays inside the span, and the margins stop at the ends of the recording.
    const Case cases[] = {
        {"silence", quiet(3.0, 0.0), std::nullopt},
        {"a quiet room", quiet(3.0), std::nullopt},
        {"shorter than one window", tone(0.04), std::nullopt},
        {"quiet, a word, quiet", then(then(quiet(1.0), tone(0.8)), quiet(2.0)), std::pair(0.85, 1.95)},
        {"two words with a gap", then(then(then(quiet(0.5), tone(0.5)), quiet(0.6)), then(tone(0.5), quiet(1.0))),
         std::pair(0.35, 2.25)},
        {"speaking from the first moment, then quiet", then(tone(1.0), quiet(1.5)), std::pair(0.0, 1.15)},
        {"loud throughout: all of it", tone(2.0), std::pair(0.0, 2.0)},
        {"a noisy room loud throughout: all of it", then(quiet(0.3, 0.05), tone(1.0, 0.15)), std::pair(0.0, 1.3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<SpeechSpan> span = speech_span(c.signal);
        // ASSERT leaves the test on a mismatch, so past the next line both optionals hold a value
        // and can be dereferenced.
        ASSERT_EQ(span.has_value(), c.kept.has_value());
        if (!span) continue;
        EXPECT_NEAR(static_cast<double>(span->begin) / sound_sample_rate, c.kept->first, 0.06);
        EXPECT_NEAR(static_cast<double>(span->end) / sound_sample_rate, c.kept->second, 0.06);
    }
}

}  // namespace
}  // namespace tavorin
