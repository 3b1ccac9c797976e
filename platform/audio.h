#pragma once
// Sounds: assets decoded into memory once, and playing instances of them.
//
// Sound assets are numbered from 1 in the order they are added (0 and below never name one).
// Instances are handles from `first_sound_instance` (100000) up, never reused within a run, so
// one argument can name either: an asset number means every instance of that asset, an
// instance handle means that one instance. Every call is safe on a handle that never existed
// or has ended: setters do nothing, queries answer neutral values (false, 0, gain 1, pitch 1).
//
// Gain is linear (1 = as recorded, 0 = silent); the gain heard is instance gain times the
// asset's gain, and likewise the pitch heard is instance pitch times asset pitch. Positions and
// lengths are seconds of the recording (pitch does not change them).
//
// On an asset number: stop, pause and resume act on every instance of it; gain and pitch are
// the asset's own factors (so they reach every instance, and the ones started later); the
// position is where the asset's next plays start (playing instances go on where they are);
// is_playing / is_paused / is_looping answer whether any instance is.
//
// Sources: at most `audio_max_voices()` instances sound at once (paused ones count). When all
// are taken, a new instance takes the place of the playing instance of lowest priority (the
// oldest of those when several share it) provided that priority is not higher than its own;
// when every playing instance has a higher priority, the new one does not play and
// `audio_play` answers -1.
//
// Without an audio device (none could be opened, or before the runtime opened one) every call
// still works on the bookkeeping: instances exist, positions advance with audio_update, and
// they end when they reach their length, only nothing is heard.
#include <string>
#include <string_view>

namespace plat {

constexpr int first_sound_instance = 100000;

// ---- Assets ----
// Decodes a WAV or Ogg Vorbis file (anything libsndfile reads) and adds it as the next sound
// asset. Answers its number, or -1 (with a message on stderr naming the file) when the file is
// missing or cannot be decoded. An empty name takes the file's base name without extension.
int sound_add(const std::string& path, const std::string& name = "");
// Adds a sound made of float samples (-1..1) already in memory (mono or stereo, interleaved),
// used by the generator's tests and by code that synthesises sounds. Answers its number or -1.
int sound_add_samples(const float* samples, long frames, int channels, int rate,
                      const std::string& name);
bool sound_exists(int snd);
int sound_find(std::string_view name);  // -1 when none
std::string sound_get_name(int snd);    // "" when none
double sound_get_length(int snd);       // seconds; 0 when none
int sound_count();                      // assets added so far
void sound_set_asset_gain(int snd, double gain);
double sound_get_asset_gain(int snd);   // 1 when none
// Removes every sound asset and stops every instance (tests).
void sound_clear_all();

// ---- Instances ----
// Starts the asset from its beginning. Answers the new instance handle, or -1 when the asset
// does not exist or priority refused it (see above).
int audio_play(int snd, double priority = 0, bool loop = false);
// How many instances of the asset were started since it was added, however soon each ended
// (0 for none).
long audio_play_count(int snd);
bool audio_exists(int h);     // an instance that has not ended (playing or paused)
void audio_stop(int h);
void audio_pause(int h);
void audio_resume(int h);
bool audio_is_playing(int h); // exists (paused instances count as playing, as they still hold
                              // their place; use audio_is_paused to tell them apart)
bool audio_is_paused(int h);
// Moves the gain to `gain` (clamped to 0..) over `ms` milliseconds, linearly; 0 = at once.
void audio_set_gain(int h, double gain, double ms = 0);
double audio_get_gain(int h); // the current (mid-fade) gain
void audio_set_pitch(int h, double pitch);  // 1 = as recorded; clamped to 0.01..
double audio_get_pitch(int h);
// Clamped to 0..length; at or past the end a non-looping instance has played out, a looping one
// wraps around.
void audio_set_position(int h, double seconds);
double audio_get_position(int h);
double audio_length(int h);   // of an instance or an asset, in seconds
bool audio_is_looping(int h);
void audio_set_loop(int h, bool loop);
void audio_stop_all();

// ---- Device ----
// internal::audio_open picks it: a headless run, or any run given an output file, mixes
// through a loopback device that renders exactly each frame's time in audio_update (and writes
// it to the file), so what is heard is the same on every run; a windowed run without an output
// file plays on the system's default device in real time.
bool audio_device_open();     // true while a real OpenAL device is open
int audio_max_voices();       // number of instances that can sound at once
// Sets the number of voices (at least 1; 64 by default), from the next audio_play on.
void audio_set_max_voices(int n);

}  // namespace plat
