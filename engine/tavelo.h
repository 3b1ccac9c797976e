#pragma once
// Tavelo for story authors: the one header a game includes. Every call a story makes, by topic,
// one line each; the header named in each section holds the full contract (argument rules,
// completion, what a missing id does).
//
// A story lives in an engine object: a scene object derives from EngineObject, calls
// tavelo_object_init() in its creation event, runs its events in its step between
// tavelo_event_set_target() and tavelo_event_reset_target(), and draws with tavelo_object_draw().
// The program calls tavelo_register_boot() once before the runtime starts.
//
// Most calls are actions: they run inside an event (`if (tavelo_event()) { ... }`) and the event
// moves on when its actions have completed. Ids are texts; "id or all" also takes id_all. Types
// are the tavelo_type_* numbers (engine/core/constants.h).

// ---- Program and engine object (engine/boot.h, engine/core/engine_object.h) ----
//   tavelo_register_boot()                      registers every subsystem; call once at start-up
//   tavelo_object_init()                        makes the running instance an engine object
//   tavelo_object_clear([destroy])              releases everything it holds (destroy 1: and it)
//   tavelo_object_draw(x, y, multiplier, hl)    draws every layer for the view position
#include "engine/boot.h"
#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"

// ---- Events and jumps (engine/core/events.h, engine/core/jumps.h) ----
//   tavelo_event_set_target() / _reset_target() bracket the events of one step
//   tavelo_event([label])                       opens the next event block; true while it runs
//   tavelo_event_pause(seconds)                 holds the current event for a time
//   tavelo_event_entered()                      true in the step its event block was entered
//                                               (a plain statement under it runs once per entry)
//   tavelo_event_count()                        number of events of the story
//   tavelo_event_get_index([label])             index of the labelled (else the current) event
//   tavelo_event_get_label([index])             label of the current (or given) event
//   tavelo_script_execute(script, args...)      an action that calls a script once (not in skips)
//   tavelo_script_execute_ext(script, args...)  the same, also while an event skip runs
//   tavelo_goto(event, [object], [mode])        jumps to an event index or label (replay/direct)
//   tavelo_goto_unread([mode])                  skips forward to the first event never shown
//   tavelo_instance_change(object, perform)     changes the engine object into another object
//   tavelo_room_goto(room)                      clears every engine object, changes the room
#include "engine/core/events.h"
#include "engine/core/jumps.h"

// ---- Player controls (engine/core/controls.h) ----
//   tavelo_continue([sound])                    completes the running actions, then moves on
//   tavelo_toggle_auto(wait, [sound])           auto mode on or off
//   tavelo_toggle_pause([sound])                pause on or off
//   tavelo_toggle_visible([sound])              hides or shows the text layer
#include "engine/core/controls.h"

// ---- Stage (engine/stage/scene.h, character.h, attachment.h, emote.h, camera.h) ----
// Scenes (tavelo_scene_*), characters (tavelo_char_*), a character's attachments
// (tavelo_attach_*, after the character's name) and textboxes (tavelo_textbox_*, under Text)
// share the fifteen entity operations:
//   _create(id, sprite, x, y, z, trans, dur, ease)   enters with a transition
//   _create_ext(id, sprite, xorig, yorig, ...)       the same with origin, scaling and colours
//   _modify_ext / _modify_style / _modify_pos        tweens position, colours or both
//   _modify_direct(id, x, y, z, xs, ys, rot)         sets at once (not an action)
//   _replace(id, sprite, dur) / _replace_ext(...)    cross-fades to another sprite
//   _destroy(id, trans, dur, ease)                   leaves with a transition
//   _anim_start / _anim_stop                         keyframe animation on top
//   _deform_start / _deform_stop                     mesh deformation
//   _shader_start / _shader_stop                     a shader faded in and out
//   tavelo_emote_create(id, sprite, ...) / _ext      a one-shot animated sprite
//   tavelo_perspective_modify(x, y, xo, yo, zoom, rot, strength, dur)  tweens the camera
//   tavelo_perspective_modify_direct(...)            sets the camera at once (not an action)
//   tavelo_perspective_replace(...)                  a cut with the old view fading out
//   tavelo_perspective_anim_start / _anim_stop       camera keyframe animation
//   tavelo_perspective_shader_start / _shader_stop   full-screen shader over the stage
#include "engine/stage/attachment.h"
#include "engine/stage/camera.h"
#include "engine/stage/character.h"
#include "engine/stage/emote.h"
#include "engine/stage/scene.h"

// ---- Motion and shaders (engine/motion/effect.h, engine/motion/shader_uniforms.h) ----
//   tavelo_effect_start(id, script, dur, loop, reverse, ease)  a screen or haptic effect
//   tavelo_effect_stop(id or all)                    ends effects
//   tavelo_set_shader_float(id, type, [chr], name, value)     a float uniform of a shaded entity
//   tavelo_set_shader_matrix(id, type, [chr], name)           a matrix uniform of it
//   tavelo_set_shader_sampler(id, type, [chr], name, source)  a sampler (sprite or surface)
#include "engine/motion/effect.h"
#include "engine/motion/shader_uniforms.h"

