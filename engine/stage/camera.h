#pragma once
// The camera (the perspective record, the single row of ds_perspective): its actions and the
// camera pass sys_layer_draw_perspective (declared in engine/stage/renderers.h), and the camera slot of the
// draw bracket that turns the record into the camera values of each frame and runs its
// animation.
//
// Camera values are given position first, then focal offset, zoom, rotation and strength. Every
// value written keeps the zoom at min_zoom or more and the strength at 0 or more, also while an
// overshooting ease passes its targets. Eases: 0 is linear (keyframe scripts: their own curves).
#include "engine/core/constants.h"  // camera_min_zoom, camera_min_strength
#include "platform/value.h"

// Tween to the values; completes when the tween ends (at once for a duration of 0 or less).
void tavelo_perspective_modify(double x, double y, double xoffset, double yoffset, double zoom,
                               double rot, double strength, double duration, double ease = 1);
// Not an action: writes the values at every call. The values it replaces become the start of a
// modify still running, which goes on from them toward its own targets.
void tavelo_perspective_modify_direct(double x, double y, double xoffset, double yoffset,
                                      double zoom, double rot, double strength);
// A cut: the next step writes the values, and a snapshot of the last frame seen with the old
// camera fades out over the new view; completes when the snapshot is gone.
void tavelo_perspective_replace(double x, double y, double xoffset, double yoffset, double zoom,
                                double rot, double strength, double duration, double ease = 1);
// Keyframe animation on top of the camera's own values; both complete at once.
void tavelo_perspective_anim_start(const plat::Value& script, double duration, double loop,
                                   double reverse, double ease = 0);
void tavelo_perspective_anim_stop();
// Full-screen shader over the stage, faded in and out by its amount; complete when the fade
// ends (at once, without effect, when the shader cannot be used).
void tavelo_perspective_shader_start(const plat::Value& shader, double duration,
                                     double ease = 0);
void tavelo_perspective_shader_stop(double duration, double ease = 0);

// The layer zooms of one frame for a background zoom and a foreground parallax strength.
struct LayerZooms {
    double bg = 1, chr = 1, emote = 1, fg = 1;
};
LayerZooms sys_layer_zooms(double zoom_bg, double strength_fg);
// 1 / zoom, or 1 for a zoom of 0 (or not finite), so a drawn scale is never infinite.
double sys_zoom_inverse(double zoom);
// The camera slot of the draw bracket: advances the camera's animation and computes the camera
// values of the frame (per_x ... per_zoom_fg) with the camera row's drawn geometry for the view
// offset.
void sys_perspective_frame(double view_x, double view_y);
