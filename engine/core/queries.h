#pragma once
// Entity lookup and queries: an id and an entity type number (tavelo_type_perspective 0 ...
// tavelo_type_speaker 14) name an entity; these find its row and table, measure its drawn
// geometry, count and test entities. Nothing here writes anything. A table that does not exist
// counts as empty.
//
// The optional last argument names the character whose attachments are searched (type 3 only;
// -1 or absent: every character, in table order). Ids compare as values: a text never equals a
// number, and id_all is an ordinary id except in tavelo_exists.
#include "platform/containers.h"
#include "platform/value.h"

// The row of the entity in the table that holds it, or undefined.
plat::Value tavelo_get_index(const plat::Value& id, double type, const plat::Value& chr = -1);
// The table that holds the entity (for type 3 the attachment table, for type 13 the log-button
// table or ds_button), or undefined; always undefined for type 14 and unknown types.
plat::Value tavelo_get_structure(const plat::Value& id, double type,
                                 const plat::Value& chr = -1);

// Drawn geometry of the entity as its renderer last wrote it. Types 0-9 and 13; other types
// answer 0. A missing entity of a known type answers 0, and 1 for the two scale queries.
double tavelo_get_width(const plat::Value& id, double type, const plat::Value& chr = -1);
double tavelo_get_height(const plat::Value& id, double type, const plat::Value& chr = -1);
double tavelo_get_x(const plat::Value& id, double type, const plat::Value& chr = -1);
double tavelo_get_y(const plat::Value& id, double type, const plat::Value& chr = -1);
double tavelo_get_xscale(const plat::Value& id, double type, const plat::Value& chr = -1);
double tavelo_get_yscale(const plat::Value& id, double type, const plat::Value& chr = -1);
double tavelo_get_rot(const plat::Value& id, double type, const plat::Value& chr = -1);

// Number of entities of the type (type 13: log buttons while the backlog is shown, else
// in-game buttons; type 14: every text). 0 for unknown types.
int tavelo_count(double type, const plat::Value& chr = -1);
// 1 when the entity exists (id_all: any entity of the type), else 0.
int tavelo_exists(const plat::Value& id, double type, const plat::Value& chr = -1);

// The table of a plain type (0-2 and 4-12) on the running engine object, -1 when there is none.
plat::Handle sys_type_table(int type);
// Rows of a table; 0 when it does not exist.
int sys_table_rows(plat::Handle table);
