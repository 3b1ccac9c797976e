/*
 * Draws engine state over the finished frame, in room coordinates offset by the view.
 * sys_debug_draw sets the console font, draws the camera gizmo if enabled, then the two text
 * blocks, restores the drawing defaults and lastly calls the console bar hook. Distances are
 * multiples of the font size, so the layout scales with the font. The texts come from functions
 * that only read the engine object and the globals, and give an empty string when no engine object
 * is running.
 */
#include "engine/core/debug_overlay.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <string_view>

#include "engine/core/engine_object.h"
#include "engine/core/queries.h"
#include "engine/core/backlog_store.h"
#include "platform/draw.h"
#include "platform/font.h"

namespace {

std::string num(double n) { return plat::number_to_text(n); }

// A caption put together by appending (GCC 12 warns, wrongly, of overlapping copies in
// "literal" + std::string here).
std::string join(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts) out += p;
    return out;
}

// Blue-green-red order puts red in the lowest byte: 255 is red, 255 * 256 = 65280 is green, and
// their sum 65535 is yellow.
constexpr int colour_green = 65280;
constexpr int colour_yellow = 65535;
constexpr int colour_red = 255;
constexpr int colour_light_grey = 15658734;

void text_at(double x, double y, int halign, const std::string& s) {
    plat::draw_set_halign(halign);
    plat::draw_text(x, y, s);
}

void draw_gizmo(const EngineObject* e, double view_x, double view_y, double fs) {
    const double cx = view_x + 0.5 * global.display_width;
    const double cy = view_y + 0.5 * global.display_height;
    const double rad = e->per_rot * std::numbers::pi / 180.0;
    // Half the length of the cross, 1.5 font sizes, turned by per_rot. At 0 degrees s is 0, so the
    // line lies flat and the arrow points up. At 90 degrees with size 10, s is 15 and c is 0: the
    // line stands upright and the arrow points left, a counter-clockwise turn.
    const double s = std::sin(rad) * 1.5 * fs;
    const double c = std::cos(rad) * 1.5 * fs;

    plat::draw_set_colour(colour_green);
    plat::draw_line(cx - c, cy + s, cx + c, cy - s);
    plat::draw_arrow(cx + s, cy + c, cx - s, cy - c, 0.75 * fs);
    text_at(cx + 2 * fs, cy - 3 * fs, plat::fa_left, sys_debug_caption_rot());
    text_at(cx - fs, cy + 1.5 * fs, plat::fa_right, sys_debug_caption_pos());

    // The camera offset is drawn from the view centre to its end point, with the strength written
    // at the midpoint; the red cross below marks that end.
    const double px = cx + e->per_xoffset, py = cy + e->per_yoffset;
    plat::draw_set_colour(colour_yellow);
    plat::draw_line(cx, cy, px, py);
    text_at((cx + px) / 2, (cy + py) / 2, plat::fa_right, sys_debug_caption_strength());

    const double arm = 0.75 * fs;
    plat::draw_set_colour(colour_red);
    plat::draw_line(px - arm, py, px + arm, py);
    plat::draw_line(px, py - arm, px, py + arm);
    text_at(px - 2 * fs, py - 3 * fs, plat::fa_right, sys_debug_caption_zoom());
    text_at(px + fs, py + 1.5 * fs, plat::fa_left, sys_debug_caption_offset());
}

}  // namespace

std::string sys_debug_caption_rot() {
    const EngineObject* e = sys_engine();
    return e ? join({"(", num(e->per_rot), "deg)"}) : "";
}
std::string sys_debug_caption_pos() {
    const EngineObject* e = sys_engine();
    return e ? join({"(", num(e->per_x), "x, ", num(e->per_y), "y)"}) : "";
}
std::string sys_debug_caption_strength() {
    const EngineObject* e = sys_engine();
    // Strength is shown from the foreground value, whereas the zoom caption uses the background
    // one.
    return e ? join({"(", num(e->per_strength_fg), "st)"}) : "";
}
std::string sys_debug_caption_zoom() {
    const EngineObject* e = sys_engine();
    return e ? join({"(", num(e->per_zoom_bg), "zm)"}) : "";
}
std::string sys_debug_caption_offset() {
    const EngineObject* e = sys_engine();
    return e ? join({"(", num(e->per_xoffset), "px, ", num(e->per_yoffset), "py)"}) : "";
}

