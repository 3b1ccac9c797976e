#pragma once
// Which cells of a row own resources, and their release: the one rule by which the engine
// object's clear, the entity kit's destroys and the backlog store free what a row holds.
//
// A surface cell's 0 is an unwritten cell (surfaces number from 1), never a surface it owns; a
// sound cell holds a playing instance, and an asset number there (or the 0 of an unwritten
// cell) must never stop every instance of an asset. Table and list handles number from 0.
#include <initializer_list>

#include "engine/core/table_row.h"
#include "platform/containers.h"

enum class Owned { surface, grid, list, sound };

struct OwnedCell {
    int col;
    Owned what;
};

// Frees what the cell owns, if it still exists, and writes -1 into the cell.
void sys_release_cell(const TableRow& row, OwnedCell cell);
void sys_release_cells(const TableRow& row, std::initializer_list<OwnedCell> cells);
// The cells of the common block every visible kind's row owns: the deformation surfaces, the
// point grid and the three uniform tables.
void sys_release_motion_cells(const TableRow& row);

// Runs fn(row) for every row of an existing table, first to last.
template <class F>
void sys_each_row(plat::Handle table, F fn) {
    if (!plat::grid_exists(table)) return;
    const int rows = plat::grid_height(table);
    for (int r = 0; r < rows; ++r) fn(TableRow{table, r});
}
