#pragma once
// Dialogue texts (ds_text, entity type 6): the story actions that show a line, replace it with
// the next and take texts away. A text is typed out by its renderer; its create and replace
// actions complete only once the line is typed, its transition or cross-fade is over and the
// continue input has come (or auto mode is on), so the event that holds them waits for the
// player. Each line is attributed to a speaker (the "Name||" prefix of the text wins over the
// name argument), switches that character's talking and speaker flags and is staged for the
// backlog unless an event skip runs.
//
// Arguments: ids and speaker names are texts; the text may carry inline markup; x and y are
// pixels from the view's top-left corner (-1 in either: below the text created last); origins
// -1 centre, -2 far edge, else pixels; scaling 0 to 9 (below 1: none); font a font asset, -1
// keep, -2 the one remembered for the speaker; colour one colour for all four corners (then no
// shadow or outline), -1 keep, -2 the speaker's remembered style; durations in seconds (below
// 0: instant); eases 0 to 30. A language tag makes the action run only while the text language
// is that tag.
#include "platform/value.h"

constexpr int text_pos_below = -1;

// Creates a text entering with the transition (-4: none).
void tavelo_text_create_ext(const plat::Value& id, const plat::Value& name,
                            const plat::Value& text, double xorig, double yorig, double x,
                            double y, double z, double scaling, double linebreak,
                            const plat::Value& font, const plat::Value& colour,
                            const plat::Value& trans, double duration, double ease,
                            const plat::Value& lang = plat::Value());
// As the ext form with origin 0, 0 and no scaling. The optional tail: (ease), (lang) or
// (ease, lang); a single text is the tag, a single number the ease (default 0).
void tavelo_text_create(const plat::Value& id, const plat::Value& name, const plat::Value& text,
                        double x, double y, double z, double linebreak, const plat::Value& font,
                        const plat::Value& colour, const plat::Value& trans, double duration,
                        const plat::Value& tail1 = plat::Value(),
                        const plat::Value& tail2 = plat::Value());

// Replaces the line of a text, cross-fading from the old one over the duration. Name -1 keeps
// the speaker. The ext form eases to a new origin and scaling mode and sets the wrap width.
void tavelo_text_replace_ext(const plat::Value& id, const plat::Value& name,
                             const plat::Value& text, double xorig, double yorig, double scaling,
                             double linebreak, const plat::Value& font,
                             const plat::Value& colour, double duration, double ease,
                             const plat::Value& lang = plat::Value());
// Keeps the wrap width, origin and scale factors. The optional tail as for tavelo_text_create,
// the ease defaulting to 1 (sine in-out).
void tavelo_text_replace(const plat::Value& id, const plat::Value& name, const plat::Value& text,
                         const plat::Value& font, const plat::Value& colour, double duration,
                         const plat::Value& tail1 = plat::Value(),
                         const plat::Value& tail2 = plat::Value());

// Leaving transition, then removal of the text (or of every text with id_all); completes when
// the last one treated (row 0 for id_all) is removed.
void tavelo_text_destroy(const plat::Value& id, const plat::Value& trans, double duration,
                         double ease = 0);

// The optional (ease, lang) tail of the plain forms: with one value a text is the tag and a
// number the ease; with two the first is the ease (the default when it is no number).
struct TextTail {
    double ease = 0;
    plat::Value lang;
};
TextTail text_tail(const plat::Value& tail1, const plat::Value& tail2, double ease_default);
