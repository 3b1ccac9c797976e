/*
 * Starts two separate fades; unless `seconds` is 3, the layer and the texts finish at different
 * times.
 */
#include "game/scenes/titles.h"

#include "engine/motion/transition.h"
#include "engine/tavelo.h"
#include "game/scenes/scene_object.h"

namespace game {

void fade_out_titles(double seconds) {
    tavelo_scene_modify_style("fade", 0, 0, 0, 0, 1, seconds);
    tavelo_text_destroy(id_all, script(trans_fade), 3);
}

}  // namespace game
