#pragma once
// Audio entries: the sounds a story starts and controls by id (ds_audio, entity type 10). One
// row per entry, in creation order: one-shot sounds (kind 0), looping sounds (1), voice lines
// (2) and music (3); 4 is added to the kind while an entry is paused by tavelo_audio_pause.
// Odd kinds loop on their region, even kinds end there.
//
// Every call is an action of the current event and takes its arguments by position; the number
// of arguments selects the form (other counts complete at once and do nothing):
//
//   tavelo_audio_play_sound(id, sound, volume, fade [, ease = 1] [, loop = 0])
//       one-shot: completes when it has played to its end; looping: when its fade-in is over.
//   tavelo_audio_play_music(id, sound, volume, fade [, ease] [, loop_start, loop_end, intro])
//       completes when its fade-in is over. The region is clamped into the clip; intro 1 plays
//       from the clip's beginning, 0 starts at the loop start.
//   tavelo_audio_play_voice(speaker, sound, volume, fade [, ease or language] [, language])
//       a fifth argument that is a number is the ease, a text the language tag; a tag other
//       than the voice language plays nothing. Turns the speaker's talking flag on, stages the
//       clip for the backlog entry of the event, completes when the clip has played.
//   tavelo_audio_modify(id or id_all, pitch, volume, duration [, ease] [, region as above])
//       the region reaches looping entries only.
//   tavelo_audio_replace(id, sound [, duration = 0] [, ease = 1])   cross-fades to a new clip.
//   tavelo_audio_pause(id or id_all), tavelo_audio_resume(id or id_all)
//   tavelo_audio_stop(id or id_all [, duration = 0] [, ease = 1])   fades out, then removes.
//
// A sound is an asset number or name. An id reaches the first entry holding it. Volumes are
// gains (0 to 1) scaled by the global volume of the entry's class (sound, voice or music).
// Bad input (a sound that names no asset, a negative or non-number volume or pitch) makes the
// action complete at once without effect. The continue input (action skip) ends one-shots and
// voices at once and every fade at its end; during a jump one-shots and voices play nothing,
// while looping sounds and music start at full volume (a replay resumes an entry whose own play
// runs again at its tracked position, paused if it was paused, at its pitch).
#include <array>
#include <span>
#include <utility>

#include "platform/value.h"

void tavelo_audio_play_sound_v(std::span<const plat::Value> args);
void tavelo_audio_play_music_v(std::span<const plat::Value> args);
void tavelo_audio_play_voice_v(std::span<const plat::Value> args);
void tavelo_audio_modify_v(std::span<const plat::Value> args);
void tavelo_audio_replace_v(std::span<const plat::Value> args);
void tavelo_audio_stop_v(std::span<const plat::Value> args);
void tavelo_audio_pause(const plat::Value& id);
void tavelo_audio_resume(const plat::Value& id);

// The story forms, checked for their argument counts where they are written.
template <class... A>
void tavelo_audio_play_sound(A&&... args) {
    static_assert(sizeof...(A) >= 4 && sizeof...(A) <= 6, "4, 5 or 6 arguments");
    const std::array<plat::Value, sizeof...(A)> v{plat::Value(std::forward<A>(args))...};
    tavelo_audio_play_sound_v(v);
}
template <class... A>
void tavelo_audio_play_music(A&&... args) {
    static_assert(sizeof...(A) == 4 || sizeof...(A) == 5 || sizeof...(A) == 7 ||
                      sizeof...(A) == 8,
                  "4, 5, 7 or 8 arguments");
    const std::array<plat::Value, sizeof...(A)> v{plat::Value(std::forward<A>(args))...};
    tavelo_audio_play_music_v(v);
}
template <class... A>
void tavelo_audio_play_voice(A&&... args) {
    static_assert(sizeof...(A) >= 4 && sizeof...(A) <= 6, "4, 5 or 6 arguments");
    const std::array<plat::Value, sizeof...(A)> v{plat::Value(std::forward<A>(args))...};
    tavelo_audio_play_voice_v(v);
}
template <class... A>
void tavelo_audio_modify(A&&... args) {
    static_assert(sizeof...(A) == 4 || sizeof...(A) == 5 || sizeof...(A) == 7 ||
                      sizeof...(A) == 8,
                  "4, 5, 7 or 8 arguments");
    const std::array<plat::Value, sizeof...(A)> v{plat::Value(std::forward<A>(args))...};
    tavelo_audio_modify_v(v);
}
template <class... A>
void tavelo_audio_replace(A&&... args) {
    static_assert(sizeof...(A) >= 2 && sizeof...(A) <= 4, "2, 3 or 4 arguments");
    const std::array<plat::Value, sizeof...(A)> v{plat::Value(std::forward<A>(args))...};
    tavelo_audio_replace_v(v);
}
template <class... A>
void tavelo_audio_stop(A&&... args) {
    static_assert(sizeof...(A) >= 1 && sizeof...(A) <= 3, "1, 2 or 3 arguments");
    const std::array<plat::Value, sizeof...(A)> v{plat::Value(std::forward<A>(args))...};
    tavelo_audio_stop_v(v);
}

// The global volume of an audio kind's class (sound for kinds 0, 1, 4, 5; voice for 2, 6;
// music for 3, 7).
double sys_audio_class_volume(int kind);
