// Writes where the real program draws what the window tests click and look at, as shell assignments that
// tests/window/lib.sh reads. The points come from the program's own layout: whole frames run headless at the
// test's window size and display scale, each control is found by its window and label as the pointer finds
// it, and fills and texts by what the frame drew. A layout change so needs no edit of a window test.
//   tavorin_window_layout OUTPUT [--window 1200x800] [--screen 1600x1000] [--scale 1]
// Sizes are screen pixels: the normal window and the screen the fullscreen view fills. Exit status 1, and no
// file, when a control is not found.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/assets.h"
#include "core/labels.h"
#include "support/harness.h"
#include "ui/colors.h"
#include "ui/theme.h"

namespace tavorin::testing {
namespace {

struct Options {
    std::filesystem::path output;
    ImVec2 window{1200, 800};
    ImVec2 screen{1600, 1000};
    float scale = 1.0f;
};

struct LayoutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

ImVec2 size_argument(const std::string& text) {
    int width = 0;
    int height = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &end) != 2 || width <= 0 || height <= 0) {
        throw LayoutError("not a size WIDTHxHEIGHT: " + text);
    }
    return ImVec2(static_cast<float>(width), static_cast<float>(height));
}

Options parse_options(int argc, char** argv) {
    if (argc < 2 || argc % 2 != 0) {
        throw LayoutError("usage: tavorin_window_layout OUTPUT [--window WxH] [--screen WxH] [--scale S]");
    }
    Options options;
    options.output = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--window") {
            options.window = size_argument(value);
        } else if (name == "--screen") {
            options.screen = size_argument(value);
        } else if (name == "--scale" && std::strtof(value.c_str(), nullptr) > 0.0f) {
            options.scale = std::strtof(value.c_str(), nullptr);
        } else {
            throw LayoutError("unknown option or value: " + name + " " + value);
        }
    }
    return options;
}

// A grid search for controls by their id, probing where the pointer makes them hovered.
class Finder {
public:
    explicit Finder(Harness& h) : h_(h) {}

    // The rectangle where the control `label` of the window `path` is under the pointer, looked for in
    // `area` (by default the window's visible inside) on a grid of `step` points, its edges then searched
    // to a quarter point.
    ImRect control(const std::string& path, const std::string& label, std::optional<ImRect> area = std::nullopt,
                   float step = 8.0f) {
        h_.frame();
        const ImGuiID id = Harness::id_of(path, label.c_str());
        const ImRect where = area ? *area : window(path).InnerClipRect;
        for (float y = where.Min.y + step * 0.5f; y < where.Max.y; y += step) {
            for (float x = where.Min.x + step * 0.5f; x < where.Max.x; x += step) {
                if (h_.hovered_at(ImVec2(x, y)) == id) return edges(id, ImVec2(x, y));
            }
        }
        throw LayoutError("no control '" + label + "' in window '" + path + "'");
    }

    // A window drawn in the last frame; the path names windows by their labels ("##main_area/##card").
    const ImGuiWindow& window(const std::string& path) {
        const ImGuiWindow* found = Harness::drawn_window(path);
        if (!found) throw LayoutError("no window '" + path + "' drawn");
        return *found;
    }

    // The bounds of what the last frame drew opaque in this colour (0xRRGGBB) inside `within`.
    static ImRect drawn(unsigned rgb, const ImRect& within, const char* what) {
        const std::optional<ImRect> bounds = Harness::drawn_bounds(rgb, within);
        if (!bounds) throw LayoutError(std::string("nothing drawn for ") + what);
        return *bounds;
    }

    // A point where the pointer is over no control, for clicks that must only take the focus away, for drags
    // and for pixels of fills.
    ImVec2 empty(ImVec2 point, const char* what) {
        if (h_.hovered_at(point) != 0) throw LayoutError(std::string("a control lies under ") + what);
        return point;
    }

private:
    // From a point inside the control, how far it reaches in each direction.
    ImRect edges(ImGuiID id, ImVec2 inside) {
        return ImRect(inside.x - reach(id, inside, ImVec2(-1, 0)), inside.y - reach(id, inside, ImVec2(0, -1)),
                      inside.x + reach(id, inside, ImVec2(1, 0)), inside.y + reach(id, inside, ImVec2(0, 1)));
    }