std::string sys_debug_stats_left() {
    const EngineObject* e = sys_engine();
    if (!e || global.debug_stats != 1) return "";
    // The leading line breaks leave room under "DEBUG MODE", which precedes this text on its first
    // line. The right block begins with the same three, so both start level.
    return "\n\n\nResolution: " + num(global.display_width) + "x" + num(global.display_height) +
           "\n\n\nLog entries: " + num(tavelo_log_count()) +
           "\n\n\nEvent Pause: " + num(e->event_pause) +
           "\n\nAction Pause: " + num(e->action_pause) +
           "\n\nAuto Pause: " + num(global.text_auto_pause - global.text_auto_current) +
           "\n\nOption Pause: " + num(e->option_pause) +
           "\n\n\nEvent Object: " + e->object_name() +
           "\n\nEvent Current: " + num(e->event_current) +
           "\n\nEvent Total: " + num(e->event_count) +
           "\n\n\nAction Current: " + num(e->action_complete) +
           "\n\nAction Total: " + num(e->action_count);
}

std::string sys_debug_stats_right() {
    const EngineObject* e = sys_engine();
    if (!e || global.debug_stats != 1) return "";
    auto rows = [](plat::Handle t) { return num(sys_table_rows(t)); };
    return "\n\n\nActive Entities:\n\nScenes: " + rows(e->ds_scene) +
           "\n\nChars [Atts]: " + rows(e->ds_character) + " [" + num(e->attach_count) + "]" +
           "\n\nEmotes: " + rows(e->ds_emote) +
           "\n\nEffects: " + rows(e->ds_effect) +
           "\n\nTextboxes: " + rows(e->ds_textbox) +
           "\n\nText: " + rows(e->ds_text) +
           "\n\nLabels: " + rows(e->ds_label) +
           "\n\nPrompts: " + rows(e->ds_prompt) +
           "\n\nButtons [Log]: " + rows(e->ds_button) + " [" + rows(global.ds_log_button) + "]" +
           "\n\nOptions: " + rows(e->ds_option) +
           "\n\nAudio [Vox]: " + rows(e->ds_audio) + " [" + rows(e->ds_vox) + "]";
}

void sys_debug_draw(double view_x, double view_y) {
    const EngineObject* e = sys_engine();
    if (!e) return;
    const int font = e->fnt_console;
    // Without the console font the size is 0: text is still drawn, but the margins vanish and the
    // gizmo's cross shrinks to a point.
    const double fs = plat::font_exists(font) ? plat::font_get_size(font) : 0;
    if (plat::font_exists(font)) plat::draw_set_font(font);

    if (global.debug_helpers == 1) draw_gizmo(e, view_x, view_y, fs);

    plat::draw_set_colour(colour_light_grey);
    text_at(view_x + 2 * fs, view_y + 3 * fs, plat::fa_left, "DEBUG MODE" + sys_debug_stats_left());
    text_at(view_x + global.display_width - 2 * fs, view_y + 3 * fs, plat::fa_right,
            sys_debug_stats_right());

    // Alignment, colour and font persist between draw calls, so they are put back for whatever
    // draws next.
    plat::draw_set_halign(plat::fa_left);
    plat::draw_set_colour(colour_white);
    const int default_font = plat::font_find("fnt_default");
    if (plat::font_exists(default_font)) plat::draw_set_font(default_font);

    // The hook is null until the console sets it. The bar sits on the bottom edge: at font size 12
    // and height 720 it starts 684 below the view top and is 36 high.
    if (sys_debug_console_bar) {
        if (plat::font_exists(font)) plat::draw_set_font(font);
        sys_debug_console_bar(view_x, view_y + global.display_height - 3 * fs,
                              global.display_width, 3 * fs);
        if (plat::font_exists(default_font)) plat::draw_set_font(default_font);
    }
}
