// Placeholder of the audio back end until it is written: silent.
#include "platform/internal/backend.h"

namespace plat::internal {
bool audio_open(const RunOptions&) { return true; }
void audio_update(double) {}
void audio_close() {}
}  // namespace plat::internal
