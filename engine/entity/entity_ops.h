#pragma once
// Building blocks shared by the entity operations of every visible kind: the walk over one
// entity or all of them, the timed tween of the modifies, replaces and shader fades, corner
// colour mixing and the release of a row's resources, and the operations every kind shares
// (timed modifies, direct modify, motion wrappers, shader fades, replace and destroy) as routines
// parameterised by where the kind finds its rows. Each kind file keeps only its differences.
#include <functional>
#include <vector>

#include "engine/core/scaling.h"
#include "engine/core/table_row.h"
#include "platform/containers.h"
#include "platform/value.h"

// Rows an operation visits: with id_all every row from the table's last down to row 0, else the
// one row the entity lookup finds for the id and entity type. Empty when the table does not
// exist or nothing matches. Resolved afresh by every set-up and per-step run.
std::vector<int> entity_walk(plat::Handle table, const plat::Value& id, int type);

// The timer rule of a timed action. The set-up stores 0, or -1 (the instant marker) when the
// duration is 0 or less.
double tween_timer_start(double duration);

// One per-step run of a timed action on one row's timer column:
//  - tween_done: the row reached its end in an earlier step; nothing is to change;
//  - tween_running: the timer advanced; `t` is the eased, unclamped time;
//  - tween_ended: the row ends in this step; the timer now holds its end value.
// The timer advances by action_delta, or jumps to the end under the action-skip flag. An
// instant action (timer -1) ends at its first run whatever its duration, also one below -1.
enum TweenState { tween_done = 0, tween_running = 1, tween_ended = 2 };
struct TweenStep {
    TweenState state = tween_done;
    double t = 0;
};
TweenStep tween_step(const TableRow& row, int timer_col, double duration, double ease);

// The colour a cell holds as the renderers see it: only the low 24 bits count (-1 is white).
int colour_bits(const plat::Value& colour);
// Mix of two colours channel by channel, the amount clamped to 0..1.
int colour_mix(const plat::Value& from, const plat::Value& to, double amount);

// Frees the surface a cell names, if it exists, and writes -1 into the cell.
void entity_free_surface(const TableRow& row, int col);
// Destroys the table a cell names, if it exists, and writes -1 into the cell.
void entity_destroy_grid(const TableRow& row, int col);
// Frees the deformation surfaces and destroys the point grid and the three uniform tables.
void entity_release_motion(const TableRow& row);

constexpr int origin_centre = -1;  // origin codes: half the size
constexpr int origin_end = -2;     // the full size
// Origin code (-1 centre, -2 far edge, else pixels) applied to a size.
double origin_from_code(double code, double size);

// ---- The shared operations ----

class EngineObject;

// The table an operation works on, the rows it visits there (the walk), and the sizes that the
// scaling modes of a replace measure against (the display for kinds on the stage and text
// layer, the character's body for attachments).
struct EntityRows {
    plat::Handle table = -1;
    std::vector<int> rows;
    double fit_w = 0, fit_h = 0, fit_w_init = 0, fit_h_init = 0;
    bool empty() const { return rows.empty(); }
};

// How an operation finds its rows, asked afresh at set-up and at every per-step run, and whether
// it names id_all.
struct EntityPick {
    std::function<EntityRows(EngineObject&)> find;
    bool all = false;
};

// The pick of a kind whose table is a member of the engine object, found by the walk.
EntityPick entity_pick(plat::Handle EngineObject::*table, int type, const plat::Value& id);

bool entity_is_all(const plat::Value& id);

// How a kind's modifies differ from the common one:
//  - `from_drawn` starts a move at the top-left corner where the entity was drawn last
//    (relative to the view) instead of its position;
//  - `follow` makes a target x or y of follow_pos put the entity into follow mode at once (both
//    coordinates follow_pos, no position tween; its renderer places it);
//  - `base_colours` makes the final colours also those a running animation returns to (sprite
//    kinds; texts and labels keep their animation tint there);
//  - `start` records the kind's own start values of a row;
//  - `resolve` turns the colour targets (style codes of texts and labels) into the colours of
//    this step, per row, in every step of the action;
//  - `after` does the kind's own work on a row once the step's colours and alpha are written.
constexpr int follow_pos = -1;
struct EntityModifyKind {
    bool from_drawn = false;
    bool follow = false;
    bool base_colours = true;
    std::function<void(const TableRow&)> start;
    std::function<void(const TableRow&, plat::Value col[4])> resolve;
    std::function<void(const TableRow&, const TweenStep&, const plat::Value col[4])> after;
};

// Timed modifies; complete when the walk's last row reaches its targets. Depth is set at once,
// never tweened.
void entity_modify_ext(const EntityPick& pick, double x, double y, double z, double xscale,
                       double yscale, double rot, const plat::Value& col1,
                       const plat::Value& col2, const plat::Value& col3,
                       const plat::Value& col4, double alpha, double duration, double ease,
                       const EntityModifyKind& kind = {});
