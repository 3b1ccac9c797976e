#pragma once
// Modifying texts after their create: position, scales, rotation and depth (tavelo_text_modify_pos,
// tavelo_text_modify_direct), the glyphs' style (tavelo_text_modify_style: four corner colours,
// shadow, outline, alpha) or both (tavelo_text_modify_ext), on one text or on every text
// (id_all). The first three are actions that tween over the duration (below 0: instant) and set
// the depth at once (id_all: every text takes it, the order stays); tavelo_text_modify_direct
// is no action and may be called every frame.
//
// The colours, shadow and outline are style codes: a colour as given, -1 the text's current one,
// -2 the one remembered for its speaker; shadow and outline also take -4, none. A style change
// reaches the glyphs already typed (they are typed again in the current style at each draw of
// the tween), is remembered for the speaker and, when the tween ends, restyles the speaker's
// line in the backlog entry of the current event. Numbers follow the ease past the target when
// it overshoots; colours stay between start and target.
#include "platform/value.h"

void tavelo_text_modify_ext(const plat::Value& id, double x, double y, double z, double xscale,
                            double yscale, double rot, const plat::Value& col1,
                            const plat::Value& col2, const plat::Value& col3,
                            const plat::Value& col4, const plat::Value& shadow,
                            const plat::Value& outline, double alpha, double duration,
                            double ease);
void tavelo_text_modify_style(const plat::Value& id, const plat::Value& col1,
                              const plat::Value& col2, const plat::Value& col3,
                              const plat::Value& col4, const plat::Value& shadow,
                              const plat::Value& outline, double alpha, double duration,
                              double ease = 1);
void tavelo_text_modify_pos(const plat::Value& id, double x, double y, double z, double scale,
                            double rot, double duration, double ease = 1);
void tavelo_text_modify_direct(const plat::Value& id, double x, double y, double z,
                               double xscale, double yscale, double rot);

// The family on either table of typed rows: labels (`labels` true) differ in their style key
// (their text, or the speakers' names for an automatic label), retype the whole label at every
// step and stage no backlog record.
struct TypedStyle {
    plat::Value col[4];
    plat::Value shadow, outline;
};
void typed_modify_ext(bool labels, const plat::Value& id, double x, double y, double z,
                      double xscale, double yscale, double rot, const TypedStyle& style,
                      double alpha, double duration, double ease);
void typed_modify_style(bool labels, const plat::Value& id, const TypedStyle& style, double alpha,
                        double duration, double ease);
void typed_modify_pos(bool labels, const plat::Value& id, double x, double y, double z,
                      double scale, double rot, double duration, double ease);
void typed_modify_direct(bool labels, const plat::Value& id, double x, double y, double z,
                         double xscale, double yscale, double rot);
