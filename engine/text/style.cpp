#include "engine/text/style.h"

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"

bool sys_text_is_text_table(plat::Handle grid) { return plat::grid_width(grid) >= width_text; }

plat::Handle sys_text_style_init(plat::Handle grid, int row, const std::string& style_key,
                                 const plat::Value& font, const plat::Value& col1,
                                 const plat::Value& col2, const plat::Value& col3,
                                 const plat::Value& col4, const plat::Value& shadow,
                                 const plat::Value& outline) {
    if (!plat::map_exists(global.ds_style)) global.ds_style = plat::map_create();
    const std::string prefix =
        (sys_text_is_text_table(grid) ? "ds_text_" : "ds_label_") + style_key;
    struct Slot {
        const plat::Value& given;
        const char* suffix;
        int column;
        const char* key;
    };
    const Slot slots[] = {{font, "_font", text_font, "fnt"},
                          {col1, "_c1", ent_col1, "col1"},
                          {col2, "_c2", ent_col2, "col2"},
                          {col3, "_c3", ent_col3, "col3"},
                          {col4, "_c4", ent_col4, "col4"},
                          {shadow, "_shadow", text_shadow, "shadow"},
                          {outline, "_outline", text_outline, "outline"}};
    const plat::Handle out = plat::map_create();
    for (const Slot& s : slots) {
        const std::string key = prefix + s.suffix;
        plat::Value v = s.given;
        const bool keep = v.is_number() && v.num() == style_keep;
        const bool remembered = v.is_number() && v.num() == style_remembered;
        if (remembered && plat::map_has(global.ds_style, key))
            v = plat::map_get(global.ds_style, key);
        else if (keep || remembered)
            v = plat::grid_get(grid, s.column, row);
        plat::map_set(global.ds_style, key, v);
        plat::map_set(out, s.key, v);
    }
    return out;
}