void entity_modify_style(const EntityPick& pick, const plat::Value& col1,
                         const plat::Value& col2, const plat::Value& col3,
                         const plat::Value& col4, double alpha, double duration, double ease,
                         const EntityModifyKind& kind = {});
void entity_modify_pos(const EntityPick& pick, double x, double y, double z, double scale,
                       double rot, double duration, double ease, const EntityModifyKind& kind = {});
// Not an action: sets position, scales and rotation at every call. The set values also become
// the start of a timed modify still running, which goes on from them toward its own targets.
void entity_modify_direct(const EntityPick& pick, double x, double y, double z, double xscale,
                          double yscale, double rot);

// Motion wrappers; complete in their start step.
void entity_anim_start(const EntityPick& pick, const plat::Value& script, double duration,
                       double loop, double reverse, double ease);
void entity_anim_stop(const EntityPick& pick);
void entity_deform_start(const EntityPick& pick, const plat::Value& script, double duration,
                         double loop, double reverse, double ease);
void entity_deform_stop(const EntityPick& pick);

// Shader amount fades; complete when the walk's last row's fade ends.
void entity_shader_start(const EntityPick& pick, const plat::Value& shader, double duration,
                         double ease);
void entity_shader_stop(const EntityPick& pick, double duration, double ease);

// The fade source of a replace on a kind that keeps its drawn image in a surface (the cell
// `image_col`): that image is copied into the row's fade surface (kept from an earlier replace
// and resized, or made), and the image surface takes the new sprite's size (at least 1 x 1).
// Nothing happens when the row has no image surface.
void entity_fade_from_surface(const TableRow& row, int image_col, int new_w, int new_h);
// The copy half of it: the image in `image_col` goes into the fade surface, the image stays as
// it is. False when the row has no image surface (nothing is copied).
bool entity_copy_to_fade(const TableRow& row, int image_col);

// Where a cross-fade carries a row's origin and, for the ext forms (`fit`), its display-fit
// factors.
struct EntityReplaceTargets {
    double xorig = 0, yorig = 0;
    bool fit = false;
    double fit_x = 1, fit_y = 1;
};
// One per-step run of a cross-fade on a row whose replace started (its start origin and fit
// factors recorded, ent_replace_timer set): eases the origin and factors toward the targets and
// the new image's weight ent_fade_alpha up to 1. At the end the fade source goes (the fade
// surface of a kind that fades from its drawn image, else the fade sprite), except that an
// event skip keeps the surfaces for the next replace.
TweenState entity_replace_advance(const TableRow& row, const EntityReplaceTargets& to,
                                  bool from_surface, double duration, double ease);

// How a replace of a kind differs from the common one.
struct EntityReplaceKind {
    // Cell of the image surface for kinds that fade from their drawn image (fade surface), or
    // -1 for kinds that fade from the previous sprite (fade sprite).
    int image_col = -1;
    // Cell that takes the new sprite's frame count, or -1.
    int frames_col = -1;
};

// Cross-fade of one entity (id_all finds none) to another sprite; the origins ease to the new
// sprite's (codes of an ext form, else the sprite's offsets), the fit factors of an ext form to
// the scaling mode's. Completes when the fade ends.
void entity_replace(const EntityPick& pick, const EntityReplaceKind& kind, int sprite, bool ext,
                    double xorig, double yorig, double scaling, double duration, double ease);

// Leaving transition, then removal: `release` frees what a row holds beyond its cells and
// `store` takes the table handle after each deletion; `leave`, when given, runs on every row as
// its leaving transition starts. Completes when the walk's last row is removed.
void entity_destroy(const EntityPick& pick, const plat::Value& trans, double trans_duration,
                    double ease, void (*release)(const TableRow& row),
                    const std::function<void(EngineObject&, plat::Handle)>& store,
                    void (*leave)(const TableRow& row) = nullptr);

// The cells every sprite kind's new row starts with: id, sprite and its size, origin (codes of an
// ext form, else the sprite's offsets), position and depth, unit scales and alphas, white
// corners, and no fade source, shader, motion or deformation.
void entity_row_start(const TableRow& row, const plat::Value& id, int sprite, bool ext,
                      double xorig, double yorig, double x, double y, double z);

// Create of a kind whose table is a member of the engine object: appends a row, starts it, lets
// `own` write the kind's own cells, fits it to the display (the scaling mode of an ext form),
// starts the entering transition and re-sorts by depth. Each step then runs the transition of
// the first row of the id still entering (its own: the id may stand on an earlier row too);
// completes when the transition ends.
void entity_create(plat::Handle EngineObject::*table, const plat::Value& id,
                   int sprite, bool ext, double xorig, double yorig, double x, double y, double z,
                   double scaling, const plat::Value& trans, double trans_duration, double ease,
                   const std::function<void(const TableRow&)>& own);

// The first row of the table with the id whose entering transition still runs, or -1: the row a
// create follows.
int entity_entering_row(plat::Handle table, const plat::Value& id);
