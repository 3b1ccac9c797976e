// The label renderers: the shared text pipeline with the automatic refresh of labels that show
// the speakers' names and a rebuild that sizes the label by its new surface.
#include "engine/text/label_renderer.h"

#include <string>

#include "engine/core/columns.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/entity/entity_ops.h"
#include "engine/text/layout.h"
#include "engine/text/renderers.h"
#include "platform/draw.h"

namespace {

using plat::Value;

// A blank text: the layout keeps an empty text as " ".
std::string blank_as_space(const std::string& s) { return s.empty() ? " " : s; }

// Set by the refresh for the rebuild that follows it in the same row's turn.
bool refreshed = false;

void prepare_label(EngineObject& e, const TableRow& row) {
    refreshed = false;
    if (row.num(label_auto) != 1) return;
    if (blank_as_space(e.text_label_auto) == blank_as_space(row.get(text_source).to_text()) &&
        row.num(label_auto_event) == e.event_current)
        return;
    entity_free_surface(row, text_surf);
    entity_free_surface(row, ent_def_surf);
    entity_free_surface(row, ent_def_fade_surf);
    row.set(label_auto_event, e.event_current);
    refreshed = true;
}

bool rebuild_label(EngineObject& e, const TableRow& row) {
    const Value auto_flag = row.get(label_auto);
    const std::string text = refreshed ? e.text_label_auto : row.get(text_source).to_text();
    const Value keep = style_remembered;
    const int surf = sys_text_init(
        row.table, row.row, text, text, row.num(text_linebreak),
        refreshed ? keep : row.get(text_font), refreshed ? keep : row.get(ent_col1),
        refreshed ? keep : row.get(ent_col2), refreshed ? keep : row.get(ent_col3),
        refreshed ? keep : row.get(ent_col4), refreshed ? keep : row.get(text_shadow),
        refreshed ? keep : row.get(text_outline), false);
    refreshed = false;
    row.set(label_auto, auto_flag);
    if (surf <= 0) return false;
    row.set(ent_width, plat::surface_get_width(surf));
    row.set(ent_height, plat::surface_get_height(surf));
    row.set(text_redraw_count, 1);
    return true;
}

}  // namespace

void sys_layer_draw_label() {
    EngineObject* e = sys_engine();
    if (!e) return;
    text_layer_draw_rows(e->ds_label, {prepare_label, rebuild_label, false}, 0, false);
}

void sys_layer_draw_label_legacy() {
    EngineObject* e = sys_engine();
    if (!e) return;
    text_layer_draw_rows(e->ds_label, {prepare_label, rebuild_label, false}, 0, true);
}
