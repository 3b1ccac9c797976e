// Scene 2: the father's room. Amarel walks in, Angela comes over from the doorway, they talk,
// and Angela gives her the money before they part.
#include "game/scenes/scene2.h"

#include "engine/core/constants.h"
#include "engine/interaction/vox.h"
#include "engine/motion/transition.h"
#include "engine/tavelo.h"
#include "game/frontend/game_assets.h"
#include "game/frontend/progress.h"
#include "game/frontend/rooms.h"
#include "platform/services.h"

namespace game {
namespace {

constexpr int green = 65280, dark_green = 32768;

}  // namespace

// Amarel stands by her right edge, Angela by her left.
SceneObject::Stance Scene2::stance(std::string_view who) const {
    if (who == "Angela") return {feet_left.xorig, feet_left.yorig, feet_left.scaling, 3};
    return SceneObject::stance(who);
}

void Scene2::opening() {
    if (entered()) progress_write_resume(2);
    tavelo_scene_create("bg", spr(69), W() / 2, H() / 2, 0, 0, 0, script(trans_fade), 0.5, 1);
    enter("Amarel", 21, W() - 2200, H(), -2, false, 3.25, 0.5);
    enter("Angela", 33, W() + 500, H(), -1, true, 3, 0.5);
    dialogue_layer("Amarel", line_text());
    breathe("Amarel", 3.35);
    walk("Amarel", W() - 1300, H(), -2, 4, 0.8);
}

void Scene2::story() {
    if (tavelo_event(0, 0)) opening();
    if (tavelo_event()) {  // 1: Angela comes over, then speaks
        walk("Angela", W() + 100, H(), -1, 3, 0.8);
        say();
        breathe("Angela", 3.53);
        label_colours(green, dark_green);
    }
    for (int i = 2; i <= 12; ++i)  // the conversation, by turns
        if (tavelo_event()) say();
    if (tavelo_event()) {
        say();
        body("Angela", 34, 2);
    }
    if (tavelo_event(3)) {
        say();
        body("Amarel", 24, 2);
    }
    if (tavelo_event()) {
        say();
        body("Angela", 33, 2);
        body("Amarel", 21, 2);
    }
    if (tavelo_event()) tavelo_vox_stop(id_all);
    if (tavelo_event()) {  // 17
        fade_layer(69);
        if (entered()) plat::ads_video_show();
    }
    if (tavelo_event(1, 1)) fade_out(5);
    if (tavelo_event()) clear_stage();
    if (tavelo_event()) next_room(scene_room(3));
}

}  // namespace game
