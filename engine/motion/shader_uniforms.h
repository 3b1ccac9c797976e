#pragma once
// Shaders of entity rows: the usability test, the set-up that attaches a shader to a row, the
// activation that feeds it the built-in and the row's own uniforms before the row is drawn, and
// the three setters by which a story names uniforms of a shaded entity.
//
// Every activation sets these built-in uniforms (a shader that does not declare one ignores
// it): "in_Amount" (float: the row's shader amount, 0 to 1), "in_Mouse" (vec2: the pointer in
// view coordinates), "in_Offset" (vec2: the view's top-left), "in_Resolution" (vec2: the row's
// unscaled image size; the display size on the camera row) and "in_Time" (float: seconds the
// row has been drawn shaded). Then the row's floats, its matrices (each the current
// world-view-projection) and its samplers, in the order their names were first set.
//
// Shader programs are written against the vertex format of platform/shader.h.
#include <string>

#include "platform/containers.h"
#include "platform/value.h"

// ---- Columns of the three uniform tables of a row (one row per name) ----
constexpr int uniform_name = 0;    // the uniform's (or sampler's) name in the shader
constexpr int uniform_handle = 1;  // its location (samplers: texture stage), looked up again
                                   // at every activation
constexpr int uniform_value = 2;   // floats: the value; samplers: a sprite, or the name (a
                                   // text) of an engine-object variable holding a surface

// ent_shader_time wraps past this many seconds.
constexpr double shader_time_wrap = 2000000000.0;

// 1 when the shader may be used: render level 0, a number of 0 or more, shaders supported by
// the platform, and the shader compiled. 0 otherwise (-1 and -4 included).
int shader_exists(const plat::Value& shader);

// Attaches the shader to the row when it may be used: time, amount and fade timer become 0;
// the uniform tables stay as they are (they apply to the new shader by name).
void sys_shader_init(plat::Handle table, int row, const plat::Value& shader);
// Makes the row's shader active and sets every uniform; the shader stays active for the
// caller's draws (the caller resets it after the row). Nothing, and no time passes, when the
// row's shader may not be used.
void sys_shader_perform(plat::Handle table, int row);
// Binds a source to a texture stage: a sprite (its frame at the engine's sprite-frame counter),
// or a text naming an engine-object variable that holds an existing surface. Anything else
// binds nothing and leaves the stage as it was.
void sys_shader_set_sampler(int stage, const plat::Value& source);

// Setters: plain calls that act every time they run. They find the entity by id and type (with
// the character id, the character whose attachments are searched) and act only while it is
// shaded; a name set again replaces its row.
void tavelo_set_shader_float(const plat::Value& id, double type, const std::string& name,
                             double value);
void tavelo_set_shader_float(const plat::Value& id, double type, const plat::Value& chr,
                             const std::string& name, double value);
void tavelo_set_shader_matrix(const plat::Value& id, double type, const std::string& name);
void tavelo_set_shader_matrix(const plat::Value& id, double type, const plat::Value& chr,
                              const std::string& name);
void tavelo_set_shader_sampler(const plat::Value& id, double type, const std::string& name,
                               const plat::Value& source);
void tavelo_set_shader_sampler(const plat::Value& id, double type, const plat::Value& chr,
                               const std::string& name, const plat::Value& source);

// Releases the row's three uniform tables (their cells become -1), as the shader stop's fade
// end, an entity's destroy and the clear do.
void sys_shader_release(plat::Handle table, int row);
