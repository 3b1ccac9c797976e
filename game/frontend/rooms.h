#pragma once
// The room order of the game. The scene objects and the exterior shot change room by index or
// to the next room, so the rooms stand in exactly this order.
#include <string>

namespace game {

namespace room {
constexpr int start_screen = 0;
constexpr int intro_quote = 1;
constexpr int intro = 2;
constexpr int exterior = 3;
constexpr int scene1 = 4;  // scenes 1 to 10 are rooms 4 to 13
constexpr int scene10 = 13;
constexpr int end_room = 14;
constexpr int count = 15;
}  // namespace room

// Room of scene n (1..10); -1 outside.
int scene_room(int scene);
// Scene number of a room (1..10), 0 for the other rooms.
int room_scene(int room);
// The room's name ("rm_start_screen", "rm_scene1", "rm_end_room", ...); "" outside.
std::string room_name(int room);

// Where Resume goes for a progress value: 0 the opening quote, 1 to 10 that scene's room; -1
// (no room change) for anything else.
int resume_target_room(double progress_value);

// The story room's one object, set by the folder that builds it before game_rooms_add. A story
// room nobody has built yet holds a stand-in card that names it and moves on along the route.
void game_set_room_object(int room, int object);
int game_room_object(int room);  // -1 when none was set
// Adds the fifteen rooms to the runtime in order, with the front end's objects.
void game_rooms_add();

}  // namespace game