    float reach(ImGuiID id, ImVec2 from, ImVec2 direction) {
        const auto hit = [&](float distance) {
            return h_.hovered_at(ImVec2(from.x + direction.x * distance, from.y + direction.y * distance)) == id;
        };
        float in = 0.0f;
        float out = 16.0f;
        while (hit(out)) {
            in = out;
            out *= 2.0f;
        }
        while (out - in > 0.25f) {
            const float middle = (in + out) * 0.5f;
            (hit(middle) ? in : out) = middle;
        }
        return in;
    }

    Harness& h_;
};

// Shell assignments in screen pixels.
class Writer {
public:
    explicit Writer(float scale) : scale_(scale) {}

    void comment(const std::string& text) { out_ << "\n# " << text << "\n"; }
    void value(const std::string& name, float points) { out_ << name << "=" << pixel(points) << "\n"; }
    void count(const std::string& name, int count, const std::string& what) {
        out_ << name << "=" << count << "  # " << what << "\n";
    }
    void point(const std::string& name, ImVec2 at, const std::string& what) {
        out_ << name << "_X=" << pixel(at.x) << " " << name << "_Y=" << pixel(at.y) << "  # " << what << "\n";
    }
    // The whole pixels a rectangle touches, as "x,y,width,height".
    void rect(const std::string& name, const ImRect& rect, const std::string& what) {
        const int x = static_cast<int>(std::floor(rect.Min.x * scale_));
        const int y = static_cast<int>(std::floor(rect.Min.y * scale_));
        const int width = static_cast<int>(std::ceil(rect.Max.x * scale_)) - x;
        const int height = static_cast<int>(std::ceil(rect.Max.y * scale_)) - y;
        out_ << name << "=" << x << "," << y << "," << width << "," << height << "  # " << what << "\n";
    }
    std::string text() const { return out_.str(); }

private:
    int pixel(float points) const { return static_cast<int>(std::lround(points * scale_)); }

    float scale_;
    std::ostringstream out_;
};

ImRect expanded(ImRect rect, float x, float y) {
    rect.Expand(ImVec2(x, y));
    return rect;
}

// How far the window tests turn the wheel: the side panel to its end, the first card to its bottom. The layout is
// found after the same turns, and the tests read them from the layout file.
constexpr int side_panel_wheel_turns = 5;
constexpr int card_wheel_turns = 12;

// Turns the wheel over a point (negative: down), then lets the scrolling settle.
void turn_wheel(Harness& h, ImVec2 over, int turns) {
    for (int i = 0; i < std::abs(turns); ++i) h.wheel(over, turns < 0 ? -1.0f : 1.0f);
    h.frames(3);
}

// One hint a switch of the side panel can give: its name in the layout file, what makes the frame show it, and
// what it is for.
struct HintCase {
    const char* name;
    std::function<void(Harness&)> show;
    const char* what;
};

// Where the hints between the controls `above` and `below` stand (the rectangle `region` round all of them), and
// where the last line of each ends, by which the tests tell them apart. At 1200 x 800 they lie below the fold:
// they are found with the panel scrolled to its end, as the tests scroll it to look at them.
void hint_ends(Harness& h, Finder& find, Writer& out, const std::string& scroll, const std::string& above,
               const std::string& below_control, const char* region, const char* what,
               std::initializer_list<HintCase> cases) {
    std::optional<ImRect> all;
    for (const HintCase& hint : cases) {
        hint.show(h);
        h.frames(3);
        turn_wheel(h, find.window(scroll).Rect().GetCenter(), -side_panel_wheel_turns);
        if (find.window(scroll).Scroll.y < find.window(scroll).ScrollMax.y) {
            throw LayoutError(std::string("the side panel is not at its end for ") + hint.what);
        }
        const ImRect row = find.control(scroll, above);
        const ImRect below = find.control(scroll, below_control);
        const ImRect panel = find.window(scroll).Rect();
        const ImRect text =
            Finder::drawn(palette::hint_text, ImRect(panel.Min.x, row.Max.y, panel.Max.x, below.Min.y), hint.what);
        // The glyphs that reach the bottom rows: those of the last line.
        const ImRect last_line = Finder::drawn(palette::hint_text, ImRect(text.Min.x, text.Max.y - 4.0f, text.Max.x,
                                                                          text.Max.y + 1.0f), hint.what);
        out.value(hint.name, last_line.Max.x);
        if (!all) all = text;
        all->Add(text);
        turn_wheel(h, find.window(scroll).Rect().GetCenter(), side_panel_wheel_turns);
    }
    out.rect(region, expanded(*all, 2.0f, 2.0f), what);
}

