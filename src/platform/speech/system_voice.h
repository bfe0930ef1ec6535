#pragma once
// The system's own speech service as the program's voice.
#include <memory>

#include "app/voice.h"

namespace tavorin {

// Speech Dispatcher on Linux, SAPI 5 on Windows. Nothing is opened, and no thread started, until the voice is
// first asked to connect or speak.
std::unique_ptr<Voice> make_system_voice();

}  // namespace tavorin
