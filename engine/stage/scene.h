#pragma once
// Scenes: the stage's background and foreground images (ds_scene, entity type 1), one sprite
// per row, drawn once or tiled over the view. The fifteen entity operations of the kind; all but
// tavelo_scene_modify_direct are actions of the current event. Ids are texts; "id or all" also
// takes id_all. Scripts (transitions, animations, deformations) are script references or
// value_none. Eases: 0 keeps a keyframe script's own curves; in modifies, replaces and shader
// fades 0 is linear.
#include "platform/value.h"

constexpr int scene_layer_bg = 0;
constexpr int scene_layer_fg = 1;

// Creates a scene entering with the transition; completes when the transition ends.
void tavelo_scene_create_ext(const plat::Value& id, int sprite, double xorig, double yorig,
                             double x, double y, double z, double scaling, double repeat,
                             double foreground, const plat::Value& trans, double trans_duration,
                             double ease);
void tavelo_scene_create(const plat::Value& id, int sprite, double x, double y, double z,
                         double repeat, double foreground, const plat::Value& trans,
                         double trans_duration, double ease = 0);

// Timed modifies; complete when the walk's last row reaches its targets.
void tavelo_scene_modify_ext(const plat::Value& id, double x, double y, double z, double xscale,
                             double yscale, double rot, const plat::Value& col1,
                             const plat::Value& col2, const plat::Value& col3,
                             const plat::Value& col4, double alpha, double duration, double ease);
void tavelo_scene_modify_style(const plat::Value& id, const plat::Value& col1,
                               const plat::Value& col2, const plat::Value& col3,
                               const plat::Value& col4, double alpha, double duration,
                               double ease = 1);
void tavelo_scene_modify_pos(const plat::Value& id, double x, double y, double z, double scale,
                             double rot, double duration, double ease = 1);
// Not an action: sets position, scales and rotation at every call.
void tavelo_scene_modify_direct(const plat::Value& id, double x, double y, double z,
                                double xscale, double yscale, double rot);

// Cross-fade to another sprite; completes when the fade ends.
void tavelo_scene_replace_ext(const plat::Value& id, int sprite, double xorig, double yorig,
                              double scaling, double duration, double ease);
void tavelo_scene_replace(const plat::Value& id, int sprite, double duration, double ease = 1);

// Leaving transition, then removal; completes when the walk's last row is removed.
void tavelo_scene_destroy(const plat::Value& id, const plat::Value& trans, double trans_duration,
                          double ease = 0);

// Motion wrappers; complete in their start step.
void tavelo_scene_anim_start(const plat::Value& id, const plat::Value& script, double duration,
                             double loop, double reverse, double ease = 0);
void tavelo_scene_anim_stop(const plat::Value& id);
void tavelo_scene_deform_start(const plat::Value& id, const plat::Value& script, double duration,
                               double loop, double reverse, double ease = 0);
void tavelo_scene_deform_stop(const plat::Value& id);

// Shader amount fades; complete when the walk's last row's fade ends.
void tavelo_scene_shader_start(const plat::Value& id, const plat::Value& shader, double duration,
                               double ease = 0);
void tavelo_scene_shader_stop(const plat::Value& id, double duration, double ease = 0);
