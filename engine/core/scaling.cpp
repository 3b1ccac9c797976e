/*
 * Turns a scaling mode and a source size into the two factors that fit an entity to the display.
 * scale_factors is plain arithmetic on sizes; sys_scale_init measures the source of one table row,
 * calls it and stores the pair in the row. Because the result is stored, a row keeps its factors
 * until something writes those cells again, for example a timed replace that eases them.
 */
#include "engine/core/scaling.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_object.h"
#include "platform/draw.h"

ScaleFactors scale_factors(double mode, double w, double h, double dw, double dh, double iw,
                           double ih) {
    int m;
    // The negated comparison also sends a NaN mode to scale_none, so the cast below only sees
    // values from 1 to 8.
    if (!(mode >= 1)) m = scale_none;
    else if (mode > 8) m = scale_relative_height;
    else m = static_cast<int>(mode);

    const bool sized = w > 0 && h > 0;
    const bool init_sized = iw > 0 && ih > 0;
    switch (m) {
    case scale_fill:
        if (!sized) break;
        {
            // The larger ratio covers the whole display and may run over it on one axis: a 400 x
            // 300 source on 1280 x 720 gives max(3.2, 2.4) = 3.2 and is drawn 1280 x 960.
            double f = std::max(dw / w, dh / h);
            return {f, f};
        }
    case scale_fit_width:
        if (!sized) break;
        return {dw / w, dw / w};
    case scale_fit_height:
        if (!sized) break;
        return {dh / h, dh / h};
    case scale_stretch:
        if (!sized) break;
        return {dw / w, dh / h};
    case scale_stretch_width:
        if (!sized) break;
        return {dw / w, 1};
    case scale_stretch_height:
        if (!sized) break;
        return {1, dh / h};
    case scale_relative:
        if (!init_sized) break;
        {
            double f = std::max(dw / iw, dh / ih);
            return {f, f};
        }
    case scale_relative_width:
        if (!init_sized) break;
        return {dw / iw, dw / iw};
    case scale_relative_height:
        if (!init_sized) break;
        return {dh / ih, dh / ih};
    default: break;
    }
    return {1, 1};
}

void sys_scale_init(plat::Handle table, int row, double display_width, double display_height,
                    double init_width, double init_height, double mode) {
    if (!plat::grid_exists(table) || row < 0 || row >= plat::grid_height(table)) return;
    double w = 0, h = 0;
    EngineObject* e = sys_engine();
    if (e && (table == e->ds_text || table == e->ds_label)) {
        int surf = plat::grid_get(table, text_surf, row).as_int();
        if (plat::surface_exists(surf)) {
            w = plat::surface_get_width(surf);
            h = plat::surface_get_height(surf);
        } else {
            w = h = 1;
        }
    } else {
        const plat::Value& spr = plat::grid_get(table, ent_sprite, row);
        if (spr.is_number() && plat::sprite_exists(spr.as_int())) {
            w = plat::sprite_get_width(spr.as_int());
            h = plat::sprite_get_height(spr.as_int());
        }
    }
    ScaleFactors f =
        scale_factors(mode, w, h, display_width, display_height, init_width, init_height);
    plat::grid_set(table, ent_offset_xscale, row, f.x);
    plat::grid_set(table, ent_offset_yscale, row, f.y);
}
