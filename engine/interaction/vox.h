#pragma once
// Text beeps: per-speaker beep sets (ds_vox, entity type 11) that the typewriter plays while a
// speaker's line types: for each drawn frame that reveals a letter, one sound picked at random
// from the set's sounds, at a random pitch within its range (engine/text/typewriter.cpp). One
// row per set, in creation order; several sets may share an id, the typewriter takes the first
// that is not muted and an id reaches the first.
//
// Every call is an action of the current event. Sounds are one sound asset (a number or an
// asset name) or several; pitches are playback factors (1 natural), volumes gains (0 to 1),
// durations seconds, eases curve numbers (engine/motion/ease.h). "id or all" takes id_all.
// Bad input (a negative or non-number pitch or volume) completes at once without effect;
// an id that names no set does the same.
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/containers.h"
#include "platform/value.h"

// One sound or a list of them.
struct VoxSounds {
    std::vector<plat::Value> sounds;
    VoxSounds(const plat::Value& one) : sounds{one} {}
    VoxSounds(int one) : sounds{plat::Value(one)} {}
    VoxSounds(const char* one) : sounds{plat::Value(one)} {}
    VoxSounds(std::initializer_list<plat::Value> many) : sounds(many) {}
    VoxSounds(std::vector<plat::Value> many) : sounds(std::move(many)) {}
};

// Appends a set (never reusing one of the same id); completes at once.
void tavelo_vox_play(const plat::Value& id, const VoxSounds& sounds, double pitch_min,
                     double pitch_max, double volume);
// Eases the pitch range and volume to the values; completes when the last target ends.
void tavelo_vox_modify(const plat::Value& id, double pitch_min, double pitch_max, double volume,
                       double duration, double ease = 1);
// Swaps the set's sounds, cross-fading the old ones out (they keep beeping beside the new ones
// at the falling share); completes when the cross-fade ends. id_all names no set.
void tavelo_vox_replace(const plat::Value& id, const VoxSounds& sounds, double duration = 0,
                        double ease = 1);
// Adds sounds to, or removes one occurrence of each named sound from, the sets; at once.
void tavelo_vox_add(const plat::Value& id, const VoxSounds& sounds);
void tavelo_vox_remove(const plat::Value& id, const VoxSounds& sounds);
// Silences the sets (the typewriter passes them by) or lets them beep again; at once.
void tavelo_vox_pause(const plat::Value& id);
void tavelo_vox_resume(const plat::Value& id);
// Fades the sets' volume out, then removes them; completes when they are gone.
void tavelo_vox_stop(const plat::Value& id, double duration = 0, double ease = 1);

// Seeds the random source of the beeps' pitches and picks (seed 1 at start-up), so that a run
// hears the same beeps every time.
void tavelo_vox_seed(double seed);

// Appends the sounds to the row's sound list, making the list when the cell holds none.
void sys_vox_add(plat::Handle table, int row, const VoxSounds& sounds);
