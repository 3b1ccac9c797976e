// The opening quote: the saying types out, its speaker fades in under it, the sky goes black
// and the intro follows (room 2).
#include "game/scenes/quote.h"

#include "engine/motion/transition.h"
#include "engine/tavelo.h"
#include "game/frontend/game_assets.h"
#include "game/frontend/rooms.h"
#include "game/scenes/titles.h"

namespace game {
namespace {

constexpr int white = 16777215;

}  // namespace

void OpeningQuote::story() {
    const plat::Value fade = script(trans_fade);
    if (tavelo_event(0, 1)) {
        tavelo_scene_create("bg", spr(73), W() / 2, H() / 2, 0, 0, 0, fade, 0.5, 1);
        tavelo_text_create("txt", "", line_text(), 200, 400, -1, 1500, fnt(3), white, fade, 2);
    }
    if (tavelo_event(3, 1))
        tavelo_text_create("other_txt", "", line_text(), 1350, 650, -1, 1700, fnt(3), white, fade,
                           2);
    if (tavelo_event()) fade_layer(73);
    if (tavelo_event(1, 1)) fade_out_titles(5);
    if (tavelo_event(1, 0)) tavelo_scene_destroy(id_all, -4, 0);
    if (tavelo_event()) next_room(room::intro);
}

}  // namespace game
