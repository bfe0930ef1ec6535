#pragma once
// One frame of the program: the record's rules, then the view the record asks for.
#include "app/app.h"
#include "app/audio.h"
#include "app/shell.h"
#include "imgui.h"
#include "ui/toolkit.h"

namespace tavorin {

// Prepares a new ImGui context for the program: no ini file, no log file.
void configure_imgui(ImGuiIO& io);

// One frame of the program, between ImGui::NewFrame and ImGui::Render.
void frame_update(TavorinApp& app, Shell& shell, Audio& audio);

}  // namespace tavorin
