#pragma once
// Emotes: one-shot animated sprites on the stage (ds_emote, entity type 4), played once through
// their frames and then removed. The two creates are actions of the current event that complete
// when the emote has played its last frame; the renderers (sys_layer_draw_emote / _legacy,
// declared in engine/stage/renderers.h) draw them after the characters through the camera's
// emote layer. Speed multiplies the engine's sprite animation rate (room_image_rate).
#include "platform/value.h"

// Origins take the origin codes (-1 centre, -2 far edge, else pixels); colours are the corner
// colours top-left, top-right, bottom-right, bottom-left.
void tavelo_emote_create_ext(const plat::Value& id, int sprite, double xorig, double yorig,
                             double x, double y, double z, double xscale, double yscale,
                             double rot, const plat::Value& col1, const plat::Value& col2,
                             const plat::Value& col3, const plat::Value& col4, double alpha,
                             double speed);
// The sprite's own origin, scale 1, no rotation, white, opaque.
void tavelo_emote_create(const plat::Value& id, int sprite, double x, double y, double z,
                         double speed);
