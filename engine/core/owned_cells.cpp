/*
 * Frees the resources whose handles sit in a table row's cells and marks those cells as empty. The
 * functions for several cells all end in sys_release_cell, which picks the existence check and the
 * free call by the kind of resource, so a new kind needs its own case there.
 */
#include "engine/core/owned_cells.h"

#include "engine/core/columns.h"
#include "platform/audio.h"
#include "platform/draw.h"

void sys_release_cell(const TableRow& row, OwnedCell cell) {
    const plat::Value& v = row.get(cell.col);
    if (v.is_number()) {
        const int h = v.as_int();
        switch (cell.what) {
        case Owned::surface:
            if (v.num() > 0 && plat::surface_exists(h)) plat::surface_free(h);
            break;
        case Owned::grid:
            if (v.num() >= 0 && plat::grid_exists(h)) plat::grid_destroy(h);
            break;
        case Owned::list:
            if (v.num() >= 0 && plat::list_exists(h)) plat::list_destroy(h);
            break;
        case Owned::sound:
            if (h >= plat::first_sound_instance) plat::audio_stop(h);
            break;
        }
    }
    // Written even when nothing was freed, so a second release of the same row finds -1 and not a
    // stale handle.
    row.set(cell.col, -1);
}

void sys_release_cells(const TableRow& row, std::initializer_list<OwnedCell> cells) {
    for (const OwnedCell& c : cells) sys_release_cell(row, c);
}

void sys_release_motion_cells(const TableRow& row) {
    sys_release_cells(row, {{ent_def_surf, Owned::surface},
                            {ent_def_fade_surf, Owned::surface},
                            {ent_def_points, Owned::grid},
                            {ent_shader_floats, Owned::grid},
                            {ent_shader_matrices, Owned::grid},
                            {ent_shader_samplers, Owned::grid}});
}
