/*
 * Gathers the start-up registrations of the engine's subsystems behind one call. Renderers and
 * cleanups of the four folders go in at once, followed by the console and configuration hooks,
 * while the built-in keyframe scripts wait in a hook.
 */
#include "engine/boot.h"

#include "engine/core/config.h"
#include "engine/core/console.h"
#include "engine/interaction/renderers.h"
#include "engine/motion/deform.h"
#include "engine/motion/effect.h"
#include "engine/motion/effects_pass.h"
#include "engine/motion/keyframes/animations.h"
#include "engine/motion/transition.h"
#include "engine/stage/renderers.h"
#include "engine/text/renderers.h"
#include "platform/runtime.h"

void boot_motion() {
    sys_anim_register_builtins();
    sys_trans_register_builtins();
    sys_deform_register_builtins();
    sys_effect_register_builtins();
}

void tavelo_register_kinds() {
    stage_register_renderers();
    motion_register_renderers();
    text_register_renderers();
    interaction_register_renderers();

    stage_register_cleanup();
    motion_register_cleanup();
    text_register_cleanup();
    interaction_register_cleanup();
}

void tavelo_register_boot() {
    tavelo_register_kinds();
    sys_console_register_boot();
    sys_config_register_boot();
    // Passed as a function, not called: the built-ins are named when the start-up hooks run.
    plat::add_startup_hook(boot_motion);
}
