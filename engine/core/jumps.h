#pragma once
// Jumps by event index or label, within the engine object or to another one; read-skip to the
// first event never shown; object and room changes; the display refresh.
//
// A jump is requested from anywhere and resolved at the start of the next step. In replay mode
// (the default) the events passed run within that step with their actions finishing at once; a
// jump to the current or an earlier event first rebuilds the engine object and replays from
// event 0. In direct mode the events passed run no actions.
#include <string>

#include "platform/value.h"

class EngineObject;

// Jump to an event index (a number) or label (a text). The optional object is another engine
// object's object (by number or name) or this object or instance; the optional mode is
// jump_replay (1) or jump_direct (0). Refused while an event skip or a read-skip runs. The
// index -1 within this object is no request at all. An index past the last event finishes the
// last one at once; a negative one jumps to event 0; a label no event carries is dropped.
void tavelo_goto(const plat::Value& event);
void tavelo_goto(const plat::Value& event, const plat::Value& object);
void tavelo_goto(const plat::Value& event, const plat::Value& object, const plat::Value& mode);
// Read-skip: forward to the first event never shown.
void tavelo_goto_unread();
void tavelo_goto_unread(const plat::Value& mode);
// Commits the pending log queue, clears the engine object and changes it into the object.
void tavelo_instance_change(int object, double perform_events);
// Commits the pending log queue, clears and destroys every engine object, changes the room.
void tavelo_room_goto(int room);
// The read-skip flag (global.read_skip); with an argument sets it.
int sys_read_skip();
void sys_read_skip(double v);

// ---- Used by the step bracket and the engine object's life ----
// The display refresh check; true when a refresh was due (it has requested its jump).
bool sys_display_refresh(EngineObject& e);
// Countdown of global.event_skip_reset and resolution of pending requests.
void sys_jump_resolve(EngineObject& e);
// The event guard's path while an event skip runs; true when the block runs now without the
// normal path.
bool sys_jump_guard(EngineObject& e);
// Clears and re-initialises the engine object, keeping looping sounds and music.
void sys_replay_rebuild(EngineObject& e);
// Drops the object's pending requests; drawing comes back on when that leaves no jump pending.
void sys_jump_drop(EngineObject& e);
// Index of the first event carrying the label, or -1.
int sys_event_find_label(const EngineObject& e, const std::string& label);
// Read table: key "<object name>_<event>", marked with 1.
std::string sys_read_key(const EngineObject& e, int event);
bool sys_read_has(const EngineObject& e, int event);
void sys_read_mark(const EngineObject& e, int event);
// Resets the current event's action counters (count, complete, current, previous, done).
void sys_action_reset(EngineObject& e);
