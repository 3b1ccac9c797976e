#pragma once
// Textboxes: sprite panels on the text layer behind the dialogue (ds_textbox, entity type 5),
// one panel sprite per row, drawn straight from the sprite's current frame. The entity
// operations of the kind; all but tavelo_textbox_modify_direct are actions of the current event.
// Ids are texts; "id or all" also takes id_all. Eases: 0 keeps a transition script's own curves
// in the creates and destroy; in modifies, replaces and shader fades 0 is linear.
#include "platform/value.h"

// Creates a textbox entering with the transition; completes when the transition ends.
void tavelo_textbox_create_ext(const plat::Value& id, int sprite, double xorig, double yorig,
                               double x, double y, double z, double scaling,
                               const plat::Value& trans, double trans_duration, double ease);
void tavelo_textbox_create(const plat::Value& id, int sprite, double x, double y, double z,
                           const plat::Value& trans, double trans_duration, double ease = 0);

// Timed modifies; complete when the walk's last row reaches its targets.
void tavelo_textbox_modify_ext(const plat::Value& id, double x, double y, double z,
                               double xscale, double yscale, double rot, const plat::Value& col1,
                               const plat::Value& col2, const plat::Value& col3,
                               const plat::Value& col4, double alpha, double duration,
                               double ease);
void tavelo_textbox_modify_style(const plat::Value& id, const plat::Value& col1,
                                 const plat::Value& col2, const plat::Value& col3,
                                 const plat::Value& col4, double alpha, double duration,
                                 double ease = 1);
void tavelo_textbox_modify_pos(const plat::Value& id, double x, double y, double z, double scale,
                               double rot, double duration, double ease = 1);
// Not an action: sets position, scales and rotation at every call.
void tavelo_textbox_modify_direct(const plat::Value& id, double x, double y, double z,
                                  double xscale, double yscale, double rot);

// Cross-fade from the sprite shown so far to another; completes when the fade ends.
void tavelo_textbox_replace_ext(const plat::Value& id, int sprite, double xorig, double yorig,
                                double scaling, double duration, double ease);
void tavelo_textbox_replace(const plat::Value& id, int sprite, double duration, double ease = 1);

// Leaving transition, then removal; completes when the walk's last row is removed.
void tavelo_textbox_destroy(const plat::Value& id, const plat::Value& trans,
                            double trans_duration, double ease = 0);

// Motion wrappers; complete in their start step.
void tavelo_textbox_anim_start(const plat::Value& id, const plat::Value& script, double duration,
                               double loop, double reverse, double ease = 0);
void tavelo_textbox_anim_stop(const plat::Value& id);
void tavelo_textbox_deform_start(const plat::Value& id, const plat::Value& script,
                                 double duration, double loop, double reverse, double ease = 0);
void tavelo_textbox_deform_stop(const plat::Value& id);

// Shader amount fades; complete when the walk's last row's fade ends.
void tavelo_textbox_shader_start(const plat::Value& id, const plat::Value& shader,
                                 double duration, double ease = 0);
void tavelo_textbox_shader_stop(const plat::Value& id, double duration, double ease = 0);