// ---- Text (engine/text/textbox.h, dialogue.h, text_modify.h, label.h, prompt.h,
//      text_layer_motion.h) ----
//   tavelo_textbox_* (the fifteen operations)        the box behind the dialogue text
// Dialogue texts (a "Name||" prefix names the speaker; font and colour -1 keep, -2 remembered):
//   tavelo_text_create(id, name, text, x, y, z, wrap, font, colour, trans, dur, [ease], [lang])
//   tavelo_text_create_ext(id, name, text, xorig, yorig, x, y, z, scaling, wrap, font, colour,
//                          trans, dur, ease, [lang])          x or y -1: below the last text
//   tavelo_text_replace(id, name or -1, text, font, colour, dur, [ease], [lang])  cross-fades
//   tavelo_text_replace_ext(id, name, text, xorig, yorig, scaling, wrap, font, colour, dur,
//                           ease, [lang])
//   tavelo_text_destroy(id or all, trans, dur, [ease])
//   tavelo_text_modify_ext(id or all, x, y, z, xs, ys, rot, c1..c4, shadow, outline, alpha,
//                          dur, ease)                  tweens place and style
//   tavelo_text_modify_style(id or all, c1..c4, shadow, outline, alpha, dur, [ease])
//   tavelo_text_modify_pos(id or all, x, y, z, scale, rot, dur, [ease])
//   tavelo_text_modify_direct(id or all, x, y, z, xs, ys, rot)  sets at once (not an action)
// Labels: the same forms as texts without a name (tavelo_label_create / _create_ext / _replace
//   / _replace_ext / _modify_ext / _modify_style / _modify_pos / _modify_direct / _destroy); a
//   number as the text makes an automatic label showing the speakers' names.
// Continue prompts (sprites: wait, active, auto; x or y -1 follows the typing point):
//   tavelo_prompt_create(id, wait, active, auto, x, y, z, trans, dur, [ease])
//   tavelo_prompt_create_ext(id, trigger, wait, active, auto, xorig, yorig, x, y, z, scaling,
//                            trans, dur, ease)
//   tavelo_prompt_modify_ext / _modify_style / _modify_pos / _modify_direct  as for textboxes
//   tavelo_prompt_replace(id, wait, active, auto, dur, [ease]) / _replace_ext(id, trigger, ...)
//   tavelo_prompt_destroy(id or all, trans, dur, [ease])
// Motion on labels, prompts and texts (textboxes have the same):
//   tavelo_{label,prompt,text}_anim_start(id or all, script, dur, loop, reverse, [ease])
//   tavelo_{label,prompt,text}_anim_stop(id or all)
//   tavelo_{label,prompt,text}_deform_start(...) / _deform_stop(id or all)
//   tavelo_{label,prompt,text}_shader_start(id or all, shader, dur, [ease])
//   tavelo_{label,prompt,text}_shader_stop(id or all, dur, [ease])
#include "engine/text/dialogue.h"
#include "engine/text/label.h"
#include "engine/text/prompt.h"
#include "engine/text/text_layer_motion.h"
#include "engine/text/text_modify.h"
#include "engine/text/textbox.h"

// ---- Options and buttons (engine/interaction/option_block.h, buttons.h, button_nav.h) ----
//   tavelo_option(x, y, entry, exit, snd_hover, snd_select, [lang])  the block; true: make options
//   tavelo_option_create(id, caption, spr, spr_hover, spr_select, x, y, z, font, colour,
//                        trans, dur, [ease])                an option (call inside the block)
//   tavelo_option_create_transformed(..., colour, hover x, y, scale, colour, select x, y,
//                        scale, colour, state dur, trans, dur, [ease])  with state targets
//   tavelo_option_create_ext(id, caption, spr x3, xorig, yorig, x, y, z, text x, text y,
//                        scaling, font, colour, trans_in, trans_out, dur, ease)
//   tavelo_option_create_ext_transformed(...)               ext with separate state scales
//   tavelo_get_option([clear])                  the chosen id once the block ended, else -1
//   tavelo_option_clear()                       forgets the chosen id
//   tavelo_option_nav(amount) / tavelo_option_select([id])  keyboard hover and choice
//   tavelo_button_create / _transformed / _ext / _ext_transformed(...)  in-game buttons (the
//                        option shapes; ext forms add snd_hover, snd_select before trans)
//   tavelo_button_destroy(id or all, trans, dur, [ease])    leaves with a transition
//   tavelo_button_nav(amount) / tavelo_button_select([id])  keyboard hover and click
//   tavelo_get_button([clear])                  the last clicked button, else -1
#include "engine/interaction/button_nav.h"
#include "engine/interaction/buttons.h"
#include "engine/interaction/option_block.h"

