#pragma once
// The eleven built-in animation scripts. Pass them to an anim start action by number:
// plat::script_ref(anim_bob, "anim_bob"), or sys_anim_script("anim_bob") once
// sys_anim_register_builtins() has named them.
#include <string_view>

#include "platform/script.h"
#include "platform/value.h"

// Movement (offset, scale, rotation; the shake family also moves the camera's focal offset).
plat::Value anim_bob(plat::ScriptArgs = {});
plat::Value anim_bounce(plat::ScriptArgs = {});
plat::Value anim_shake(plat::ScriptArgs = {});
plat::Value anim_quake(plat::ScriptArgs = {});
plat::Value anim_wiggle(plat::ScriptArgs = {});
plat::Value anim_wobble(plat::ScriptArgs = {});
plat::Value anim_impact(plat::ScriptArgs = {});
plat::Value anim_squish(plat::ScriptArgs = {});
// Alpha and corner colours.
plat::Value anim_flash(plat::ScriptArgs = {});
plat::Value anim_siren(plat::ScriptArgs = {});
plat::Value anim_alarm(plat::ScriptArgs = {});

// Gives the eleven scripts their names in the script registry (so the console can find them).
void sys_anim_register_builtins();
// The number of a built-in animation by name, -1 when there is none.
int sys_anim_script(std::string_view name);
