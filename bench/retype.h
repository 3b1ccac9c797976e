#pragma once
// For benchmarks of frames with a line typing: the engine object's first text starts its line
// over once it is typed, as the next line of a scene would, so that every frame types.
#include <string>

#include "engine/core/columns.h"
#include "engine/core/engine_object.h"
#include "engine/core/table_row.h"
#include "engine/entity/entity_ops.h"
#include "engine/text/layout.h"
#include "engine/text/markup.h"
#include "platform/runtime.h"

namespace bench {

inline void restart_when_typed(EngineObject& e, const std::string& line,
                               const std::string& speaker, double linebreak) {
    const plat::Handle t = e.ds_text;
    if (!plat::grid_exists(t) || plat::grid_height(t) == 0) return;
    const TableRow row{t, 0};
    if (row.num(text_char_index) < row.num(text_char_count)) return;
    plat::with_instance(&e, [&] {
        entity_free_surface(row, text_surf);
        sys_text_init(t, 0, line, speaker, linebreak, style_keep, style_keep, style_keep,
                      style_keep, style_keep, style_keep, style_keep);
    });
}

}  // namespace bench
