#pragma once
// Rotation of offsets with a cached sine and cosine, origins given as centre or far edge,
// pointer-in-rectangle tests and the switch between the default and the hover cursor.
//
// The rotation cache and the hover state belong to the calling instance (the engine object, or
// the backlog object while its renderers run): every call that carries an angle replaces the
// cache for the later calls of the same instance, so the order of calls matters.
#include "platform/containers.h"

void point_rot_prefetch(double angle);
double point_rot_x(double x, double y);
double point_rot_x(double x, double y, double angle);
double point_rot_y(double x, double y);
double point_rot_y(double x, double y, double angle);
double dist_rot_x(double length);
double dist_rot_x(double length, double angle);
double dist_rot_y(double length);
double dist_rot_y(double length, double angle);
double vec_rot_x(double x, double y, double dx, double dy);
double vec_rot_x(double x, double y, double dx, double dy, double angle);
double vec_rot_y(double x, double y, double dx, double dy);
double vec_rot_y(double x, double y, double dx, double dy, double angle);

// Origin of a row from its ent_width / ent_height: -1 centre, -2 far edge, else pixels.
void sys_orig_init(plat::Handle table, int row, double xorig, double yorig);

// 1 when the pointer lies strictly inside the rectangle (room coordinates / overlay
// coordinates of pointer device 0), else 0.
int mouse_region(double x, double y, double width, double height);
int mouse_region_gui(double x, double y, double width, double height);

// Shows the pointer cursor when hover begins (state 1) and the default cursor when it ends,
// acting only on a change of the calling instance's mouse_hover_check.
void sys_mouse_hover(double state);
// Applies a cursor value: an existing sprite becomes the drawn cursor, anything else is a
// system cursor code.
void sys_cursor_apply(int value);
