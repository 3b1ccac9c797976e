#pragma once
// What every story action of the text layer shares: the frame protocol with the language
// filter, the speaker of a line, the style codes of a colour argument, the backlog records,
// the release of a typed row's resources and the layout of a create or replace.
#include <functional>
#include <string>

#include "engine/core/table_row.h"
#include "platform/containers.h"
#include "platform/value.h"

class EngineObject;

// The frame protocol of a text-layer action: sys_action_init's answer, except that a start
// whose language tag does not match completes at once and answers action_idle. `lang` is the
// tag of the forms that take one, undefined for none.
int text_action_begin(const plat::Value& lang);
// True when the per-frame part of the running action has something to do: it has not
// completed yet, the engine is not paused and its tag matches.
bool text_action_live(const EngineObject& e, const plat::Value& lang);
// The frame protocol of a text or label create or replace, which works on the one row of its
// id: runs `start` on the start step and answers the row in every step whose per-frame part has
// work to do, else -1 (a row that has gone completes the action: nothing is left to wait for).
int text_action_row(const plat::Value& lang, plat::Handle EngineObject::*table,
                    const plat::Value& id, const std::function<void(EngineObject&)>& start);
// True when the running action has reported its completion in the current event.
bool text_action_completed(const EngineObject& e);
// A tagged action runs only while the text language is that tag; untagged ones always.
bool text_lang_matches(const plat::Value& lang);

// A duration below 0 counts as 0: every timed action of the text layer is then instant.
double text_duration(double seconds);

// The speaker of a line: the part of the text before its first "||", else the name argument
// (a name that is not a text counts as none, ""); in a replace a name of -1 keeps `current`.
std::string text_speaker(const plat::Value& text, const plat::Value& name,
                         const plat::Value& current = plat::Value());

// The shadow and outline codes a colour argument gives: -1 and -2 stand for the whole style
// (kept or remembered), a real colour means no shadow and no outline.
plat::Value text_edge_code(const plat::Value& colour);

// Lays `text` out into the row with the style arguments of a create or replace (the font, the
// colour on all four corners, its edge code) under the style key; writes the new surface's
// size into ent_width and ent_height. Answers the surface (-1 when none could be made).
int text_row_layout(const TableRow& row, const std::string& text, const std::string& key,
                    double linebreak, const plat::Value& font, const plat::Value& colour);

// As text_row_layout, for a line that may be passed unseen (an event skip): the walk and the
// surface wait (sys_text_init_deferred) until text_row_settle, which the engine runs for the
// whole text table before anything else reads it (see sys_text_settle); ent_width and
// ent_height are 0 until then.
void text_row_layout_deferred(EngineObject& e, const TableRow& row, const std::string& text,
                              const std::string& key, double linebreak, const plat::Value& font,
                              const plat::Value& colour);
// Lays out a waiting row (nothing for any other): its size, and a line the skip completed
// meanwhile typed out.
void text_row_settle(const TableRow& row);
// Every waiting row of the object's text table (the engine's settle hook).
void text_settle(EngineObject& e);

// The cells a new text or label row starts with before its layout (the base font, white, no
// shadow or outline, no sub-tables), then, after it, the cells every new row shares: id,
// position, depth, unit scales, white tint, no fade source, motion blocks at rest.
void text_row_defaults(const TableRow& row);
void text_row_place(const TableRow& row, const plat::Value& id, double x, double y, double z);
// Origin from the codes (measured on the surface) and display-fit factors of the scaling mode.
void text_row_fit(const TableRow& row, double xorig, double yorig, double scaling);

// The start of a replace's cross-fade for the ext forms: the origin and display-fit factors the
// row has now.
void text_replace_record(const TableRow& row);
// Where a replace's cross-fade carries the origin and fit factors: for an ext form the codes
// and scaling mode measured on the new surface, else the row's own (kept).
struct EntityReplaceTargets;
EntityReplaceTargets text_replace_targets(const TableRow& row, bool ext, double xorig,
                                          double yorig, double scaling);

// Frees the fade source, the deformation surface and the sub-tables of a replace's old line
// (links and line widths), keeping a copy of the old surface as the fade source.
void text_row_release_line(const TableRow& row);
// Frees everything a text or label row holds, before the row is deleted.
void text_row_release(const TableRow& row);

// Stages the row's line into the pending log queue: a new line, or with `restyle` a restyle
// record (text -4) that takes the colours, shadow, outline and alignment given.
void text_stage_line(const TableRow& row);
void text_stage_restyle(const TableRow& row, const plat::Value cols[4],
                        const plat::Value& shadow, const plat::Value& outline);

// The font asset a new text or label starts with when its font argument keeps the row's.
constexpr int text_font_default = 7;
