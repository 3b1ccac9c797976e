#pragma once
// One row of an entity table, read and written by column: what the motion machines hold
// while they work on a row (never kept between steps, since tables are re-sorted).
#include <utility>

#include "platform/containers.h"

struct TableRow {
    plat::Handle table;
    int row;
    double num(int col) const { return plat::grid_get(table, col, row).num(); }
    const plat::Value& get(int col) const { return plat::grid_get(table, col, row); }
    void set(int col, plat::Value v) const { plat::grid_set(table, col, row, std::move(v)); }
};

// True when the table exists, holds the row and has a column `last_column` (-1: any width).
inline bool table_row_valid(plat::Handle table, int row, int last_column = -1) {
    return plat::grid_exists(table) && row >= 0 && row < plat::grid_height(table) &&
           plat::grid_width(table) > last_column;
}
