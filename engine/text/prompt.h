#pragma once
// Continue prompts (ds_prompt, entity type 8): a small sprite that tells the player what the
// dialogue does, showing its active sprite while a line types, its wait sprite once the line is
// typed or waits at a pause for the continue input, and its auto sprite in auto mode. A prompt
// follows the typing point of every text of its trigger (a speaker name, or id_all for every
// text) while its x or y is -1 (prompt_pos_follow), else it stands at a fixed place relative to
// the view. All operations but tavelo_prompt_modify_direct are actions; "id or all" also takes
// id_all. Sprites are sprite assets, -4 for none (nothing is drawn in that mode); the wait
// sprite gives the prompt its size. Durations in seconds (a modify's or replace's below 0:
// instant); eases 0 to 30 (0 keeps a transition script's own curves).
#include "platform/value.h"

void tavelo_prompt_create_ext(const plat::Value& id, const plat::Value& trigger, int wait,
                              int active, int autos, double xorig, double yorig, double x,
                              double y, double z, double scaling, const plat::Value& trans,
                              double duration, double ease);
// Trigger id_all, the wait sprite's own origin, no scaling.
void tavelo_prompt_create(const plat::Value& id, int wait, int active, int autos, double x,
                          double y, double z, const plat::Value& trans, double duration,
                          double ease = 0);

// Moves start where the prompt was drawn last; an x or y of -1 puts it into follow mode.
void tavelo_prompt_modify_ext(const plat::Value& id, double x, double y, double z, double xscale,
                              double yscale, double rot, const plat::Value& col1,
                              const plat::Value& col2, const plat::Value& col3,
                              const plat::Value& col4, double alpha, double duration,
                              double ease);
void tavelo_prompt_modify_style(const plat::Value& id, const plat::Value& col1,
                                const plat::Value& col2, const plat::Value& col3,
                                const plat::Value& col4, double alpha, double duration,
                                double ease = 1);
void tavelo_prompt_modify_pos(const plat::Value& id, double x, double y, double z, double scale,
                              double rot, double duration, double ease = 1);
void tavelo_prompt_modify_direct(const plat::Value& id, double x, double y, double z,
                                 double xscale, double yscale, double rot);

// Cross-fade from the sprite shown now to the new sprites; the ext form also eases to a new
// origin and scaling mode and sets the trigger (-1 keeps it).
void tavelo_prompt_replace_ext(const plat::Value& id, const plat::Value& trigger, int wait,
                               int active, int autos, double xorig, double yorig, double scaling,
                               double duration, double ease);
void tavelo_prompt_replace(const plat::Value& id, int wait, int active, int autos,
                           double duration, double ease = 1);

void tavelo_prompt_destroy(const plat::Value& id, const plat::Value& trans, double duration,
                           double ease = 0);
