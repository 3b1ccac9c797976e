/*
 * Connects the engine's object callbacks to a scene's story and turns the scenes' repeated forms
 * into engine actions. Each step runs the whole of story(), whose event blocks call these helpers;
 * words and clips are looked up by object name and current event number. The helpers share
 * entities by fixed name ("tb", "txt", "names", "prompt", "fade"), so order matters:
 * dialogue_layer() and first_line() come before say(), and an ending runs fade_layer(),
 * fade_out(), clear_stage() and next_room() in successive events.
 */
#include "game/scenes/scene_object.h"

#include "engine/core/console.h"
#include "engine/core/scaling.h"
#include "engine/entity/entity_ops.h"
#include "engine/interaction/button_nav.h"
#include "engine/interaction/option_block.h"
#include "engine/motion/deform.h"
#include "engine/motion/keyframes/animations.h"
#include "engine/motion/transition.h"
#include "engine/tavelo.h"
#include "engine/text/dialogue.h"
#include "engine/text/label.h"
#include "engine/text/prompt.h"
#include "game/frontend/game_assets.h"
#include "platform/input.h"
#include "platform/services.h"
#include "platform/window.h"

namespace game {
namespace {

constexpr const char* lang = "en-US";
constexpr int white = 16777215, magenta = 16711935;

// Lets a jump be queued as an engine action: jump() hands over this function and the label, which
// arrives as args[0]. Without arguments it does nothing.
plat::Value goto_script(plat::ScriptArgs args) {
    if (!args.empty()) tavelo_goto(args[0]);
    return {};
}

plat::Value room_goto_script(plat::ScriptArgs args) {
    if (!args.empty()) tavelo_room_goto(args[0].as_int());
    return {};
}

}  // namespace

plat::Value script(plat::ScriptFn fn) { return plat::Value(plat::script_ref(fn)); }

// Built on the first call and then shared by every scene object. Keys are appended without a check
// for duplicates, so a line entered twice is listed twice.
std::vector<std::string>& story_keys_shown() {
    static std::vector<std::string> keys;
    return keys;
}

std::vector<std::string>& story_keys_missing() {
    static std::vector<std::string> keys;
    return keys;
}

void SceneObject::on_create() {
    tavelo_object_init();
    tavelo_set_scale(0);
    tavelo_set_speed(text_speed());
    tavelo_set_lang(lang);
    plat::analytics_event(analytics_event());
    tavelo_set_cursor(spr(19), spr(20));
    const plat::Os os = plat::os_type();
    str_log_btn = os == plat::Os::android || os == plat::Os::ios ? "back button" : "L key";
    // Runs last, so a scene's own set-up can replace a setting made above.
    on_setup();
}

void SceneObject::on_step() {
    tavelo_event_set_target();
    // story() runs in full on every step, not once per event, and its event blocks must be
    // evaluated between these two calls.
    story();
    tavelo_event_reset_target();
}

void SceneObject::on_draw() {
    const plat::View& v = plat::view(0);
    tavelo_object_draw(v.x, v.y, draw_multiplier(), 1);
}

void SceneObject::on_input() {
    using namespace plat;
    // The debug toggle needs Shift held and acts on the press of D; the controls below act on
    // release. The tests are independent, so two keys released in one step both take effect.
    if (key_held(key::shift) && key_pressed('D')) show_debug_tavelo();
    if (pointer_released(pointer_left)) tavelo_continue(snd(0));
    if (key_released(key::space)) tavelo_continue(snd(0));
    if (key_released('V')) tavelo_toggle_visible();
    if (key_released('P')) tavelo_toggle_pause(snd(0));
    if (key_released('A')) tavelo_toggle_auto(2, snd(0));
    if (key_released(key::down)) tavelo_option_nav(1);
    if (key_released(key::up)) tavelo_option_nav(-1);
    if (key_released(key::enter)) tavelo_option_select();
    if (backspace_leaves() && key_released(key::backspace)) tavelo_room_goto(0);
}

// The target of a text link naming user event 0 (no line of the episode carries one).
void SceneObject::on_user(int n) {
    if (n != 0) return;
    const bool was_fullscreen = plat::window_fullscreen();
    if (was_fullscreen) plat::window_set_fullscreen(false);
    plat::message_show_async("zenzizenzizenzic (n): A number raised to the eighth power");
    // Restored only if it was full screen before, so a windowed game stays windowed.
    if (was_fullscreen) plat::window_set_fullscreen(true);
}

double SceneObject::W() const { return plat::view(0).width; }
double SceneObject::H() const { return plat::view(0).height; }
bool SceneObject::entered() { return tavelo_event_entered(); }

// Returns null when the table has no row for this event. It is called on every step of the event,
// so the key is recorded only on the step that enters it.
const StoryLine* SceneObject::line() const {
    const std::string key = story_key(object_name(), event_id);
    const StoryLine* l = story_line(key);
    // A line an event skip passes is not shown: only the events the story stops at count.
    if (entered() && !sys_event_skip())
        (l ? story_keys_shown() : story_keys_missing()).push_back(key);
    return l;
}

// Goes through line(), so asking for the words also records the key as shown or missing.
std::string SceneObject::line_text() const {
    const StoryLine* l = line();
    return l ? std::string(l->text) : std::string();
}

// The key is built from the option's id in place of the event number, and it is not recorded in
// the key lists.
std::string SceneObject::caption(std::string_view option_id) const {
    return std::string(story_text(story_key(object_name(), option_id)));
}

void SceneObject::dialogue_layer(std::string_view speaker, const std::string& text,
                                 bool with_music) {
    const plat::Value wipe = script(trans_wipe_up);
    tavelo_textbox_create_ext("tb", spr(67), -1, -1, W() / 2, H() - 120, 0, scale_relative, wipe,
                              0.75, 1);
    tavelo_textbox_modify_pos("tb", W() / 2, H() - 120, 0, 2, 0, 0, 1);
    // Without a speaker "txt" is not created here, and the scene must call first_line() itself
    // before its first say().
    if (!speaker.empty()) first_line(speaker, text);
    tavelo_label_create("names", -1, 0.1 * W(), H() - 230, -1, 0.5 * W(), fnt(1), magenta, wipe,
                        1);
    tavelo_prompt_create("prompt", spr(15), -4, spr(16), -1, -1, -1, script(trans_fade), 1);
    if (with_music) tavelo_audio_play_music("bg_music", snd(195), 0.2, 10);
}

void SceneObject::first_line(std::string_view speaker, const std::string& text) {
    const plat::View& v = plat::view(0);
    // The text starts at 0.15 of the width and is 0.7 wide, leaving equal margins: in a view 1920
    // wide it runs from 288 to 1632.
    tavelo_text_create("txt", std::string(speaker), text, 0.15 * v.width, v.height - 160, -1,
                       0.7 * v.width, fnt(0), white, script(trans_wipe_up), 0.75);
}

void SceneObject::say() {
    const StoryLine* l = line();
    // With no row the previous words stay on screen and no clip plays; line() has already recorded
    // the missing key.
    if (!l) return;
    tavelo_text_replace("txt", std::string(l->speaker), std::string(l->text), -1, -1, 0.5);
    voice();
}

void SceneObject::voice() {
    // Looks the row up directly and not through line(), which would record the key a second time
    // when say() calls this.
    const StoryLine* l = story_line(story_key(object_name(), event_id));
    if (!l) return;
    const std::string who(l->voice_id.empty() ? l->speaker : l->voice_id);
    // A negative clip number means no clip, while 0 is a valid one. A row with two clips plays
    // both under the same voice id.
    for (int clip : {l->clip, l->clip2})
        if (clip >= 0) tavelo_audio_play_voice(who, snd(clip), 1, 0, 0, lang);
}

void SceneObject::label_colours(int top, int bottom) {
    tavelo_label_modify_style("names", top, top, bottom, bottom, 0, 0, 1, 0);
}

void SceneObject::breathe(std::string_view who, double pass) {
    tavelo_char_deform_start(std::string(who), script(def_breathe), pass, 1, 0);
}

void SceneObject::walk(std::string_view who, double x, double y, double z, double seconds,
                       double hop, bool hold, double ease) {
    const std::string name(who);
    tavelo_char_modify_pos(name, x, y, z, 1, 0, seconds, ease);
    tavelo_char_anim_start(name, script(anim_bounce), hop, 1, 0);
    // Without a hold the caller has to stop the hop, as scene 8 does with tavelo_char_anim_stop()
    // after the sisters' walk.
    if (!hold) return;
    // The pause lasts as long as the move, so the hop ends on arrival. Whatever the event does
    // after walk() waits too: Zino's 3 s walk in scene 6 holds its event for 3 s.
    tavelo_event_pause(seconds);
    tavelo_char_anim_stop(name);
}

SceneObject::Stance SceneObject::stance(std::string_view who) const {
    // The story's figures carry a top-left origin: each stands on its feet by these codes.
    if (who == "Mimi") return {0, origin_end, scale_relative, 3};
    // Any name other than Mimi ends up here, so a new character needs its own case if its body is
    // anchored differently.
    return {origin_end, origin_end, scale_relative, 3.25};
}

void SceneObject::enter(std::string_view who, int sprite, double x, double y, double z,
                        bool mirrored, double face_pause, double seconds, double face_x,
                        double face_y) {
    // Only the origins and scaling are taken from the stance; the face pause is the caller's
    // argument. A later body() applies the stance's pause instead, so the two should agree.
    const Stance s = stance(who);
    tavelo_char_create_ext(std::string(who), spr(sprite), -4, -4, s.xorig, s.yorig, x, y, z,
                           face_x, face_y, s.scaling, mirrored ? 1 : 0, face_pause,
                           script(trans_fade), seconds, 1);
}

void SceneObject::body(std::string_view who, int sprite, double seconds, bool flip, double ease) {
    // The ext form, since the simple one would take the body sprite's own (top-left) origin and
    // drop the figure below the stage.
    const Stance s = stance(who);
    // The -1 arguments keep what the character already has. flip turns the figure from its present
    // facing, so two flipped changes in a row bring it back, as Amarel's do in scene 5.
    tavelo_char_replace_ext(std::string(who), -1, spr(sprite), -1, -1, s.xorig, s.yorig, -1, -1,
                            s.scaling, flip ? 1 : 0, s.face_pause, seconds, ease);
}

// Called on every step of the decision event. tavelo_option() guards the creation of the two
// options, while the answer is polled each time; the caller must act on it or store it at once.
plat::Value SceneObject::decision(std::string_view first, std::string_view second,
                                  bool both_enter_right) {
    const plat::Value left = script(trans_slide_left), right = script(trans_slide_right);
    if (tavelo_option(0.5 * W(), 0.4 * H(), 0.5, 0.5, snd(1), snd(2))) {
        // both_enter_right affects the first option only: it then enters from the right and leaves
        // to the left, as the second one always does.
        tavelo_option_create_ext(std::string(first), caption(first), spr(79), spr(80), spr(81),
                                 -1, -1, 0, 0, -1, 72, 24, -4, fnt(1), white,
                                 both_enter_right ? right : left, both_enter_right ? left : right,
                                 0.75, 25);
        tavelo_option_create_ext(std::string(second), caption(second), spr(79), spr(80), spr(81),
                                 -1, -1, 50, 125, -2, 72, 24, -4, fnt(1), white, right, left,
                                 1.25, 25);
    }
    // Read once a step: the answer is cleared as it is read.
    return tavelo_get_option();
}

void SceneObject::jump(std::string_view label) {
    // Queued as an action because a plain tavelo_goto() in the block would be a statement run on
    // each step.
    tavelo_script_execute(script(goto_script), std::string(label));
}

void SceneObject::fade_layer(int sprite) {
    const plat::View& v = plat::view(0);
    tavelo_scene_create("fade", spr(sprite), v.width / 2, v.height / 2, 0, 0, 1, -4, 0);
    // Black in all four corners and fully transparent at once, so the layer is in place but unseen
    // until fade_out() raises it.
    tavelo_scene_modify_style("fade", 0, 0, 0, 0, 0, 0);
}

void SceneObject::fade_out(double seconds) {
    const plat::Value wipe = script(trans_wipe_up), fade = script(trans_fade);
    // Needs the layer from fade_layer(). The dialogue pieces go within 1 s while the black takes
    // the full time, so with 4 s the last three show only the darkening stage.
    tavelo_scene_modify_style("fade", 0, 0, 0, 0, 1, seconds);
    tavelo_textbox_destroy("tb", wipe, 1);
    tavelo_text_destroy("txt", wipe, 1);
    tavelo_label_destroy("names", wipe, 1);
    tavelo_prompt_destroy("prompt", fade, 1);
    tavelo_audio_stop("bg_music");
}

void SceneObject::clear_stage() {
    // Removes everything at once, the background and the black layer included, so it belongs after
    // fade_out(), when the stage is already covered.
    tavelo_char_destroy(id_all, -4, 0);
    tavelo_scene_destroy(id_all, -4, 0);
}

// Queued like jump(), with the room number read back as an integer by room_goto_script().
void SceneObject::next_room(int room) { tavelo_script_execute(script(room_goto_script), room); }

}  // namespace game
