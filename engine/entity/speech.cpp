/*
 * Both public overloads go through one helper that looks up the character's row and writes its
 * cells directly; the speaker value travels as a pointer, so null leaves that cell untouched.
 */
#include "engine/entity/speech.h"

#include "engine/core/columns.h"
#include "engine/core/engine_object.h"
#include "platform/containers.h"

namespace {

void speech(const plat::Value& name, double talking, const double* speaker) {
    EngineObject* e = sys_engine();
    if (!e || !plat::grid_exists(e->ds_character)) return;
    // Columns count from 0, so a grid no wider than this index lacks the char_talking column.
    if (plat::grid_width(e->ds_character) <= char_talking) return;
    const int r = plat::grid_find_row(e->ds_character, ent_id, name);
    if (r < 0) return;
    plat::grid_set(e->ds_character, char_talking, r, talking);
    if (speaker) plat::grid_set(e->ds_character, char_speaker, r, *speaker);
}

}  // namespace

void sys_anim_speech(const plat::Value& name, double talking) { speech(name, talking, nullptr); }

void sys_anim_speech(const plat::Value& name, double talking, double speaker) {
    speech(name, talking, &speaker);
}
