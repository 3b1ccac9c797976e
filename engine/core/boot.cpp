/*
 * Registers the console and configuration hooks and defers the naming of built-in animations,
 * transitions, deformations and effects to a start-up hook, so none of them is named during
 * registration itself.
 */
#include "engine/core/boot.h"

#include "engine/core/config.h"
#include "engine/core/console.h"
#include "engine/motion/deform.h"
#include "engine/motion/effect.h"
#include "engine/motion/keyframes/animations.h"
#include "engine/motion/transition.h"
#include "platform/runtime.h"

void boot_motion() {
    sys_anim_register_builtins();
    sys_trans_register_builtins();
    sys_deform_register_builtins();
    sys_effect_register_builtins();
}

void tavelo_register_boot() {
    sys_console_register_boot();
    sys_config_register_boot();
    plat::add_startup_hook(boot_motion);
}
