#pragma once
// Labels (ds_label, entity type 7): short styled texts shown whole at once, above all the plate
// with the speaker's name. The operations take the forms of the text operations
// (engine/text/dialogue.h, engine/text/text_modify.h) with these differences: a label is never
// typed and has no speaker, flags, beeps or backlog records; its actions never wait for the
// continue input (a create completes when its transition ends, a replace when its cross-fade
// ends); x or y -1 mean nothing special; markup is not applied. A label whose text argument is a
// number is automatic: it shows the speaker names of all current texts, joined by " / ", and
// follows them as the dialogue goes on, in the style remembered for each combination of names.
#include "platform/value.h"

void tavelo_label_create_ext(const plat::Value& id, const plat::Value& text, double xorig,
                             double yorig, double x, double y, double z, double scaling,
                             double linebreak, const plat::Value& font, const plat::Value& colour,
                             const plat::Value& trans, double duration, double ease,
                             const plat::Value& lang = plat::Value());
// Origin 0, 0 and no scaling. The optional tail: (ease), (lang) or (ease, lang), ease 0.
void tavelo_label_create(const plat::Value& id, const plat::Value& text, double x, double y,
                         double z, double linebreak, const plat::Value& font,
                         const plat::Value& colour, const plat::Value& trans, double duration,
                         const plat::Value& tail1 = plat::Value(),
                         const plat::Value& tail2 = plat::Value());

void tavelo_label_replace_ext(const plat::Value& id, const plat::Value& text, double xorig,
                              double yorig, double scaling, double linebreak,
                              const plat::Value& font, const plat::Value& colour,
                              double duration, double ease,
                              const plat::Value& lang = plat::Value());
// Keeps the wrap width. The optional tail as for tavelo_label_create, ease 1 (sine in-out).
void tavelo_label_replace(const plat::Value& id, const plat::Value& text, const plat::Value& font,
                          const plat::Value& colour, double duration,
                          const plat::Value& tail1 = plat::Value(),
                          const plat::Value& tail2 = plat::Value());

void tavelo_label_modify_ext(const plat::Value& id, double x, double y, double z, double xscale,
                             double yscale, double rot, const plat::Value& col1,
                             const plat::Value& col2, const plat::Value& col3,
                             const plat::Value& col4, const plat::Value& shadow,
                             const plat::Value& outline, double alpha, double duration,
                             double ease);
void tavelo_label_modify_style(const plat::Value& id, const plat::Value& col1,
                               const plat::Value& col2, const plat::Value& col3,
                               const plat::Value& col4, const plat::Value& shadow,
                               const plat::Value& outline, double alpha, double duration,
                               double ease = 1);
void tavelo_label_modify_pos(const plat::Value& id, double x, double y, double z, double scale,
                             double rot, double duration, double ease = 1);
void tavelo_label_modify_direct(const plat::Value& id, double x, double y, double z,
                                double xscale, double yscale, double rot);

void tavelo_label_destroy(const plat::Value& id, const plat::Value& trans, double duration,
                          double ease = 0);
