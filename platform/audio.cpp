// Placeholder of the audio back end until it is written: silent, no assets.
#include "platform/audio.h"
#include "platform/internal/backend.h"

namespace plat {
int sound_add(const std::string&, const std::string&) { return -1; }
int sound_add_samples(const float*, long, int, int, const std::string&) { return -1; }
bool sound_exists(int) { return false; }
int sound_find(std::string_view) { return -1; }
std::string sound_get_name(int) { return ""; }
double sound_get_length(int) { return 0; }
int sound_count() { return 0; }
void sound_set_asset_gain(int, double) {}
double sound_get_asset_gain(int) { return 1; }
void sound_clear_all() {}
int audio_play(int, double, bool) { return -1; }
bool audio_exists(int) { return false; }
void audio_stop(int) {}
void audio_pause(int) {}
void audio_resume(int) {}
bool audio_is_playing(int) { return false; }
bool audio_is_paused(int) { return false; }
void audio_set_gain(int, double, double) {}
double audio_get_gain(int) { return 1; }
void audio_set_pitch(int, double) {}
double audio_get_pitch(int) { return 1; }
void audio_set_position(int, double) {}
double audio_get_position(int) { return 0; }
double audio_length(int) { return 0; }
bool audio_is_looping(int) { return false; }
void audio_set_loop(int, bool) {}
void audio_stop_all() {}
bool audio_device_open() { return false; }
int audio_max_voices() { return 32; }
void audio_set_max_voices(int) {}
}  // namespace plat

namespace plat::internal {
bool audio_open(const RunOptions&) { return true; }
void audio_update(double) {}
void audio_close() {}
}  // namespace plat::internal
