#pragma once
// The game's progress file and its two loaded values.
//
// "savedata.ini" in the save directory, section "game_saves": "resume_game" is the number of
// the last scene whose opening event ran (0 to 10), "set_rated" is 1 once the player agreed to
// rate the episode. A missing file or key reads as 0. Every access opens the file, reads or
// writes, and closes it at once; nothing deletes the file or resets a key.
namespace game {

inline constexpr const char* progress_file_name = "savedata.ini";
inline constexpr const char* progress_section = "game_saves";

// The loaded copies (the game's globals).
struct Progress {
    double resume_game = 0;  // kept as read: a value outside 0..10 leads nowhere
    double set_rated = 0;
};
Progress& progress();

// Reads both keys into progress() (the start screen, at each creation).
void progress_load();
// Reads "set_rated" again into progress() and answers it (the end screen, before it asks).
double progress_read_rated();
// Sets progress().resume_game and writes it (the opening event of scene n).
void progress_write_resume(int scene);
// Sets progress().set_rated to 1 and writes it.
void progress_write_rated();

}  // namespace game