// The hints of read-aloud under its switch when no Spanish voice answers; of Say it back under its own when no
// microphone does; and of the Windows program's microphone (under Wine).
void read_aloud_hints(Harness& h, Finder& find, Writer& out, const std::string& scroll) {
    h.app->settings.read_aloud = true;
    const auto voice = [](VoiceAvailability availability) {
        return [availability](Harness& harness) { harness.voice.availability_now = availability; };
    };
    hint_ends(h, find, out, scroll, "###side_read_aloud", "###side_slow_speech", "VOICE_HINT_REGION",
              "where the no-voice hints stand",
              {{"NO_SERVICE_HINT_END", voice(VoiceAvailability::no_service), "the hint when no speech service is installed"},
               {"SERVICE_FAILED_HINT_END", voice(VoiceAvailability::service_failed),
                "the hint when the speech service does not start"},
               {"NO_SPANISH_VOICE_HINT_END", voice(VoiceAvailability::no_spanish_voice),
                "the hint when the service that answers has no Spanish voice"}});
    h.voice.availability_now = VoiceAvailability::ready;
    h.app->settings.say_it_back = true;
    h.microphone.availability_now = MicrophoneAvailability::missing;
    hint_ends(h, find, out, scroll, "###side_say_it_back", "###side_practice", "MICROPHONE_HINT_REGION",
              "where the no-microphone hint stands",
              {{"NO_MICROPHONE_HINT_END", [](Harness&) {}, "the hint when PulseAudio has no microphone"}});
    const auto windows = [](Harness& harness) {
        harness.voice.availability_now = VoiceAvailability::no_service;
        harness.voice.service_now = SpeechService::sapi;
        harness.microphone.service_now = SoundService::winmm;
    };
    hint_ends(h, find, out, scroll, "###side_say_it_back", "###side_practice", "WINDOWS_HINTS_REGION",
              "where the Windows program's hint for no microphone stands",
              {{"NO_MICROPHONE_WINMM_HINT_END", windows, "the Windows hint for no microphone"}});
    h.app->settings.read_aloud = false;
    h.app->settings.say_it_back = false;
    h.voice.availability_now = VoiceAvailability::ready;
    h.voice.service_now = SpeechService::speech_dispatcher;
    h.microphone.availability_now = MicrophoneAvailability::ready;
    h.microphone.service_now = SoundService::pulseaudio;
    h.frames(3);
}

ImVec2 side_panel(Harness& h, Finder& find, Writer& out) {
    const std::string scroll = "##side_panel/##side_scroll";
    out.comment("Side panel of the normal view (English, the first card).");
    for (const UILanguage language : {UILanguage::Spanish, UILanguage::English}) {
        const std::string name = language == UILanguage::Spanish ? "LANG_ES" : "LANG_EN";
        const ImRect button = find.control(scroll, "##choice_" + std::string(ui_language_selector_name(language)));
        out.point(name, button.GetCenter(), "language button");
        out.point(name + "_FILL", ImVec2(button.Max.x - 12.0f, button.GetCenter().y), "its fill, right of its text");
    }
    for (const Level level : all_levels) {
        const std::string text(level_text(level));
        const ImRect row = find.control(scroll, "##level_" + text);
        if (level == Level::A1) out.value("LEVEL_X", row.GetCenter().x);
        out.value("LEVEL_" + text + "_Y", row.GetCenter().y);
    }
    // The box of the checkbox: a square of the item's height at its left.
    const ImRect auto_scroll = find.control(scroll, "###side_auto_scroll");
    out.point("AUTO_SCROLL", ImVec2(auto_scroll.Min.x + auto_scroll.GetHeight() * 0.5f, auto_scroll.GetCenter().y),
              "the Auto-scroll checkbox");
    const ImVec2 fullscreen = find.control(scroll, "###fullscreen").GetCenter();
    out.point("FULLSCREEN", fullscreen, "the Fullscreen button");
    read_aloud_hints(h, find, out, scroll);
    // Below the fold at 1200 x 800: the tests scroll the panel to its end first, as here.
    const ImVec2 wheel_over = find.window(scroll).Rect().GetCenter();
    out.point("SIDE_SCROLL", wheel_over, "where the wheel turns over the side panel");
    out.count("SIDE_SCROLL_TURNS", side_panel_wheel_turns, "wheel turns down to the panel's end");
    turn_wheel(h, wheel_over, -side_panel_wheel_turns);
    out.point("EXPORT", find.control(scroll, "###export").GetCenter(), "the Export notes button, the panel scrolled to its end");
    out.point("ADD_CARD", find.control(scroll, "###add_card").GetCenter(), "the Add card button, the panel scrolled to its end");
    out.value("FULLSCREEN_AT_END_Y", find.control(scroll, "###fullscreen").GetCenter().y);
    const ImRect practice = find.control(scroll, "###side_practice");
    out.point("PRACTICE_AT_END", ImVec2(practice.Min.x + practice.GetHeight() * 0.5f, practice.GetCenter().y),
              "the Practice checkbox, the panel scrolled to its end");
    turn_wheel(h, wheel_over, side_panel_wheel_turns);

    const ImRect panel = find.window("##side_panel").Rect();
    const ImRect below_widgets(panel.Min.x, find.window(scroll).Rect().Max.y, panel.Max.x, panel.Max.y);
    out.point("SIDE_PANEL", find.empty(below_widgets.GetCenter(), "the side panel's empty foot"),
              "side panel fill below its widgets");
    out.value("SIDE_PANEL_RIGHT", panel.Max.x);
    return fullscreen;
}