// ---- Backlog (engine/core/backlog_store.h, engine/interaction/backlog_object.h) ----
//   tavelo_log_init(limit)                      makes the running instance the backlog object
//   tavelo_log_add(key, text or sound, ...)     adds a line or voice to an entry
//   tavelo_log_count()                          number of entries
//   tavelo_log_get_index(position)              key of the entry at a position
//   tavelo_log_clear([destroy])                 empties the backlog and hides it
//   tavelo_log_button_create / _transformed / _ext / _ext_transformed(...)  buttons over the
//                        backlog (the option shapes without transitions; called by its object)
//   tavelo_log_button_destroy(id or all)        removes log buttons at once
//   tavelo_log_button_nav(amount) / tavelo_log_button_select([id])  keyboard hover and click
//   tavelo_get_log_button([clear]) / tavelo_log_button_clear()      the last clicked log button
// The backlog display (engine/interaction/backlog_frame.h, backlog_list.h), run as the backlog
// object; it opens over everything with the engine pause:
//   tavelo_log_draw(bg, divider, icon, playing_icon, spacing, column_w, font, colour, speed)
//                                               one backlog frame, in the overlay draw event
//   tavelo_toggle_log([sound])                  opens or closes the backlog
//   tavelo_log_nav(amount)                      moves the selection (positive: toward newer)
//   tavelo_log_nav_touch()                      drag scrolling, in every step
//   tavelo_log_play_audio()                     replays the selected entry's voices
#include "engine/core/backlog_store.h"
#include "engine/interaction/backlog_frame.h"
#include "engine/interaction/backlog_list.h"
#include "engine/interaction/backlog_object.h"
#include "engine/interaction/log_buttons.h"

// ---- Sound (engine/interaction/audio.h) ----
// Audio entries by id; a sound is an asset number or name, volumes 0 to 1, times in seconds.
//   tavelo_audio_play_sound(id, sound, volume, fade, [ease], [loop])   a one-shot or looping sound
//   tavelo_audio_play_music(id, sound, volume, fade, [ease], [loop_start, loop_end, intro])
//   tavelo_audio_play_voice(speaker, sound, volume, fade, [ease], [language])  a voice line
//   tavelo_audio_modify(id or all, pitch, volume, dur, [ease], [loop_start, loop_end, intro])
//   tavelo_audio_replace(id, sound, [dur], [ease])  cross-fades to another clip
//   tavelo_audio_pause(id or all) / tavelo_audio_resume(id or all)
//   tavelo_audio_stop(id or all, [dur], [ease])   fades out and removes
#include "engine/interaction/audio.h"

// ---- Text beeps (engine/interaction/vox.h) ----
// Beep sets by speaker id: a line of that speaker beeps while it types, one sound a frame.
//   tavelo_vox_play(id, sounds, pitch_min, pitch_max, volume)  appends a set (one sound or several)
//   tavelo_vox_modify(id or all, pitch_min, pitch_max, volume, dur, [ease])
//   tavelo_vox_replace(id, sounds, [dur], [ease])   cross-fades to other sounds
//   tavelo_vox_add / _remove(id or all, sounds)     adds sounds, or removes one of each named
//   tavelo_vox_pause(id or all) / tavelo_vox_resume(id or all)  silences or lets beep again
//   tavelo_vox_stop(id or all, [dur], [ease])       fades out and removes
//   tavelo_vox_seed(seed)                           seeds the beeps' pitches and picks
#include "engine/interaction/vox.h"

// ---- Queries (engine/core/queries.h) ----
//   tavelo_get_index(id, type, [chr])           row of an entity, or undefined
//   tavelo_get_structure(id, type, [chr])       the table an entity lives in
//   tavelo_get_x / _y / _width / _height / _xscale / _yscale / _rot(id, type, [chr])  as drawn
//   tavelo_count(type, [chr])                   number of entities of a type
//   tavelo_exists(id, type, [chr])              1 when the entity exists
#include "engine/core/queries.h"

// ---- Settings (engine/core/settings.h) ----
//   tavelo_get_lang(type) / tavelo_set_lang(tag, [type])   text and voice language
//   tavelo_set_halign(id, type, halign)         horizontal alignment of a text kind
//   tavelo_set_lineheight(factor)               line height of texts
//   tavelo_set_speed(speed)                     typewriter speed, characters per second
//   tavelo_set_vol_music / _sound / _voice(volume, [seconds])  volumes, faded
//   tavelo_set_vol_vox(volume)                  volume of the text beeps
//   tavelo_set_cursor(default, hover)           the two cursors
//   tavelo_get_renderlevel() / tavelo_set_renderlevel(level)  renderer detail
//   tavelo_set_scale(view)                      display scaling through a view
#include "engine/core/settings.h"

// ---- Saving (engine/core/save_load.h) ----
//   tavelo_file_save(name, [packed])            writes the engine state to an INI file
//   tavelo_file_load(name)                      reads it and jumps to the saved event
//   tavelo_file_delete(name)                    removes a save file
#include "engine/core/save_load.h"
