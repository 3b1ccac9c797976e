#pragma once
// The backlog's frame and controls, run as the backlog object (engine/interaction/
// backlog_store.h's LogObject; called on any other instance they do nothing).
//
// The backlog opens over everything with the engine pause: it fades in over 10 frames and out
// over 5 (at 60 frames per second), and its controls act only while it is fully shown. Its list
// scrolls by the selection (tavelo_log_nav, which the list keeps in view) and by touch drags
// with a glide; the selected entry's voice clips replay one after the other.
//
// tavelo_log_draw (engine/interaction/backlog_list.h) runs one frame: the frame start, the list,
// the log buttons and the frame end.

// Frame start: the overlay size (forced to the display size), the fades with the resets on
// opening and closing, the frame timing (scaled by the animation speed for sprite frames), the
// rebuild of missing tables and the voice replay's clock.
void sys_layer_log_set_target(double anim_speed);
// Frame end, while the backlog is at all visible: the drag's momentum, the eased scroll, the
// scroll clamp to the content and the cursor for the hover of this frame.
void sys_layer_log_reset_target();

// Opens the backlog (when it is fully hidden, the engine is not paused and the console is
// closed), pausing the engine, or closes it (when fully shown), lifting the pause. The sound,
// when it exists and is not already playing, plays once on either.
void tavelo_toggle_log(int sound = -1);
// Moves the selection by an amount, positive toward the newest item, clamped to the items; stops
// a drag or glide.
void tavelo_log_nav(double amount);
// Drag scrolling with the left button of pointer device 0; run in every step of the backlog
// object. Takes no pointer input while a log button is pressed.
void tavelo_log_nav_touch();
// Replays the voice clips of the selected entry (log_event) in order, from its first clip,
// stopping a replay in progress. An entry without voices does nothing.
void tavelo_log_play_audio();
