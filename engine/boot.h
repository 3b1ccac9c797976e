#pragma once
// The composition root: the one place that names every subsystem of the engine. A program built
// on the engine calls tavelo_register_boot() once, before plat::run.

// Registers the kinds of every folder with the core: their slots of the draw bracket
// (*_register_renderers) and the release of their rows in the engine object's clear
// (*_register_cleanup). Registering again changes nothing.
void tavelo_register_kinds();
// tavelo_register_kinds(), then the configuration and console start-up hooks, and a hook that
// names every built-in keyframe script (so the console and saved texts can find them by name).
void tavelo_register_boot();
// The start-up hook that names the built-in animations, transitions, deformations and effects.
void boot_motion();
