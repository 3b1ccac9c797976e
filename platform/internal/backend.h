#pragma once
// The seam between the frame loop (runtime.cpp, window.cpp) and the graphics and audio back
// ends (gfx*.cpp, audio*.cpp). Only platform sources include this header.
#include <string>

struct SDL_Window;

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
bool gfx_is_open();
// Start of the frame's drawing: the application surface becomes the target and is cleared
// to the room's background colour.
void gfx_frame_begin(int background_bgr);
// Between the draw and the overlay draw passes: overlay coordinates take over.
void gfx_overlay_begin();
// End of the frame: the application surface is shown in the window (through view ports).
void gfx_frame_end();
// Writes the application surface as shown this frame to a PNG file; false on failure.
bool gfx_save_frame_png(const std::string& path);

// ---- Audio: owned by the audio back end ----
// Opens the audio device: OpenAL's null backend when headless, its wave-file backend writing
// `options.audio_out` when given. False (with a message) when no device can be opened; the
// runtime then goes on silent.
bool audio_open(const RunOptions& options);
// Once per frame after the step: fades and bookkeeping advance by the frame time.
void audio_update(double dt_seconds);
void audio_close();

// ---- Window: owned by the runtime ----
SDL_Window* sdl_window();  // nullptr before the window opens

}  // namespace plat::internal
