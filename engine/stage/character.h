#pragma once
// Characters: the people on the stage (ds_character, entity type 2). A body sprite with an idle
// and a talking face drawn on it at a fixed spot, an attachment table of their own, a facing
// that can be mirrored (a negative ent_offset_xscale), and the talking and speaker flags set by
// the speech hook (engine/entity/speech.h). The fifteen entity operations of the kind; all but
// tavelo_char_modify_direct are actions of the current event. Names are texts; "name or all"
// also takes id_all. Faces are sprites; value_none or any sprite that does not exist is no face.
// Flip mirrors only when it is 1. The character renderer is in engine/stage/compositor.h.
#include "platform/value.h"

// Idle-face hold of the simple create, in seconds.
constexpr double char_face_pause_default = 3;

// Creates a character entering with the transition; completes when the transition ends.
void tavelo_char_create_ext(const plat::Value& name, int body, int face_idle, int face_talk,
                            double xorig, double yorig, double x, double y, double z,
                            double face_x, double face_y, double scaling, double flip,
                            double face_pause, const plat::Value& trans, double trans_duration,
                            double ease);
void tavelo_char_create(const plat::Value& name, int body, int face_idle, int face_talk, double x,
                        double y, double z, double face_x, double face_y, double flip,
                        const plat::Value& trans, double trans_duration, double ease = 0);

// Timed modifies; complete when the walk's last row reaches its targets.
void tavelo_char_modify_ext(const plat::Value& name, double x, double y, double z, double xscale,
                            double yscale, double rot, const plat::Value& col1,
                            const plat::Value& col2, const plat::Value& col3,
                            const plat::Value& col4, double alpha, double duration, double ease);
void tavelo_char_modify_style(const plat::Value& name, const plat::Value& col1,
                              const plat::Value& col2, const plat::Value& col3,
                              const plat::Value& col4, double alpha, double duration,
                              double ease = 1);
void tavelo_char_modify_pos(const plat::Value& name, double x, double y, double z, double scale,
                            double rot, double duration, double ease = 1);
// Not an action: sets position, scales and rotation at every call.
void tavelo_char_modify_direct(const plat::Value& name, double x, double y, double z,
                               double xscale, double yscale, double rot);

// New appearance cross-faded over the old composite; faces and face position given as -1 keep
// their values. The ext form renames (new name -1 keeps the name) and always sets the face
// pause; flip 1 turns the character round. Completes when the fade ends.
void tavelo_char_replace_ext(const plat::Value& name, const plat::Value& new_name, int body,
                             int face_idle, int face_talk, double xorig, double yorig,
                             double face_x, double face_y, double scaling, double flip,
                             double face_pause, double duration, double ease);
void tavelo_char_replace(const plat::Value& name, int body, int face_idle, int face_talk,
                         double face_x, double face_y, double flip, double duration,
                         double ease = 1);

// Leaving transition, then removal with the composite, the attachment table and every
// attachment's resources; completes when the walk's last row is removed.
void tavelo_char_destroy(const plat::Value& name, const plat::Value& trans, double trans_duration,
                         double ease = 0);

// Motion wrappers; complete in their start step.
void tavelo_char_anim_start(const plat::Value& name, const plat::Value& script, double duration,
                            double loop, double reverse, double ease = 0);
void tavelo_char_anim_stop(const plat::Value& name);
void tavelo_char_deform_start(const plat::Value& name, const plat::Value& script, double duration,
                              double loop, double reverse, double ease = 0);
void tavelo_char_deform_stop(const plat::Value& name);

// Shader amount fades; complete when the walk's last row's fade ends.
void tavelo_char_shader_start(const plat::Value& name, const plat::Value& shader, double duration,
                              double ease = 0);
void tavelo_char_shader_stop(const plat::Value& name, double duration, double ease = 0);

// Frames of a face sprite (1 for a sprite that does not exist, so its last frame is 0).
int char_face_frames(int sprite);
