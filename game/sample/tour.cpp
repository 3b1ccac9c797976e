// The sample tour's 66 events. Colours are blue-green-red numbers; the words are the story
// text's rows "obj_demo_classic_new_N" (game/scenes/text/tour.cpp).
#include "game/sample/tour.h"

#include "engine/core/scaling.h"
#include "engine/entity/entity_ops.h"
#include "engine/interaction/option_block.h"
#include "engine/motion/deform.h"
#include "engine/motion/keyframes/animations.h"
#include "engine/motion/transition.h"
#include "engine/tavelo.h"
#include "game/frontend/game_assets.h"
#include "platform/font.h"
#include "platform/window.h"

namespace game {
namespace {

// Read in hex as blue, green, red: orange 4235519 is 40A0FF, so blue 64, green 160 and red 255.
constexpr int white = 16777215, grey = 12632256, black = 0, yellow = 65535, orange = 4235519,
              cyan = 16776960, blue = 16711680, red = 255;
constexpr const char* joe = "Robo Joe";
constexpr const char* schmo = "Robo Schmo";
// Where a robot's face sits on its body.
constexpr double face_x = 222, face_y = 100;

int font(std::string_view name) {
    const int f = plat::font_find(name);
    return f > 0 ? f : -1;
}

// Wraps tavelo_set_speed in the script signature so that opening() can hand it to
// tavelo_script_execute_ext with 25 as args[0]; without arguments the speed stays as it is.
plat::Value set_speed_script(plat::ScriptArgs args) {
    if (!args.empty()) tavelo_set_speed(args[0].num());
    return {};
}

void replace_all(std::string& s, std::string_view what, std::string_view with) {
    // The search resumes after the inserted text, so a replacement that contains the token itself
    // cannot loop forever.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

}  // namespace

// main stores the --voice-lang value through this reference before the tour starts, and on_create
// reads it there; a later change has no effect on an object already created.
std::string& tour_voice_lang() {
    static std::string lang;
    return lang;
}

void TourObject::on_create() {
    tavelo_object_init();
    tavelo_set_scale(0);
    tavelo_set_lang("en-US");
    if (!tour_voice_lang().empty()) tavelo_set_lang(tour_voice_lang(), 1);
    tavelo_set_cursor(spr(19), spr(20));
    const plat::Os os = plat::os_type();
    str_log_btn = os == plat::Os::android || os == plat::Os::ios ? "back button" : "L key";
}

// The count must match first: event_current >= event_count alone would also hold while both are 0.
// With last_event at 65 this needs 66 counted events and event_current at 66 or more, past the
// last one.
bool TourObject::finished() const {
    return event_count == last_event + 1 && event_current >= event_count;
}

// Builds the text of an event's row in a copy, filling {log_btn} and then {link}. The link's words
// come from their own row, "36_link", and go in after the first pass, so a {log_btn} inside them
// would stay unfilled.
std::string TourObject::words(int event) const {
    std::string text(story_text(story_key(object_name_text, event)));
    replace_all(text, "{log_btn}", str_log_btn);
    const std::string link(story_text(story_key(object_name_text, "36_link")));
    replace_all(text, "{link}",
                "[color=#FF8000][link=ev_other, ev_user0]" + link + "[/link][/color]");
    return text;
}

// Swaps the text of "txt", which opening() created, for the current event's row. Without a row
// nothing changes, so the previous line stays; a row without a speaker, and no override, passes -1
// in place of a name.
void TourObject::line_of(std::string_view speaker_override) {
    const StoryLine* l = line();
    if (!l) return;
    const std::string_view who = speaker_override.empty() ? l->speaker : speaker_override;
    tavelo_text_replace("txt", who.empty() ? plat::Value(-1) : plat::Value(std::string(who)),
                        words(event_id), -1, -1, 0.5);
}

// Asks for the line in both languages, each call tagged with its own: voices(2) names va_classic2
// for en-US and va_classic2_jp for ja. The row only tells whose voice it is, voice_id before
// speaker; without a row nothing plays.
void TourObject::voices(int number) {
    const StoryLine* l = story_line(story_key(object_name_text, event_id));
    if (!l) return;
    const std::string who(l->voice_id.empty() ? l->speaker : l->voice_id);
    const std::string name = "va_classic" + std::to_string(number);
    tavelo_audio_play_voice(who, sound_named(name), 1, 0, "en-US");
    tavelo_audio_play_voice(who, sound_named(name + "_jp"), 1, 0, "ja");
}

// Any mood other than "annoyed" or "scared", such as "default", gives the normal idle and talk
// pair, which is how an expression is reset.
void TourObject::faces(std::string_view who, std::string_view mood) const {
    const int body = sprite_named("spr_robot_body");
    int idle = sprite_named("spr_robot_idle"), talk = sprite_named("spr_robot_talk");
    if (mood == "annoyed") {
        idle = sprite_named("spr_robot_annoyed");
        talk = sprite_named("spr_robot_annoyed_talk");
    } else if (mood == "scared") {
        // One sprite serves both states, so a scared robot's face does not change while it talks.
        idle = talk = sprite_named("spr_robot_scared");
    }
    // Flip 0 keeps the facing: Schmo stays turned towards Joe.
    tavelo_char_replace(std::string(who), body, idle, talk, face_x, face_y, 0, 0);
}

void TourObject::emote(int sprite, double x, double y) {
    tavelo_emote_create_ext("emote", spr(sprite), 0, 0, x, y, -1, 1, 1, 0, white, white, white,
                            white, 1, 1);
}

// Event 0: the stage is set, and Joe's first line breaks off by itself.
void TourObject::opening() {
    const plat::Value fade = script(trans_fade), wipe = script(trans_wipe_up);
    tavelo_scene_create_ext("bg", sprite_named("spr_scene_classic"), value_unset, value_unset,
                            W() * 0.5, H() * 0.5, 0, scale_fill, 0, scene_layer_bg, fade, 0.5, 1);
    tavelo_char_create_ext(joe, sprite_named("spr_robot_body"), sprite_named("spr_robot_idle"),
                           sprite_named("spr_robot_talk"), 0, origin_end, 0, H(), -2, face_x,
                           face_y, scale_relative_height, 0, 3, script(trans_slide_right), 0.5, 1);
    tavelo_textbox_create("tb", spr(13), 0, H(), 0, wipe, 0.75);
    // Event 0 creates "txt" here instead of calling line_of(), which replaces a text and so needs
    // one to exist.
    tavelo_text_create("txt", joe, words(0), W() * 0.15, H() - 160, 0, W() * 0.7,
                       font("fnt_open"), white, wipe, 0.75);
    tavelo_label_create("names", -1, W() * 0.13, H() - 210, 0, W() * 0.5, font("fnt_open_bold"),
                        orange, wipe, 0.8);
    tavelo_prompt_create("prompt", spr(15), value_none, spr(16), -1, -1, 0, fade, 1);
    breathe(joe, 3.35);
    tavelo_text_modify_style("txt", white, white, grey, grey, black, black, 1, 0);
    label_colours(yellow, orange);
    tavelo_script_execute_ext(set_speed_script, 25);
    tavelo_event_pause(0.15);
    line();  // notes the row as shown (the creation above shows it)
    voices(1);
}

// Events 0 to 9: the two robots, beeps, typing and markup.
void TourObject::first_part() {
    if (tavelo_event(0, 1)) opening();
    if (tavelo_event()) {  // 1
        tavelo_char_create_ext(schmo, sprite_named("spr_robot_body"),
                               sprite_named("spr_robot_idle"), sprite_named("spr_robot_talk"), 0,
                               origin_end, W(), H(), -1, face_x, face_y, scale_relative_height, 1,
                               3.25, script(trans_slide_left), 0.5, 1);
        line_of();
        breathe(schmo, 3.53);
        label_colours(cyan, blue);
        voices(2);
    }
    if (tavelo_event()) {  // 2: from here every typed letter of either robot beeps
        tavelo_vox_play(joe, snd(3), 0.75, 1.75, 1);
        tavelo_vox_play(schmo, snd(3), 0.75, 1.75, 1);
        line_of();
    }
    for (int i = 3; i <= 5; ++i)
        if (tavelo_event()) line_of();
    if (tavelo_event()) {  // 6: the line eases to a new origin and wrap width
        line();  // notes the row as shown
        tavelo_text_replace_ext("txt", -1, words(6), 0, 0, value_none, W() * 0.7, -1, -1, 0.5, 1);
    }
    for (int i = 7; i <= 9; ++i)
        if (tavelo_event()) line_of();
}

// Events 10 to 14: faces change, and the screen flashes and shakes.
void TourObject::faces_and_effects() {
    if (tavelo_event()) {  // 10
        faces(joe, "annoyed");
        line_of();
    }
    if (tavelo_event()) line_of();  // 11
    if (tavelo_event()) {           // 12
        faces(schmo, "scared");
        faces(joe, "default");
        line_of();
        tavelo_effect_start("flash", ef_scrn_flash, 0.33, 0, 0);
        tavelo_perspective_anim_start(script(anim_impact), 0.33, 0, 0);
        // The pause is as long as the flash and the impact, 0.33, so that Joe's quake follows them
        // instead of overlapping.
        tavelo_event_pause(0.33);
        tavelo_char_anim_start(joe, script(anim_quake), 0.25, 0, 0);
    }
    if (tavelo_event()) line_of();  // 13
    if (tavelo_event()) {           // 14
        faces(schmo, "default");
        line_of();
    }
}

// Events 15 to 21: colours, and the backlog with its key.
void TourObject::the_backlog_lesson() {
    for (int i = 15; i <= 21; ++i)
        if (tavelo_event()) line_of();
}

// Events 22 to 25: the choice; "no" plays 23 to 25, "yes" jumps over them to 26.
void TourObject::the_choice() {
    if (tavelo_event("choice")) {  // 22
        const plat::Value slide = script(trans_slide_right);
        const int idle = sprite_named("spr_option_default"),
                  hover = sprite_named("spr_option_light_hover"),
                  select = sprite_named("spr_option_select"), bold = font("fnt_open_bold");
        if (tavelo_option(W() * 0.5, H() * 0.25, 0.5, 0.5, snd(1), snd(2))) {
            tavelo_option_create_transformed("yes", caption("yes"), idle, hover, select, 0, 0, -1,
                                             bold, white, 0, 0, 1.1, black, 0, 0, 1.2, yellow,
                                             0.25, slide, 0.75, 27);
            tavelo_option_create_transformed("no", caption("no"), idle, hover, select, 50, 125,
                                             -2, bold, white, 0, 0, 1.1, black, 0, 0, 1.2, yellow,
                                             0.25, slide, 1.25, 27);
        }
        // Until an option is picked, pick matches neither name and no jump is made. "no" goes to
        // result_no, the next event, and runs on through 25 into result_yes; "yes" goes there
        // directly.
        const plat::Value pick = tavelo_get_option();
        if (pick == plat::Value("yes")) tavelo_goto("result_yes");
        else if (pick == plat::Value("no")) tavelo_goto("result_no");
    }
    if (tavelo_event("result_no")) {  // 23
        faces(joe, "annoyed");
        line_of();
        emote(12, 450, 48);
    }
    if (tavelo_event()) line_of();  // 24
    if (tavelo_event()) {           // 25
        // Undoes the annoyed face of event 23, so both branches reach 26 with the same Joe.
        faces(joe, "default");
        line_of();
        tavelo_char_anim_start(joe, script(anim_wobble), 0.25, 0, 0);
    }
}

// Events 26 to 46: the branches meet; colours, a gradient, a link and the controls.
void TourObject::colours_and_links() {
    // The label is both the jump target for "yes" and the event that follows 25, so renaming it
    // means changing the tavelo_goto above.
    if (tavelo_event("result_yes")) line_of();  // 26
    for (int i = 27; i <= 32; ++i)
        if (tavelo_event()) line_of();
    if (tavelo_event()) {  // 33
        faces(schmo, "scared");
        line_of();
    }
    if (tavelo_event()) {  // 34
        faces(schmo, "default");
        line_of();
    }
    for (int i = 35; i <= 46; ++i)  // 36 holds the link to user event 0
        if (tavelo_event()) line_of();
}

// Events 47 to 54: Joe chases Schmo off the stage.
void TourObject::the_chase() {
    if (tavelo_event()) {  // 47
        faces(schmo, "annoyed");
        line_of();
    }
    if (tavelo_event()) {  // 48
        faces(schmo, "scared");
        line_of();
        // Measured before Joe is enlarged below. With H() 1080 and a height of 900 the emote gets
        // y 228, 48 below the top of his picture.
        emote(11, 450, H() - tavelo_get_height(joe, tavelo_type_char) + 48);
        // Event 54 stops this quake with tavelo_char_anim_stop; moving one means looking at the
        // other.
        tavelo_char_anim_start(joe, script(anim_quake), 0.15, 1, 0);
        tavelo_char_modify_ext(joe, 0, H() + 32, -1, 1.1, 1.1, 0, red, red, white, white, 1, 0.5,
                               28);
    }
    for (int i = 49; i <= 50; ++i)
        if (tavelo_event()) line_of();
    if (tavelo_event()) {  // 51: no line; it moves on once its actions are done
        // W() - 450 mirrors Joe's 450: on a view 1920 wide the emote is at 1470.
        emote(11, W() - 450, H() - tavelo_get_height(schmo, tavelo_type_char) + 48);
        tavelo_char_modify_ext(schmo, W(), H() + 32, -1, 0.9, 0.9, 0, cyan, cyan, white, white, 1,
                               0.5, 28);
    }
    if (tavelo_event(0.5, 1)) {  // 52
        tavelo_effect_start("flash", ef_scrn_flash, 0.33, 0, 0);
        line_of();
    }
    // The last use of schmo by name; a call that names him after this would have no character to
    // act on.
    if (tavelo_event(0.5, 1)) tavelo_char_destroy(schmo, script(trans_slide_left), 0.5);  // 53
    if (tavelo_event()) {  // 54
        line_of();
        // Takes back event 48's red tint, 1.1 scale and 32 pixel drop while moving Joe to x 256.
        tavelo_char_modify_ext(joe, 256, H(), -1, 1, 1, 0, white, white, white, white, 1, 1, 30);
        tavelo_char_anim_stop(joe);
    }
}

// Events 55 to 65: Joe alone, the beeps stop, his last line in his own voice, and the fade.
void TourObject::the_farewell() {
    if (tavelo_event()) {  // 55
        faces(joe, "annoyed");
        line_of();
    }
    if (tavelo_event()) line_of();  // 56
    if (tavelo_event()) {           // 57: he turns round and walks
        faces(joe, "default");
        tavelo_char_modify_ext(joe, 1024, H(), -1, -1, 1, 0, white, white, white, white, 1, 0.5, 1);
        line_of();
    }
    for (int i = 58; i <= 60; ++i)
        if (tavelo_event()) line_of();
    // Ends the beeps that event 2 began, one event before Joe speaks with a recorded voice.
    if (tavelo_event()) tavelo_vox_stop(id_all);  // 61
    if (tavelo_event(0, 1)) {                     // 62
        line_of();
        voices(3);
    }
    if (tavelo_event()) {  // 63: a black cover over everything, still clear
        tavelo_scene_create("fade", sprite_named("spr_scene_classic"), 0, 0, -1, 1, scene_layer_fg,
                            value_none, 0);
        // The four blacks turn the scene picture into a plain cover, kept invisible here so that
        // nothing changes on screen before event 64 fades.
        tavelo_scene_modify_style("fade", black, black, black, black, 0, 0);
    }
    if (tavelo_event(1, 1)) fade_out(5);  // 64
    if (tavelo_event()) clear_stage();    // 65: the story ends on an empty stage
}

// Runs the parts in story order. Events are numbered by the order of the tavelo_event calls, and
// line_of() finds its row by that number, so adding, removing or moving one shifts the rows of
// those that follow; words(0), words(6), last_event and the row "36_link" hold fixed numbers that
// must be kept in step.
void TourObject::story() {
    first_part();
    faces_and_effects();
    the_backlog_lesson();
    the_choice();
    colours_and_links();
    the_chase();
    the_farewell();
}

}  // namespace game
