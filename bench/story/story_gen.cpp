// The generated story and its headless session.
#include "bench/story/story_gen.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/boot.h"
#include "engine/core/constants.h"
#include "engine/core/events.h"
#include "engine/core/jumps.h"
#include "engine/stage/attachment.h"
#include "engine/stage/character.h"
#include "engine/stage/scene.h"
#include "engine/text/dialogue.h"
#include "engine/text/label.h"
#include "engine/text/prompt.h"
#include "engine/text/textbox.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/runtime.h"

namespace bench_story {
namespace {

Assets made;
int session = -1;  // -1 not tried, 0 failed, 1 running

// Words of the generated lines; a small fixed generator picks them, so every run and every
// program reads the same story.
constexpr const char* words[] = {
    "the",    "rain",   "harbour", "lantern", "quay",   "letter", "boat",  "bell",   "night",
    "she",    "said",   "never",   "again",   "slowly", "under",  "stone", "bridge", "river",
    "waited", "softly", "tomorrow", "comes",  "light",  "across", "old",   "market", "door"};
constexpr int word_count = sizeof(words) / sizeof(words[0]);

// A linear congruential step that wraps modulo 2^32. The low byte is shifted out because the low
// bits of such a generator repeat with short periods, so callers get the upper 24 bits.
std::uint32_t next(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// A line of 12 to 20 words; every fifth line carries a colour tag, every seventh a pause.
std::string make_line(int event) {
    // The seed comes from the event number alone, so event 7 reads the same in a story of 10
    // events as in one of 10000.
    std::uint32_t state = static_cast<std::uint32_t>(event) * 2654435761u + 17u;
    // The remainder is 0 to 8, which gives the 12 to 20 words; words 3 and 6, where the tags go,
    // therefore exist in every line.
    const int n = 12 + static_cast<int>(next(state) % 9);
    std::string out;
    for (int w = 0; w < n; ++w) {
        if (w) out += ' ';
        const char* word = words[next(state) % word_count];
        if (w == 3 && event % 5 == 0) {
            out += "[color=#FFCC00]";
            out += word;
            out += "[/color]";
        } else {
            out += word;
        }
        // Event 0 passes both tests, so the setup line carries a colour tag and a pause; the next
        // line with both is event 35.
        if (w == 6 && event % 7 == 0) out += "[pause=0.1]";
    }
    out += '.';
    return out;
}

// A prefix and a number ("C3", "a1"), appended rather than concatenated (GCC 12 warns falsely
// on a literal plus a temporary string).
std::string numbered(const char* prefix, int n) {
    std::string out(prefix);
    out += std::to_string(n);
    return out;
}

// Spreads the characters from x 120 in steps of 1040 / characters: with 10 of them C0 stands at
// 120 and C9 at 1056. The max keeps a count of 0 from dividing by zero.
double char_x(int c, int characters) { return 120.0 + 1040.0 * c / std::max(1, characters); }

void setup_event(const GenStory& s) {
    const Assets& a = made;
    tavelo_scene_create("bg", a.background, 0, 0, 100, 0, 0, value_none, 0);
    if (s.shape.scenes >= 2)
        tavelo_scene_create("bg2", a.background_alt, 0, s.shape.height / 2.0, 90, 0, 0, value_none,
                            0);
    if (s.shape.scenes >= 3)
        tavelo_scene_create("fg", a.background_alt, 0, s.shape.height - 80.0, 5, 0, 1, value_none,
                            0);
    tavelo_textbox_create("tb", a.textbox, 40, 500, 10, value_none, 0);
    for (int c = 0; c < s.shape.characters; ++c) {
        const std::string name = numbered("C", c);
        tavelo_char_create(name, a.body, a.face_idle, a.face_talk, char_x(c, s.shape.characters),
                           200, 50 + c, 40, 20, 0, value_none, 0);
        // Neighbouring attachments sit 30 apart and alternate between 5 and -5 in the next
        // argument, so a character with two has one of each.
        for (int k = 0; k < s.shape.attachments; ++k)
            tavelo_attach_create(name, numbered("a", k), a.attachment, 10 + 30 * k, 60,
                                 k % 2 == 0 ? 5 : -5, value_none, 0);
    }
    tavelo_label_create("names", -1, 60, 470, 0, 600, a.label_font, 16711935, value_none, 0);
    tavelo_prompt_create("prompt", a.prompt, value_none, a.prompt, -1, -1, 0, value_none, 0);
    tavelo_text_create("txt", speaker_of(0, s.shape.characters), s.lines[0], 60, 520, 0, 1100,
                       a.font, colour_white, value_none, 0);
}

// One generated event: a scene or textbox modify, a character move (its depth unchanged), an
// event pause and the next line.
void story_event(const GenStory& s, int i) {
    // At least 1, so the remainders below are defined; a story without characters still gets the
    // speaker "C0", but skips the move.
    const int chars = std::max(1, s.shape.characters);
    if (i % 2 == 0)
        tavelo_scene_modify_style("bg", (i * 40503) & 0xFFFFFF, colour_white, colour_white,
                                  colour_white, 1, 0.5);
    else
        tavelo_textbox_modify_pos("tb", 40 + (i % 3) * 4, 500, 10, 1, 0, 0.5);
    if (s.shape.characters > 0) {
        const int c = i % chars;
        // Event 13 with 10 characters moves C3: its base x is 432, the offset 1 * 10 - 15 makes it
        // 427, and y is 205. Offsets start from the base place, so moves do not add up over the
        // story.
        tavelo_char_modify_pos(numbered("C", c), char_x(c, chars) + (i % 4) * 10 - 15,
                               200 + (i % 3) * 5, 50 + c, 1, 0, 0.4);
    }
    tavelo_event_pause(0.2);
    tavelo_text_replace("txt", speaker_of(i, chars), s.lines[static_cast<size_t>(i)], -1, -1,
                        0.3);
}

}  // namespace

const Assets& assets() { return made; }

std::string speaker_of(int event, int characters) {
    return numbered("C", event % std::max(1, characters));
}

void GenStory::on_create() {
    tavelo_object_init();
    global.text_speed = 25;
}

// Every tavelo_event call is reached on every step, whether or not its body runs, so the engine
// meets the events in the same order each time. With 1000 events the setup is 0, the loop covers 1
// to 998 and the labelled one is 999; with 2 the loop is empty.
void GenStory::on_step() {
    tavelo_event_set_target();
    if (tavelo_event()) setup_event(*this);
    const int n = shape.events;
    for (int i = 1; i < n - 1; ++i)
        if (tavelo_event()) story_event(*this, i);
    if (tavelo_event("last")) story_event(*this, n - 1);
    tavelo_event_reset_target();
}

void GenStory::on_draw() { tavelo_object_draw(0, 0, 1, 1); }

bool session_start(int width, int height) {
    if (session >= 0) return session == 1;
    // Set before anything can fail, so a failed start is remembered and not tried again; the sizes
    // passed to later calls are ignored.
    session = 0;
    // The last argument 0 keeps a value already in the environment, so a caller can choose another
    // driver from outside.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    plat::object_register<GenStory>("obj_bench_story");
    plat::RoomDef room;
    room.name = "rm_bench_story";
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
    // On failure the handles in made keep their -1, since fonts and sprites are added only once
    // the runtime is up.
    if (!plat::runtime_start(o)) return false;
    const std::string sans = plat::font_system_path("sans");
    made.font = plat::font_add(sans, 22, "fnt_bench_story");
    made.label_font = plat::font_add(sans, 20, "fnt_bench_story_label");
    made.background = plat::sprite_add_solid(width, height, 0x604030, 1, "spr_bench_bg");
    made.background_alt = plat::sprite_add_solid(width, height, 0x305060, 1, "spr_bench_bg2");
    // 80 narrower than the window: at 1280 the box is 1200 wide and, placed at x 40 by
    // setup_event, leaves 40 on each side.
    made.textbox = plat::sprite_add_solid(width - 80, 180, 0x302020, 0.9, "spr_bench_box");
    made.body = plat::sprite_add_solid(160, 400, 0x8090A0, 1, "spr_bench_body");
    made.face_idle = plat::sprite_add_solid(60, 60, 0xC0D0E0, 1, "spr_bench_face");
    made.face_talk = plat::sprite_add_solid(60, 60, 0xA0B0F0, 1, "spr_bench_talk");
    made.attachment = plat::sprite_add_solid(40, 40, 0x20A020, 1, "spr_bench_attach");
    made.prompt = plat::sprite_add_solid(14, 14, 0xFFFFFF, 1, "spr_bench_prompt");
    session = 1;
    return true;
}

GenStory* story_running() {
    auto all = plat::instances_of_type<GenStory>();
    return all.empty() ? nullptr : all.front();
}

GenStory* story_start(const Shape& shape) {
    if (!session_start(shape.width, shape.height)) return nullptr;
    // The clear runs as the old story, because tavelo_object_clear is not told which object to
    // work on.
    if (GenStory* old = story_running())
        plat::with_instance(old, [] { tavelo_object_clear(1); });
    if (plat::room_current() < 0) plat::runtime_frame();  // enters the room
    auto* s = plat::instance_create<GenStory>(0, 0);
    // on_create has already run by now, so shape and lines must be filled here, before the first
    // frame's on_step reads them.
    s->shape = shape;
    // on_step needs a setup event and a separate last one, hence at least 2. The loop below uses
    // the raised count, so each event has its line.
    s->shape.events = std::max(2, shape.events);
    s->lines.reserve(static_cast<size_t>(s->shape.events));
    for (int i = 0; i < s->shape.events; ++i) s->lines.push_back(make_line(i));
    plat::runtime_frame();
    return s;
}

void request(GenStory& s, const std::function<void()>& fn) { plat::with_instance(&s, fn); }

void step_only(GenStory& s) {
    plat::with_instance(&s, [&] { s.on_step(); });
}

void mark_all_read(GenStory& s) {
    plat::with_instance(&s, [&] {
        // Uses the stored count, already raised to at least 2, so it covers the same numbers as
        // on_step.
        for (int i = 0; i < s.shape.events; ++i) sys_read_mark(s, i);
    });
}

bool settled(const GenStory& s) {
    // Each jump field must be at its resting value, and the global read-skip off; a label that
    // holds text counts as a jump still under way.
    return s.event_skip < 0 && s.event_skip_id == -1 && s.event_skip_read == 0 &&
           !s.event_skip_label.is_text() && global.read_skip == 0;
}

bool run_until_event(GenStory& s, int event, int max_frames) {
    for (int f = 0; f < max_frames; ++f) {
        // Tested before each frame, so a story already there costs no frame; the test after the
        // loop sees the result of the last frame. With max_frames 0 only that final test runs.
        if (s.event_current == event && settled(s)) return true;
        plat::runtime_frame();
    }
    return s.event_current == event && settled(s);
}

}  // namespace bench_story
