#pragma once
// The system's sound service as the program's microphone and playback.
#include <memory>

#include "app/sound_device.h"

namespace tavorin {

// PulseAudio's simple API on Linux (served by pipewire-pulse on PipeWire systems), winmm on Windows. Nothing is
// loaded or opened, and no thread started, until the microphone is first asked to record or play.
std::unique_ptr<SoundDevice> make_system_sound_device();

}  // namespace tavorin