// The normal view with the first card; returns an empty point on the card, where a drag swipes.
ImVec2 main_area(Finder& find, Writer& out) {
    out.comment("Central area of the normal view.");
    const ImGuiWindow& area = find.window("##main_area");
    const ImRect inside = area.Rect();
    const ImVec2 margin = area.WindowPadding;
    const ImRect card = find.window("##main_area/##card").Rect();
    // The card's box as drawn: its fill around the card's window.
    const ImRect box = Finder::drawn(palette::widget_fill, ImRect(inside.Min.x, card.Min.y, inside.Max.x, card.Max.y),
                                     "the card's fill");

    const float bottom_margin = inside.Max.y - margin.y * 0.5f;
    out.point("MAIN_PANEL", find.empty(ImVec2(inside.Max.x - margin.x * 0.5f, bottom_margin), "the main corner"),
              "central area fill, bottom right");
    out.point("NEUTRAL", find.empty(ImVec2(inside.Min.x + margin.x * 0.5f, bottom_margin), "the neutral point"),
              "empty central area: a click here takes the focus from fields");
    const ImRect header(inside.Min.x, inside.Min.y, inside.Max.x, card.Min.y);
    const ImRect search = find.control("##main_area", "##search", header);
    out.point("SEARCH", search.GetCenter(), "the search field");

    const ImVec2 card_point(box.Max.x - (box.Max.x - card.Max.x) * 0.5f, card.GetCenter().y);
    out.point("CARD", find.empty(card_point, "the card's fill"), "card fill, right of its text");
    out.point("ABOVE_CARD", find.empty(ImVec2(card_point.x, (search.Max.y + box.Min.y) * 0.5f), "the card's top"),
              "central area fill above the card");
    const unsigned a1 = rgb_of(level_color_u32(level_color(Level::A1)));
    const ImRect stripe =
        Finder::drawn(a1, ImRect(box.Min.x, card.Min.y, card.Min.x, card.Max.y), "the card's accent stripe");
    out.point("STRIPE", stripe.GetCenter(), "the accent stripe on the card's left edge");
    out.rect("CARD_BOX", box, "the card's box, its stripe and scroll bar included");

    const ImRect spanish = Finder::drawn(palette::text, card, "the card's Spanish text");
    out.rect("CARD_TEXT", spanish, "the Spanish text of the card");
    const ImVec2 swipe = find.empty(spanish.GetCenter(), "the Spanish text");
    out.point("SWIPE", swipe, "on the card, where a drag swipes and the wheel scrolls");
    return swipe;
}

// The buttons under the card while practising: Show answer, then the two answers.
void practice_buttons(Harness& h, Finder& find, Writer& out) {
    out.comment("Practice on, the first card: its buttons under the card.");
    h.app->set_practice(true);
    h.frames(30);
    const ImRect area = find.window("##main_area").Rect();
    out.point("SHOW_ANSWER", find.control("##main_area", "###show_answer", area).GetCenter(), "Show answer");
    h.frame({AppKey::Space});
    h.frames(3);
    out.point("NOT_YET", find.control("##main_area", "###not_yet", area).GetCenter(), "Not yet");
    out.point("KNOW_IT", find.control("##main_area", "###know_it", area).GetCenter(), "Know it");
    h.app->set_practice(false);
    h.frames(30);
}

