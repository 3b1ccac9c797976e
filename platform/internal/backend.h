#pragma once
// The seam between the frame loop (runtime.cpp, window.cpp) and the graphics and audio back
// ends (gfx*.cpp, audio*.cpp). Only platform sources include this header.
#include <string>

#include "platform/runtime.h"

struct SDL_Window;
union SDL_Event;

namespace plat {
struct RunOptions;
}

namespace plat::internal {

// ---- Graphics: owned by the drawing back end ----
// Sets the SDL GL attributes (OpenGL ES 3.0) before the window is created.
void gfx_prepare_window();
// Creates the GL context on the window and the application surface of the given size.
// False (with a message on stderr) when no context can be made.
bool gfx_open(SDL_Window* window, int app_width, int app_height);
void gfx_close();
// On: every draw and clear still runs its calls but colours no pixel (what is read back is
// left as it was); off: drawing as usual.
void gfx_discard_pixels(bool on);
// Whether each frame is shown in the window (on when the back end opens); off for a window
// nobody sees, whose frames stay in the application surface.
void gfx_show_frames(bool on);
bool gfx_is_open();
// Start of the frame's drawing: the application surface becomes the target and is cleared
// to the room's background colour.
void gfx_frame_begin(int background_bgr);
// Between the draw and the overlay draw passes: overlay coordinates take over.
void gfx_overlay_begin();
// End of the frame: the application surface is shown in the window (through view ports).
void gfx_frame_end();
// Writes this frame's picture to a PNG file at the window's size, as the window shows it (the
// application surface stretched over it); false on failure.
bool gfx_save_frame_png(const std::string& path);

// ---- Audio: owned by the audio back end ----
// Opens the audio device: OpenAL's null backend when headless, its wave-file backend writing
// `options.audio_out` when given. False (with a message) when no device can be opened; the
// runtime then goes on silent.
bool audio_open(const RunOptions& options);
// Once per frame after the step: fades and bookkeeping advance by the frame time.
void audio_update(double dt_seconds);
void audio_close();

// ---- Asset loading: the manifest reader reads a whole set's file headers on a few threads at
// once, then adds the files in order from what was read ----
// A sound file's format from its header alone; `ok` false when it is no sound to play. Safe to
// call from any thread.
struct SoundHeader {
    bool ok = false;
    int channels = 1, rate = 0;
    long frames = 0;
};
SoundHeader sound_header(const std::string& path);
// sound_add with the header already read; a header that is not ok falls back to sound_add
// itself (which says why the file cannot be added).
int sound_add_with_header(const std::string& path, const SoundHeader& header,
                          const std::string& name);
// sprite_add with the picture's size already read from its header; a size of 0 falls back to
// sprite_add itself (which says why the file cannot be added).
int sprite_add_with_size(const std::string& path, int width, int height, int frames, int xorig,
                         int yorig, const std::string& name);

// ---- Window: owned by the runtime ----
SDL_Window* sdl_window();  // nullptr before the window opens
// Starts SDL's video once per process (true at once when it is up); a headless start asks for
// the offscreen driver unless SDL_VIDEODRIVER names one, `driver` names the only one to try
// otherwise ("": SDL tries each). False, with SDL's reason, on failure.
bool video_start(bool headless, std::string& error, const std::string& driver = "");
// The video driver in use ("offscreen" when nothing can be seen); "" before video_start.
std::string video_driver();

// ---- Frame files: owned by the runtime ----
// The file of a frame in a folder: frame_000123.png (frames count from 0).
std::string frame_file(const std::string& dir, long long frame);
// Writes the frame's picture into the run's frames folder, and counts it.
bool save_frame(long long frame);
struct FrameFiles {
    long long written = 0;
    std::string last;    // the last one written
    std::string failed;  // the first that could not be written
};
const FrameFiles& frame_files();  // of the running (or last) run

// ---- Audio output file ----
// True while the mixed audio is being written to the --audio-out file.
bool audio_writing();

// The application surface: the room is drawn into it through view 0 (or, with views off or
// view 0 invisible, the whole room), and it is stretched over the whole window when shown.
// Its size is the bounding box of the visible views' ports (the room's size without views);
// the drawing layer reads it each frame and resizes the surface when a room change alters it.
int app_surface_width();
int app_surface_height();
// The view the draw pass shows: view 0 of the current room, or the whole room (port = room
// size) when views are off or view 0 is invisible. Before any room: the window's size.
View draw_view();

// ---- Input: owned by input.cpp, driven by the runtime ----
// Start of a frame's input: this frame's presses, releases and wheel are forgotten, then the
// events scripted for `frame` are applied.
void input_frame_begin(long long frame);
void input_handle_event(const SDL_Event& e);  // every polled SDL event
bool input_quit_requested();                  // a scripted quit, or the window was closed
void input_reset();                           // everything forgotten (a test's fresh start)
void input_open_gamepads();                   // after SDL_Init: opens the connected pads
void input_close_gamepads();

// ---- Window state: owned by window.cpp ----
// Applies the position and fullscreen asked for before the window opened. Headless, the
// display is taken to be the window's size.
void window_opened(SDL_Window* w, bool headless);
void window_closing();
void window_reset();  // cursor, overlay size and OS override back to their defaults

}  // namespace plat::internal
