// Placeholder of the drawing back end until it is written: no context, nothing drawn.
#include "platform/internal/backend.h"

namespace plat::internal {
void gfx_prepare_window() {}
bool gfx_open(SDL_Window*, int, int) { return true; }
void gfx_close() {}
bool gfx_is_open() { return false; }
void gfx_frame_begin(int) {}
void gfx_overlay_begin() {}
void gfx_frame_end() {}
bool gfx_save_frame_png(const std::string&) { return false; }
}  // namespace plat::internal
