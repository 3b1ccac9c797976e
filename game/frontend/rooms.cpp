/*
 * Translates between scene numbers, room indexes and room names, and builds the room list at
 * start-up. Story objects are kept in a static table that game_rooms_add reads while it describes
 * each room, so an object set after that call has no effect on the rooms already added. The start,
 * exterior and end rooms have fixed layouts; the others hold a single object each.
 */
#include "game/frontend/rooms.h"

#include <array>

#include "game/frontend/front_end.h"
#include "platform/draw.h"
#include "platform/runtime.h"

namespace game {
namespace {

// Unset slots hold -1 rather than 0, because add() and game_rooms_add accept 0 as a real object
// number. The table is filled on first use, whichever caller comes first.
std::array<int, room::count>& room_objects() {
    static std::array<int, room::count> objects = [] {
        std::array<int, room::count> a{};
        a.fill(-1);
        return a;
    }();
    return objects;
}

constexpr int view_w = 1920, view_h = 1080;

plat::RoomDef room_def(int index) {
    plat::RoomDef def;
    def.name = room_name(index);
    def.width = view_w;
    def.height = view_h;
    def.background = plat::make_colour_rgb(12, 12, 18);
    return def;
}

// A negative object number is skipped, so the room is still added, just without that instance.
void add(plat::RoomDef& def, int object, double x, double y) {
    if (object >= 0) def.instances.push_back({object, x, y});
}

}  // namespace

// Scene 3 gives 4 + 3 - 1 = room 6; scenes 0 and 11 give -1. room_scene is the inverse, but
// answers 0 outside the range.
int scene_room(int scene) { return scene >= 1 && scene <= 10 ? room::scene1 + scene - 1 : -1; }

int room_scene(int r) { return r >= room::scene1 && r <= room::scene10 ? r - room::scene1 + 1 : 0; }

std::string room_name(int r) {
    switch (r) {
    case room::start_screen: return "rm_start_screen";
    case room::intro_quote: return "rm_intro_quote";
    case room::intro: return "rm_intro_voiceover";
    case room::exterior: return "rm_amarel_room_exterior";
    case room::end_room: return "rm_end_room";
    default: break;
    }
    if (const int s = room_scene(r); s > 0) return "rm_scene" + std::to_string(s);
    return "";
}

// The stored value is a double and must match a whole scene number exactly: 3 leads to room 6,
// while 2.5, 11 or a negative value gives -1.
int resume_target_room(double v) {
    if (v == 0) return room::intro_quote;
    for (int s = 1; s <= 10; ++s)
        if (v == s) return scene_room(s);
    return -1;
}

void game_set_room_object(int r, int object) {
    if (r >= 0 && r < room::count) room_objects()[static_cast<size_t>(r)] = object;
}

int game_room_object(int r) {
    return r >= 0 && r < room::count ? room_objects()[static_cast<size_t>(r)] : -1;
}

void game_rooms_add() {
    // The layouts below look up object numbers by type, so the types are registered first.
    front_end_register();
    const double cx = view_w / 2.0, cy = view_h / 2.0;
    for (int r = 0; r < room::count; ++r) {
        plat::RoomDef def = room_def(r);
        if (r == room::start_screen) {
            add(def, plat::object_index<StartScreenSetup>(), 0, 0);
            add(def, plat::object_index<TitleBackdrop>(), cx, cy);
            add(def, plat::object_index<MenuNewGame>(), cx, 700);
            add(def, plat::object_index<MenuResumeGame>(), cx, 860);
        } else if (r == room::exterior) {
            add(def, plat::object_index<ExteriorSetup>(), cx, cy);
        } else if (r == room::end_room) {
            add(def, plat::object_index<EndBackdrop>(), cx, cy);
            add(def, plat::object_index<EndScreen>(), 0, 0);
            add(def, plat::object_index<MenuButton>(), cx, 620);
            add(def, plat::object_index<NextEpisodeButton>(), cx, 770);
            add(def, plat::object_index<MoreGamesButton>(), cx - 400, 920);
            add(def, plat::object_index<ShareButton>(), cx + 400, 920);
        } else {
            const int object = game_room_object(r);
            add(def, object >= 0 ? object : plat::object_index<RoomStandIn>(), 0, 0);
        }
        plat::room_add(std::move(def));
    }
}

}  // namespace game
