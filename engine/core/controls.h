#pragma once
// Player controls: continue, auto mode, pause and hiding the text layer. The game binds them in
// the engine object's input events, which run before the step, so a continue reaches the
// event's actions in the same frame. Each takes an optional sound (-1: none).

// The continue input: shows a hidden text layer, releases a pause tag, or finishes the running
// actions of the event (first continue) and lets the finished text move on (second continue);
// refused while the console is open, the engine is paused, in a no-skip event, in auto mode
// (unless the event waits for the continue), and while a link, button or option is hovered or
// an option block is open.
void tavelo_continue(double sound = -1);
// Auto mode on (advancing after `wait` seconds) or off.
void tavelo_toggle_auto(double wait, double sound = -1);
// Engine pause on or off; stays on while the backlog is shown.
void tavelo_toggle_pause(double sound = -1);
// Text layer hidden or shown (it fades toward its new state).
void tavelo_toggle_visible(double sound = -1);
