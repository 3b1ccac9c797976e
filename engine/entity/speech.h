#pragma once
// The speech hook: how texts, the typewriter and voices mark a character as talking and as the
// current speaker. Takes effect at once, also while the engine is paused.
#include "platform/value.h"

// Sets char_talking (and, in the second form, char_speaker) of the first character of the
// running engine object whose id equals the name; an unknown name changes nothing.
void sys_anim_speech(const plat::Value& name, double talking);
void sys_anim_speech(const plat::Value& name, double talking, double speaker);
