#pragma once
// What a program built on the engine registers once, before plat::run: the configuration and
// console start-up hooks, and a hook that names every built-in keyframe script (so the console
// and saved texts can find them by name).
void tavelo_register_boot();
// The start-up hook that names the built-in animations, transitions, deformations and effects.
void boot_motion();