// The form that "Add card" opens in place of the card, opened as its button does, then closed again.
void card_form(Harness& h, Finder& find, Writer& out) {
    out.comment("The form of a new card.");
    h.app->open_card_form();
    h.frames(3);
    const ImRect area = find.window("##main_area").Rect();
    out.point("FORM_ENGLISH", find.control("##main_area", "##form_english", area).GetCenter(), "its English field");
    out.point("FORM_SAVE", find.control("##main_area", "###form_save", area).GetCenter(), "its Save button");
    h.app->cancel_card_form();
    h.frames(3);
}

// Practice on, the side panel scrolled to its end: the Progress button under the strip; the view it opens in place
// of the card, its Back button and its calendar (every square unshaded: no answer yet).
void progress_view(Harness& h, Finder& find, Writer& out) {
    out.comment("Practice on: the Progress button and the view it opens.");
    h.app->set_practice(true);
    h.frames(30);
    const std::string scroll = "##side_panel/##side_scroll";
    turn_wheel(h, find.window(scroll).Rect().GetCenter(), -side_panel_wheel_turns);
    if (find.window(scroll).Scroll.y < find.window(scroll).ScrollMax.y) {
        throw LayoutError("the side panel is not at its end with practice on");
    }
    out.point("PROGRESS", find.control(scroll, "###progress").GetCenter(),
              "the Progress button, practice on and the panel scrolled to its end");
    turn_wheel(h, find.window(scroll).Rect().GetCenter(), side_panel_wheel_turns);
    h.app->set_progress_shown(true);
    h.frames(3);
    const ImRect area = find.window("##main_area").Rect();
    out.point("PROGRESS_BACK", find.control("##main_area", "###progress_back", area).GetCenter(), "its Back button");
    const ImRect calendar = Finder::drawn(palette::widget_fill, find.window("##main_area/##progress").Rect(),
                                          "the calendar's squares");
    out.rect("CALENDAR", calendar, "the calendar of the last 26 weeks");
    h.app->set_progress_shown(false);
    h.app->set_practice(false);
    h.frames(30);
}

// The notes field of the first card once the card is scrolled to its bottom by the wheel over the swipe point, and
// the text cursor in it.
void notes_field(Harness& h, Finder& find, Writer& out, ImVec2 swipe) {
    out.comment("The \"Hola\" card scrolled to its bottom.");
    out.count("CARD_SCROLL_TURNS", card_wheel_turns, "wheel turns down over SWIPE to the card's bottom");
    turn_wheel(h, swipe, -card_wheel_turns);
    h.frames(7);
    const ImRect field = find.control("##main_area/##card", "##note", std::nullopt, 12.0f);
    out.point("NOTES", field.GetCenter(), "the notes field");
    out.rect("COUNTER_STRIP", ImRect(field.Max.x - 170.0f, field.Max.y, field.Max.x, field.Max.y + 50.0f),
             "below the notes field, right: the character counter");
    out.rect("NOTE_STATUS_STRIP", ImRect(field.Min.x, field.Max.y, field.Max.x, field.Max.y + 50.0f),
             "below the notes field, its whole width: the counter and the line of notes not saved yet");
    h.click(field.GetCenter());
    const ImRect cursor = Finder::drawn(palette::text, field, "the text cursor");
    out.rect("CURSOR", expanded(cursor, 5.0f, 3.0f), "the text cursor in the empty notes field");
}

void fullscreen_view(Harness& h, Finder& find, Writer& out, ImVec2 fullscreen_button, ImVec2 screen) {
    out.comment("The fullscreen view, filling the screen.");
    h.click(fullscreen_button);
    ImGui::GetIO().DisplaySize = screen;
    h.mouse_move(ImVec2(-1.0f, -1.0f));
    h.frames(10);
    const ImRect view = find.window("##fullscreen").InnerClipRect;
    const ImRect card = find.window("##fullscreen/##card").Rect();
    const ImRect exit = find.control("##fullscreen", "##exit", ImRect(view.Min, ImVec2(view.Max.x, card.Min.y)));
    out.point("EXIT_FS", exit.GetCenter(), "the Exit (ESC) button");
    const ImRect play = find.control("##fullscreen", "###play", ImRect(view.Min, ImVec2(view.Max.x, card.Min.y)));
    out.point("PLAY_FS", play.GetCenter(), "the Play / Stop button");
    const ImRect bar = Finder::drawn(palette::sunken_fill, ImRect(view.Min.x, exit.Max.y, view.Max.x, card.Min.y),
                                     "the progress bar");
    out.rect("PROGRESS_FS", bar, "the progress bar");
}

