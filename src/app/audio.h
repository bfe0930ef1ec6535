#pragma once
// What the program says and hears: read-aloud over the system's voice, and Say it back over its microphone.
#include "app/sound_device.h"
#include "app/read_aloud.h"
#include "app/say_it_back.h"
#include "app/voice.h"

namespace tavorin {

struct Audio {
    Audio(Voice& voice, SoundDevice& microphone) : read_aloud(voice), say_it_back(microphone, read_aloud) {}
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    ReadAloud read_aloud;
    SayItBack say_it_back;
};

}  // namespace tavorin
