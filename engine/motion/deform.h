#pragma once
// The mesh-deformation machine: bends an entity's image by drawing it as a grid of textured
// triangles whose corner points move by keyframed offsets (a character breathing, a flag
// waving). The script may size the point mesh in its deform() block (def_width x def_height
// points, default 2 x 4) and gives per keyframe an offset for every point in def_xpoint /
// def_ypoint [point column][point row]. Loop, reverse, the return to rest, pause and skip follow
// the stepping rule of the animations.
//
// The row's point grid (ent_def_points) has one row per mesh point, row y * def_width + x for
// point column x and point row y. It also keeps the mesh width (column point_mesh_width of its
// first row), so that the return to rest, which runs no script, settles the mesh the script
// drew rather than cutting it to the default size.
#include <string_view>

#include "platform/containers.h"
#include "platform/draw.h"
#include "platform/script.h"
#include "platform/value.h"

// Columns of the point grid.
constexpr int point_xoffset = 0;        // current offset, unscaled image pixels
constexpr int point_yoffset = 1;
constexpr int point_start_xoffset = 2;  // offset at the start of the current keyframe
constexpr int point_start_yoffset = 3;
constexpr int point_mesh_width = 4;     // first row: points across of the mesh
constexpr int width_point_grid = 5;

// Mesh size bounds a deform() block is held to (points across and down).
constexpr int def_points_min = 2;
constexpr int def_points_max = 1024;

// Starts or restarts a deformation on one row: duration in seconds for one pass over all
// keyframes (at least 0.01), loop and reverse 1 or 0, ease a curve overriding the script's, 0
// for none. A restart continues from the current shape. A one-shot start during an event skip,
// or a script that does not exist, changes nothing.
void sys_deform_init(plat::Handle table, int row, const plat::Value& script, double duration,
                     double loop, double reverse, double ease);
// Advances the row's deformation by one frame and writes its point offsets; leaves the mesh
// size in def_width / def_height for the renderer. 1 while a deformation or its return to rest
// runs; 0 otherwise and in the call in which the return to rest ends (which frees the point
// grid and ent_def_surf). Renderers test ent_def_script afterwards rather than the answer.
int sys_deform_perform(plat::Handle table, int row);
// Draws the texture (the working surface: the entity drawn unscaled) as the row's deformed
// mesh with its top-left corner at x, y, scaled and rotated (degrees, counter-clockwise) like
// the entity, at the given alpha, in one textured triangle list. Draw alpha is 1 afterwards.
void sys_deform_draw(plat::Handle table, int row, plat::Texture texture, double tex_width,
                     double tex_height, double x, double y, double xscale, double yscale,
                     double rot, double alpha);
// Stops the row's deformation through its return to rest (one keyframe's share).
void sys_deform_term(plat::Handle table, int row);

// ---- The three built-in deformation scripts ----
plat::Value def_breathe(plat::ScriptArgs = {});
plat::Value def_sweep(plat::ScriptArgs = {});
plat::Value def_wave(plat::ScriptArgs = {});

// Gives the three scripts their names in the script registry.
void sys_deform_register_builtins();
// The number of a built-in deformation by name, -1 when there is none.
int sys_deform_script(std::string_view name);