const std::string side_scroll = "##side_panel/##side_scroll";

// The side panel scrolled to its end, as the tests scroll it.
void panel_to_end(Harness& h, Finder& find, const char* what) {
    turn_wheel(h, find.window(side_scroll).Rect().GetCenter(), -side_panel_wheel_turns);
    if (find.window(side_scroll).Scroll.y < find.window(side_scroll).ScrollMax.y) {
        throw LayoutError(std::string("the side panel is not at its end ") + what);
    }
}

// The program started over a folder whose cards.json holds `cards`.
void with_cards_file(const Options& options, ImVec2 window, std::string_view cards,
                     const std::function<void(Harness&, Finder&)>& find_points) {
    TempDir dir;
    dir.write("cards.json", cards);
    Harness h(std::string(assets::expressions_json()), dir.path(), window, options.scale);
    h.frames(30);
    Finder find(h);
    find_points(h, find);
}

// A card of the learner's brings the category selector into the side panel, which moves the rows below it down; a
// cards.json found damaged at start is said under "Add card", which the notice moves up.
void side_panel_with_cards(const Options& options, ImVec2 window, Writer& out) {
    const char* one_card = R"({"expressions": [{"spanish": "La manzana verde", "transcription": "la man'thana 'berde",
        "english": "The green apple", "level": "A1", "category": "Mis tarjetas", "examples": []}]})";
    with_cards_file(options, window, one_card, [&out](Harness& h, Finder& find) {
        out.comment("One card of the learner's in cards.json: the side panel with the category selector.");
        const ImRect read_aloud = find.control(side_scroll, "###side_read_aloud");
        out.point("READ_ALOUD_OWN", ImVec2(read_aloud.Min.x + read_aloud.GetHeight() * 0.5f, read_aloud.GetCenter().y),
                  "the Read aloud checkbox");
        panel_to_end(h, find, "with a card of the learner's");
        const ImRect practice = find.control(side_scroll, "###side_practice");
        out.point("PRACTICE_AT_END_OWN", ImVec2(practice.Min.x + practice.GetHeight() * 0.5f, practice.GetCenter().y),
                  "the Practice checkbox, the panel scrolled to its end");
    });
    with_cards_file(options, window, "{", [&out](Harness& h, Finder& find) {
        out.comment("A damaged cards.json found at start, the panel scrolled to its end.");
        panel_to_end(h, find, "under the damaged cards notice");
        out.point("ADD_CARD_UNDER_NOTICE", find.control(side_scroll, "###add_card").GetCenter(),
                  "the Add card button above the notice");
    });
}

void first_card_layout(const Options& options, ImVec2 window, Writer& out) {
    TempDir dir;
    Harness h(std::string(assets::expressions_json()), dir.path(), window, options.scale);
    h.frames(30);  // past the card's fade-in
    Finder find(h);
    const ImVec2 fullscreen_button = side_panel(h, find, out);
    const ImVec2 swipe = main_area(find, out);
    practice_buttons(h, find, out);
    card_form(h, find, out);
    progress_view(h, find, out);
    notes_field(h, find, out, swipe);
    fullscreen_view(h, find, out, fullscreen_button, ImVec2(options.screen.x / options.scale,
                                                            options.screen.y / options.scale));
}

std::string layout_text(const Options& options) {
    const ImVec2 window(options.window.x / options.scale, options.window.y / options.scale);
    Writer out(options.scale);
    char title[256];
    std::snprintf(title, sizeof title,
                  "Where the program draws what the window tests use, in screen pixels: a %g x %g window at 0,0, "
                  "display scale %g. Written by tavorin_window_layout.",
                  options.window.x, options.window.y, options.scale);
    out.comment(title);
    out.value("WINDOW_W", window.x);
    out.value("WINDOW_H", window.y);
    out.value("SCREEN_W", options.screen.x / options.scale);
    out.value("SCREEN_H", options.screen.y / options.scale);
    first_card_layout(options, window, out);
    side_panel_with_cards(options, window, out);
    return out.text();
}

}  // namespace
}  // namespace tavorin::testing

int main(int argc, char** argv) {
    using namespace tavorin::testing;
    try {
        const Options options = parse_options(argc, argv);
        std::filesystem::remove(options.output);  // a failed run leaves no old points to be used
        const std::string text = layout_text(options);
        std::ofstream(options.output) << text;
        std::printf("%s", text.c_str());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tavorin_window_layout: %s\n", error.what());
        return 1;
    }
}
