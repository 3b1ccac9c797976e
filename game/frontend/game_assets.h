#pragma once
// The game's art and sound by the numbers the story uses.
//
// The story names sprites, sounds and fonts by number (sprite 67 is the dialogue panel, sound 0
// the continue click, font 1 the speaker label); the asset manifests name them "spr_67",
// "snd_0", "fnt_1", and voice clips "snd_4" and up come from the voice set made from the story
// text. These calls turn a story number into the runtime's own number. Negative story values
// (-1, -4: none, keep) pass through unchanged; a number without an asset answers -1, which the
// engine treats as "nothing to show or play".
#include <string>
#include <string_view>

namespace game {

int spr(int story_number);
int snd(int story_number);
int fnt(int story_number);
// By asset name (front-end sprites and sounds): -1 when missing.
int sprite_named(std::string_view name);
int sound_named(std::string_view name);

// The asset names of a story number ("spr_67"; sound 196 is the title music's name).
std::string sprite_name(int story_number);
std::string sound_name(int story_number);
std::string font_name(int story_number);

// The asset sets the game loads at start-up: its art and sound, then the voice clips.
inline constexpr const char* art_set = "verdora";
inline constexpr const char* voice_set = "verdora_voices";
// Loads both manifests; false (with the message on stderr) when one could not be read whole.
bool load_game_assets();

}  // namespace game
