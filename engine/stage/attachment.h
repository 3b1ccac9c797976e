#pragma once
// Attachments: sprites that belong to one character and are composed into its image (the
// character's own table in char_attachments, entity type 3), in body-image pixels; a positive
// depth lies behind the body, 0 or below in front. The fifteen entity operations of the kind,
// each addressed by the character's name (its first row of that name) and the attachment's id
// (its first row of that id in that character's table; "id or all" also takes id_all). All but
// tavelo_attach_modify_direct are actions of the current event; an unknown character or
// attachment completes at once. Drawn by the character renderer (engine/stage/compositor.h).
#include "platform/value.h"

void tavelo_attach_create_ext(const plat::Value& name, const plat::Value& id, int sprite,
                              double xorig, double yorig, double x, double y, double z,
                              double scaling, const plat::Value& trans, double trans_duration,
                              double ease);
void tavelo_attach_create(const plat::Value& name, const plat::Value& id, int sprite, double x,
                          double y, double z, const plat::Value& trans, double trans_duration,
                          double ease = 0);

void tavelo_attach_modify_ext(const plat::Value& name, const plat::Value& id, double x, double y,
                              double z, double xscale, double yscale, double rot,
                              const plat::Value& col1, const plat::Value& col2,
                              const plat::Value& col3, const plat::Value& col4, double alpha,
                              double duration, double ease);
void tavelo_attach_modify_style(const plat::Value& name, const plat::Value& id,
                                const plat::Value& col1, const plat::Value& col2,
                                const plat::Value& col3, const plat::Value& col4, double alpha,
                                double duration, double ease = 1);
void tavelo_attach_modify_pos(const plat::Value& name, const plat::Value& id, double x, double y,
                              double z, double scale, double rot, double duration,
                              double ease = 1);
// Not an action: sets position, scales and rotation at every call.
void tavelo_attach_modify_direct(const plat::Value& name, const plat::Value& id, double x,
                                 double y, double z, double xscale, double yscale, double rot);

// Cross-fade from the previous sprite (ent_fade_sprite) to the new one.
void tavelo_attach_replace_ext(const plat::Value& name, const plat::Value& id, int sprite,
                               double xorig, double yorig, double scaling, double duration,
                               double ease);
void tavelo_attach_replace(const plat::Value& name, const plat::Value& id, int sprite,
                           double duration, double ease = 1);

void tavelo_attach_destroy(const plat::Value& name, const plat::Value& id,
                           const plat::Value& trans, double trans_duration, double ease = 0);

void tavelo_attach_anim_start(const plat::Value& name, const plat::Value& id,
                              const plat::Value& script, double duration, double loop,
                              double reverse, double ease = 0);
void tavelo_attach_anim_stop(const plat::Value& name, const plat::Value& id);
void tavelo_attach_deform_start(const plat::Value& name, const plat::Value& id,
                                const plat::Value& script, double duration, double loop,
                                double reverse, double ease = 0);
void tavelo_attach_deform_stop(const plat::Value& name, const plat::Value& id);
void tavelo_attach_shader_start(const plat::Value& name, const plat::Value& id,
                                const plat::Value& shader, double duration, double ease = 0);
void tavelo_attach_shader_stop(const plat::Value& name, const plat::Value& id, double duration,
                               double ease = 0);
