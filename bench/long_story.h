#pragma once
// A generated story for the benchmarks of long plays, headless at 1280x720. Its first event sets
// the stage: three scenes (background, a second background layer and a foreground overlay), ten
// characters with a blinking idle face, a talking face and two attachments each (one behind the
// body, one in front), a textbox and the first line. Each later event makes one change (a scene
// or textbox modify, or a character's move), holds for a short pause and shows the next line,
// spoken by one of the characters and laid out by the engine; it waits for the continue.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/boot.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/stage/attachment.h"
#include "engine/stage/character.h"
#include "engine/stage/scene.h"
#include "engine/text/dialogue.h"
#include "engine/text/textbox.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/runtime.h"

namespace long_story {

constexpr int width = 1280, height = 720;
constexpr int characters = 10;

// A strip of frames with a soft gradient and a round shape, so that the drawing costs what art
// costs (every pixel sampled, edges blended).
inline int art(int w, int h, int frames, int colour) {
    std::vector<std::uint8_t> p(static_cast<std::size_t>(w) * frames * h * 4);
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* q = &p[(static_cast<std::size_t>(y) * w * frames + f * w + x) * 4];
                const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
                const double d = dx * dx + dy * dy;
                const int shade = 160 + (x * 60 / w) + f * 8;
                q[0] = static_cast<std::uint8_t>(std::min(255, (colour & 0xFF) * shade / 255));
                q[1] = static_cast<std::uint8_t>(std::min(255, ((colour >> 8) & 0xFF) * shade / 255));
                q[2] = static_cast<std::uint8_t>(std::min(255, ((colour >> 16) & 0xFF) * shade / 255));
                q[3] = d < 0.9 ? 255 : d < 1 ? 128 : 0;
            }
    return plat::sprite_add_from_pixels(p.data(), w * frames, h, frames, 0, 0);
}

struct Assets {
    int bg = -1, layer = -1, fg = -1, box = -1, font = -1;
    int body[characters]{}, idle = -1, talk = -1, hat = -1, item = -1;
};

// Made once, after the runtime has started.
inline Assets& assets() {
    static Assets a = [] {
        Assets s;
        s.bg = plat::sprite_add_solid(width, height, 0x604030, 1);
        s.layer = art(width, height / 2, 1, 0x80A060);  // the ground
        s.fg = art(width, height / 4, 1, 0x202020);     // branches along the top
        s.box = plat::sprite_add_solid(1180, 180, 0x302020, 0.85);
        for (int i = 0; i < characters; ++i) s.body[i] = art(160, 400, 1, 0x4060C0 + i * 0x0A0A00);
        s.idle = art(60, 60, 4, 0xE0C0A0);  // a blink: four frames, then a hold
        s.talk = art(60, 60, 3, 0xF0B090);
        s.hat = art(80, 40, 1, 0x2020A0);
        s.item = art(40, 40, 1, 0x20A0A0);
        s.font = plat::font_add(plat::font_system_path("sans"), 24, "fnt_long_story");
        return s;
    }();
    return a;
}

inline std::string name_of(int i) { return "char" + std::to_string(i); }

// About 120 characters, spoken by one of the ten.
inline std::string line_of(int event) {
    return name_of(event % characters) + "||Line " + std::to_string(event) +
           ": the lanterns along the quay burned low while the boats came in, [color=#FFCC00]one "
           "by one[/color], past the harbour bell.";
}

// The stage of the first event, all at once (no transitions).
inline void set_stage() {
    const Assets& a = assets();
    tavelo_scene_create("bg", a.bg, 0, 0, 30, 0, scene_layer_bg, value_none, 0);
    tavelo_scene_create("layer", a.layer, 0, height / 2.0, 20, 0, scene_layer_bg, value_none, 0);
    tavelo_scene_create("fg", a.fg, 0, 0, 10, 0, scene_layer_fg, value_none, 0);
    for (int i = 0; i < characters; ++i) {
        const std::string n = name_of(i);
        tavelo_char_create_ext(n, a.body[i], a.idle, a.talk, 0, 0, 20 + i * 120.0, 200, i, 50, 30,
                               value_none, i % 2, 3, value_none, 0, 0);
        tavelo_attach_create(n, "hat", a.hat, 40, -10, 5, value_none, 0);
        tavelo_attach_create(n, "item", a.item, 100, 220, -1, value_none, 0);
    }
    tavelo_textbox_create("tb", a.box, 50, 520, 0, value_none, 0);
    tavelo_text_create("txt", name_of(0), line_of(0), 80, 540, -1, 1120, a.font, colour_white,
                       value_none, 0);
}

// One later event's change, pause and line.
inline void event(int i) {
    switch (i % 4) {
    case 0: tavelo_scene_modify_pos("layer", (i % 7) * 4.0, height / 2.0, 20, 1, 0, 0.5); break;
    case 1: tavelo_textbox_modify_pos("tb", 50, 520 - (i % 3) * 4.0, 0, 1, 0, 0.3); break;
    case 2:
        tavelo_char_modify_pos(name_of(i % characters), 20 + (i % characters) * 120.0 + (i % 5),
                               160, i % characters, 1, 0, 0.4);
        break;
    default: tavelo_scene_modify_style("fg", -1, -1, -1, -1, 0.4 + (i % 5) * 0.1, 0.3); break;
    }
    tavelo_event_pause(0.2);
    tavelo_text_replace("txt", -1, line_of(i), -1, -1, 0.25);
}

// The engine object of the story: `events` events in all (set before it is made).
struct Story : EngineObject {
    static inline int events = 2;
    void on_create() override { tavelo_object_init(); }
    void on_step() override {
        tavelo_event_set_target();
        if (tavelo_event()) set_stage();
        for (int i = 1; i < events; ++i)
            if (tavelo_event()) event(i);
        tavelo_event_reset_target();
    }
    void on_draw() override { tavelo_object_draw(0, 0, 1, 1); }
};

// The headless runtime with an empty room; stories are made in it by `make`.
struct Headless {
    bool ok = false;
    Headless() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        plat::object_register<Story>("obj_long_story");
        plat::RoomDef room;
        room.name = "rm_long_story";
        room.width = width;
        room.height = height;
        plat::room_add(room);
        tavelo_register_boot();
        plat::RunOptions o;
        o.headless = true;
        o.window_width = width;
        o.window_height = height;
        o.dt = 1.0 / 60;
        o.frames = -1;
        ok = plat::runtime_start(o);
        if (ok) assets();
    }
    ~Headless() {
        if (ok) plat::runtime_shutdown();
    }
};

inline Headless& headless() {
    static Headless h;
    return h;
}

// A fresh story of `events` events in place of any earlier one, run through its first frame
// (the stage is set and the events counted).
inline Story* make(int events) {
    for (Story* s : plat::instances_of_type<Story>())
        plat::with_instance(s, [] { tavelo_object_clear(1); });
    Story::events = events;
    auto* s = static_cast<Story*>(plat::instance_create(0, 0, plat::object_index<Story>()));
    plat::runtime_frame();
    return s;
}

// Runs frames until the story stands at `event` with no jump pending or running; the frames
// run, or -1 when it did not get there within `limit`.
inline int run_until_at(Story* s, int event, int limit = 1000) {
    for (int f = 1; f <= limit; ++f) {
        plat::runtime_frame();
        if (s->event_current == event && s->event_skip == -1 && s->event_skip_id == -1 &&
            s->event_skip_label == plat::Value(-1))
            return f;
    }
    return -1;
}

}  // namespace long_story
