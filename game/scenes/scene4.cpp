// Scene 4: a lesson in the classroom. The class captain calls the class to greet the teacher,
// the teacher opens the lesson and asks a question, Amarel answers it or pretends not to know,
// and then Bayo keeps interrupting until the teacher silences the class. The scene cuts between
// a shot of the class and a shot of the teacher. Room 7; both choices lead to scene 5 (room 8).
#include "game/scenes/scene4.h"

#include <array>

#include "engine/motion/transition.h"
#include "engine/tavelo.h"
#include "game/frontend/game_assets.h"
#include "game/frontend/progress.h"
#include "game/frontend/rooms.h"
#include "platform/services.h"

namespace game {
namespace {

constexpr int magenta = 16711935, yellow = 65535, orange = 4235519;
constexpr std::array<const char*, 4> pupils = {"Lara", "Amarel", "Bayo", "Yetu"};

}  // namespace

SceneObject::Stance Scene4::stance(std::string_view) const { return feet_left; }

void Scene4::shot(bool class_view, bool with_pupils) {
    const double shown = class_view ? 1 : 0;
    // -1 on every corner: drawn untinted.
    tavelo_scene_modify_style("fg", -1, -1, -1, -1, shown, 0);
    tavelo_scene_replace("bg", spr(class_view ? 75 : 74), 0);
    tavelo_char_modify_style("Teacher", -1, -1, -1, -1, 1 - shown, 0);
    if (with_pupils)
        for (const char* p : pupils) tavelo_char_modify_style(p, -1, -1, -1, -1, shown, 0);
}

void Scene4::class_shot(bool with_pupils) { shot(true, with_pupils); }
void Scene4::teacher_shot() { shot(false, true); }

void Scene4::teacher_says() {
    say();
    teacher_shot();
}

void Scene4::bayo_says(int new_body) {
    say();
    if (new_body >= 0) body("Bayo", new_body, 0);
    class_shot();
}

void Scene4::opening() {
    const plat::Value fade = script(trans_fade);
    if (entered()) progress_write_resume(4);
    tavelo_scene_create("bg", spr(74), W() / 2, H() / 2, 0, 0, 0, fade, 0.5, 1);
    tavelo_scene_create("fg", spr(76), W() / 2, H() / 2, 0, 0, 1, fade, 0.5, 1);
    tavelo_scene_modify_style("fg", -1, -1, -1, -1, 0, 0);
    enter("Teacher", 53, 2500, H(), -1, true, 3.25, 0.5);
    // The captain's line comes after the label and the prompt.
    dialogue_layer();
    first_line("Class Captain", line_text());
    breathe("Teacher", 3.35);
    tavelo_char_modify_pos("Teacher", 1600, H(), -1, 1, 0, 3, 1);
    label_colours(yellow, orange);
    tavelo_event_pause(1);
    voice();
}

void Scene4::pupils_enter() {
    enter("Lara", 46, 250, H() - 50, -1, false, 3.25, 0);
    enter("Amarel", 21, 700, H() - 100, -1, false, 3.25, 0);
    enter("Bayo", 64, 1100, H() - 120, -1, false, 3.25, 0);
    enter("Yetu", 52, 1700, H() - 200, -1, false, 3.25, 0);
    // The ones in the back rows sit smaller; Bayo sits at the front.
    tavelo_char_modify_pos("Lara", 70, H() - 100, -1, 0.7, 0, 0);
    tavelo_char_modify_pos("Amarel", 500, H() - 160, -1, 0.7, 0, 0);
    tavelo_char_modify_pos("Yetu", 1570, H() - 250, -1, 0.7, 0, 0);
}

void Scene4::story() {
    if (tavelo_event(0, 0)) opening();
    if (tavelo_event()) {  // 1: the class greets the teacher
        pupils_enter();
        say();
        label_colours(magenta, magenta);
        class_shot(false);
    }
    if (tavelo_event()) teacher_says();
    if (tavelo_event()) say();
    if (tavelo_event()) voice();  // 4: the class groans; no line
    if (tavelo_event()) say();
    if (tavelo_event()) say();
    if (tavelo_event()) {  // 7
        say();
        body("Bayo", 66, 1);
        class_shot();
    }
    if (tavelo_event()) teacher_says();
    if (tavelo_event("decision_answer_question_or_pretend_not_to_know")) {  // 9
        const plat::Value pick = decision("answer_question", "pretend_not_to_know");
        if (pick == plat::Value("answer_question")) tavelo_goto("answer_question");
        else if (pick == plat::Value("pretend_not_to_know")) tavelo_goto("decision_pretend");
    }
    if (tavelo_event("answer_question")) {  // 10: her hand goes up
        body("Amarel", 32, 1);
        class_shot();
    }
    if (tavelo_event()) teacher_says();
    if (tavelo_event()) {  // 12
        say();
        body("Amarel", 21, 1);
        body("Bayo", 64, 0);
        class_shot();
    }
    if (tavelo_event()) teacher_says();
    if (tavelo_event()) say();  // 14: Yetu's line, in Lara's voice
    if (tavelo_event()) jump("end_scene4");
    if (tavelo_event("decision_pretend")) {  // 16: her hand half up, then down again
        say();
        class_shot();
        body("Amarel", 32, 1);
        tavelo_event_pause(3);
        body("Amarel", 21, 2);
    }
    if (tavelo_event()) teacher_says();
    if (tavelo_event("end_scene4")) teacher_says();  // 18
    if (tavelo_event()) bayo_says(65);              // 19 to 27: Bayo will not stop
    if (tavelo_event()) teacher_says();
    if (tavelo_event()) bayo_says();
    if (tavelo_event()) teacher_says();
    if (tavelo_event()) bayo_says();
    if (tavelo_event()) teacher_says();
    if (tavelo_event()) bayo_says(64);
    if (tavelo_event()) teacher_says();
    if (tavelo_event()) bayo_says(65);
    if (tavelo_event()) {  // 28: the class laughs
        voice();
        body("Lara", 47, 0);
        body("Yetu", 51, 0);
    }
    if (tavelo_event()) teacher_says();
    if (tavelo_event()) {  // 30
        fade_layer(74);
        if (entered()) plat::ads_video_show();
    }
    if (tavelo_event(1, 1)) fade_out(7);
    if (tavelo_event()) clear_stage();
    if (tavelo_event()) next_room(scene_room(5));
}

}  // namespace game
