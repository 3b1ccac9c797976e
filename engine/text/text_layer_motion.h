#pragma once
// Keyframe animations, mesh deformations and shaders on the text layer's labels, prompts and
// texts (textboxes have theirs in engine/text/textbox.h): one family on every kind, the motion
// machinery keeping its state in the row and its renderer advancing it in every drawn frame.
// The id names one entity, id_all every entity of the kind.
//  - anim_start / deform_start (script, duration of one pass in seconds, loop, reverse, [ease]):
//    start the motion from the current animated values and complete at once; a non-looping
//    start is left out while an event skip runs. Ease 0 keeps the script's own curves.
//  - anim_stop / deform_stop: the running motion returns to rest; complete at once.
//  - shader_start (shader, fade seconds, [ease]): attaches the shader and fades its amount in;
//    shader_stop (fade seconds, [ease]) fades it out and detaches it. Both complete when the
//    fade ends (below 0 seconds: instant), at once when the shader cannot be used (render
//    levels 1 and 2, shaders unsupported, not compiled). Ease 0 is linear.
// Texts and labels take an animation's colours as the tint of their surface; at render level 2
// only animations advance and show.
#include "platform/value.h"

void tavelo_label_anim_start(const plat::Value& id, const plat::Value& script, double duration,
                             double loop, double reverse, double ease = 0);
void tavelo_label_anim_stop(const plat::Value& id);
void tavelo_label_deform_start(const plat::Value& id, const plat::Value& script, double duration,
                               double loop, double reverse, double ease = 0);
void tavelo_label_deform_stop(const plat::Value& id);
void tavelo_label_shader_start(const plat::Value& id, const plat::Value& shader, double duration,
                               double ease = 0);
void tavelo_label_shader_stop(const plat::Value& id, double duration, double ease = 0);

void tavelo_prompt_anim_start(const plat::Value& id, const plat::Value& script, double duration,
                              double loop, double reverse, double ease = 0);
void tavelo_prompt_anim_stop(const plat::Value& id);
void tavelo_prompt_deform_start(const plat::Value& id, const plat::Value& script, double duration,
                                double loop, double reverse, double ease = 0);
void tavelo_prompt_deform_stop(const plat::Value& id);
void tavelo_prompt_shader_start(const plat::Value& id, const plat::Value& shader, double duration,
                                double ease = 0);
void tavelo_prompt_shader_stop(const plat::Value& id, double duration, double ease = 0);

void tavelo_text_anim_start(const plat::Value& id, const plat::Value& script, double duration,
                            double loop, double reverse, double ease = 0);
void tavelo_text_anim_stop(const plat::Value& id);
void tavelo_text_deform_start(const plat::Value& id, const plat::Value& script, double duration,
                              double loop, double reverse, double ease = 0);
void tavelo_text_deform_stop(const plat::Value& id);
void tavelo_text_shader_start(const plat::Value& id, const plat::Value& shader, double duration,
                              double ease = 0);
void tavelo_text_shader_stop(const plat::Value& id, double duration, double ease = 0);
