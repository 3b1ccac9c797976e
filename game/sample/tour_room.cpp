/*
 * Sets up a one-room program: tour_setup() registers a start-up hook, both object types and the
 * room that places one of each, and tour_finished() asks the first live tour instance for its
 * state.
 */
#include "game/sample/tour_room.h"

#include <cstdio>

#include "engine/tavelo.h"
#include "game/frontend/game_assets.h"
#include "game/sample/log_object.h"
#include "game/sample/tour.h"
#include "platform/assets.h"
#include "platform/draw.h"
#include "platform/runtime.h"

namespace game {

void tour_setup() {
    plat::add_startup_hook([] {
        bool ok = plat::assets_load_manifest(plat::assets_manifest_path(tour_art_set));
        // The load stands left of && so that the voice clips are still loaded when the art has
        // failed.
        ok = plat::assets_load_manifest(plat::assets_manifest_path(voice_set)) && ok;
        if (!ok) std::fprintf(stderr, "tavelo_game: the tour runs without some of its assets\n");
    });
    tavelo_register_boot();
    const int tour = plat::object_register<TourObject>(TourObject::object_name_text);
    const int log = plat::object_register<LogBacklogObject>(LogBacklogObject::object_name_text);
    plat::RoomDef def;
    def.name = "rm_tour";
    def.width = 1920;
    def.height = 1080;
    def.background = plat::make_colour_rgb(0, 0, 0);
    def.instances.push_back({tour, 0, 0});
    def.instances.push_back({log, 0, 0});
    plat::room_add(std::move(def));
}

bool tour_finished() {
    const auto tours = plat::instances_of_type<TourObject>();
    // With no tour instance the answer is false, and front() is not reached on an empty list.
    return !tours.empty() && tours.front()->finished();
}

}  // namespace game
