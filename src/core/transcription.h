#pragma once
// The respelling of Spanish text that the collection shows under each card (docs/collection.md,
// "Transcription"), written from the Spanish as it is typed.
#include <string>
#include <string_view>

namespace tavorin {

struct Transcription {
    std::string text;
    // Letters Spanish spelling does not use (k, w, foreign accents...) or digits were read by guess.
    bool needs_check = false;
};

// UTF-8 in, UTF-8 out; malformed bytes are read as U+FFFD.
Transcription transcribe(std::string_view spanish);

}  // namespace tavorin
