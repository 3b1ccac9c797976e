/*
 * Ties each scene class to the room it plays in. For every room listed, plat::object_register is
 * given a class and an object name, and what it returns is handed straight to game_set_room_object
 * for that room. The two opening rooms go by named constants, while the ten story scenes go
 * through scene_room with their number.
 */
#include "game/scenes/scenes.h"

#include "game/frontend/rooms.h"
#include "game/scenes/intro.h"
#include "game/scenes/quote.h"
#include "game/scenes/scene1.h"
#include "game/scenes/scene10.h"
#include "game/scenes/scene2.h"
#include "game/scenes/scene3.h"
#include "game/scenes/scene4.h"
#include "game/scenes/scene5.h"
#include "game/scenes/scene6.h"
#include "game/scenes/scene7.h"
#include "game/scenes/scene8.h"
#include "game/scenes/scene9.h"
#include "platform/runtime.h"

namespace game {

void scenes_register() {
    game_set_room_object(room::intro_quote,
                         plat::object_register<OpeningQuote>("obj_quote_for_start_screen"));
    game_set_room_object(room::intro,
                         plat::object_register<IntroVoiceover>("obj_amarels_intro_voiceover"));
    // The name given here is also the front part of the scene's keys in the story table:
    // obj_verdora_ep2_sc1 with event 12 gives obj_verdora_ep2_sc1_12. If one is renamed without
    // the other, keys built from the object name find no row.
    game_set_room_object(scene_room(1), plat::object_register<Scene1>("obj_verdora_ep2_sc1"));
    game_set_room_object(scene_room(2), plat::object_register<Scene2>("obj_verdora_ep2_sc2"));
    game_set_room_object(scene_room(3), plat::object_register<Scene3>("obj_verdora_ep2_sc3"));
    game_set_room_object(scene_room(4), plat::object_register<Scene4>("obj_verdora_ep2_sc4"));
    game_set_room_object(scene_room(5), plat::object_register<Scene5>("obj_verdora_ep2_sc5"));
    game_set_room_object(scene_room(6), plat::object_register<Scene6>("obj_verdora_ep2_sc6"));
    game_set_room_object(scene_room(7), plat::object_register<Scene7>("obj_verdora_ep2_sc7"));
    game_set_room_object(scene_room(8), plat::object_register<Scene8>("obj_verdora_ep2_sc8"));
    game_set_room_object(scene_room(9), plat::object_register<Scene9>("obj_verdora_ep2_sc9"));
    game_set_room_object(scene_room(10), plat::object_register<Scene10>("obj_verdora_ep2_sc10"));
}

}  // namespace game
