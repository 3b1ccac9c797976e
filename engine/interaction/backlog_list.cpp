/*
 * Draws the backlog's list and runs its whole frame. tavelo_log_draw calls the frame start, the
 * list, the log buttons and the frame end in that order, as each uses state the earlier ones leave
 * in the LogObject. ListPass goes from the newest entry at the bottom up to the oldest, moving
 * log_yoffset up by the height of each piece, so that at the end its negative is the content
 * height the scroll clamp uses. On the way it matches items with the selection, sets the scroll
 * target and keeps surfaces only for lines on screen.
 */
#include "engine/interaction/backlog_list.h"

#include <algorithm>
#include <string>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/geometry.h"
#include "engine/interaction/backlog_frame.h"
#include "engine/interaction/backlog_layout.h"
#include "engine/interaction/backlog_object.h"
#include "engine/interaction/log_buttons.h"
#include "engine/text/layout.h"
#include "platform/containers.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"

namespace {

// One pass of the list over the entries, newest first.
class ListPass {
public:
    // Keeps references to the object and the style, so both must outlive the pass. Without a
    // divider sprite its sizes stay 0 and the gaps shrink to the spacing.
    ListPass(LogObject& l, const LogListStyle& s, bool legacy) : l_(l), s_(s), legacy_(legacy) {
        if (plat::sprite_exists(s.divider)) {
            div_h_ = plat::sprite_get_height(s.divider);
            div_w_ = std::min<double>(plat::sprite_get_width(s.divider), l.gui_width);
        }
        column_x_ = (l.gui_width - s.column_width) * 0.5;
    }

    void run() {
        // Leaves one gap below the newest item, the same size as the gap between entries.
        l_.log_yoffset = -(s_.spacing + div_h_);
        plat::draw_set_alpha(global.log_alpha);
        if (plat::sprite_exists(s_.background))
            plat::draw_sprite_stretched(s_.background, static_cast<int>(l_.action_image_index),
                                        -1, -1, l_.gui_width + 1, l_.gui_height + 1);
        for (int e = plat::grid_height(global.ds_log) - 1; e >= 0; --e) entry(e);
        // Holds the index of the last item, not their number: 5 items give 4, and none gives -1.
        // It is kept until reset_view sets it to 0.
        if (l_.log_count == 0) l_.log_count = counter_;
    }

private:
    // The bottom edge on screen of the next item. The scroll is 0 at the newest item and negative
    // further back: with a height of 720, a scroll of -100 and an offset of -30, the pen is at
    // 790, below the screen.
    double pen() const { return l_.gui_height - l_.log_ycurrent + l_.log_yoffset; }

    // Counts an item; when it is the selection, its entry is the selected one and, unless a
    // drag leads, the scroll target brings it into view.
    void count_item(int e, double bottom, double height) {
        // Counts on every call, so each item must come here exactly once for its index to match
        // log_current.
        if (++counter_ != l_.log_current) return;
        l_.log_event = e;
        if (l_.log_touch_active == 1) return;
        // With a bottom of 50, a height of 80, a spacing of 10 and no divider, top_gap is -40: the
        // target falls by 40 and the list moves down. The gaps are measured at the eased position
        // and added each frame until the item fits.
        const double top_gap = bottom - height - s_.spacing - div_h_;
        const double bottom_gap = bottom + s_.spacing + div_h_ - l_.gui_height;
        if (top_gap < 0) l_.log_y += top_gap;
        if (bottom_gap > 0) l_.log_y += bottom_gap;
    }

    void entry(int e) {
        const plat::Handle lines = plat::grid_get(global.ds_log, entry_lines, e).as_int();
        const int count = plat::grid_exists(lines) ? plat::grid_height(lines) : 0;
        // An entry without lines still counts as one item of no height, so the selection can reach
        // it.
        if (count == 0) count_item(e, pen(), 0);
        for (int r = count - 1; r >= 0; --r) line(e, lines, r);
        // The icon and the divider take their place from the pen, so they have to follow the
        // lines, when it stands at the entry's top.
        voice_icon(e);
        divider();
    }

    void line(int e, plat::Handle lines, int r) {
        const double bottom = pen();
        count_item(e, bottom, plat::grid_get(lines, line_block_height, r).num());
        const double height = plat::grid_get(lines, line_block_height, r).num();
        // Off screen, the surface is freed to save memory, but the stored height still moves the
        // pen, so the items above and the scroll range keep their places.
        if (bottom < 0 || bottom - height > l_.gui_height) {
            const int surf = plat::grid_get(lines, line_surf, r).as_int();
            if (surf > 0 && plat::surface_exists(surf)) plat::surface_free(surf);
            plat::grid_set(lines, line_surf, r, -1);
            l_.log_yoffset -= height;
            return;
        }
        // During a drag the selection follows the view. Each visible line overwrites the last, so
        // the topmost one stays selected, and count_item finds its entry in the next frame.
        if (l_.log_touch_active == 1) l_.log_current = counter_;
        if (legacy_) {
            // A surface left from another render level would keep its layout: the line is laid
            // out again from its source, and turned into plain text, every frame.
            const int surf = plat::grid_get(lines, line_surf, r).as_int();
            if (surf > 0 && plat::surface_exists(surf)) plat::surface_free(surf);
            plat::grid_set(lines, line_surf, r, -1);
            sys_log_init(lines, r, s_.column_width, s_.font);
            sys_log_perform(lines, r, s_.font, s_.colour);
        } else if (sys_log_init(lines, r, s_.column_width, s_.font) > 0) {
            // The surface is rendered at full opacity, as it is kept for later frames; the line's
            // own alpha is applied when it is drawn.
            plat::draw_set_alpha(1);
            sys_log_perform(lines, r, s_.font, s_.colour);
            plat::draw_set_alpha(global.log_alpha);
        }
        const double alpha = fade_line(lines, r);
        // Read again because the layout may just have changed the height. The bottom edge stays
        // put and the line grows upward.
        const double block = plat::grid_get(lines, line_block_height, r).num();
        const double y = bottom - block;
        if (legacy_) {
            if (bottom > 0 && y < l_.gui_height) draw_text_line(lines, r, y, alpha);
        } else {
            plat::draw_set_alpha(alpha);  // lines are not faded with the backlog
            plat::draw_surface(plat::grid_get(lines, line_surf, r).as_int(), column_x_, y);
            plat::draw_set_alpha(global.log_alpha);
        }
        l_.log_yoffset -= block;
    }

    // Eases toward 1 for the selected line and 0.5 for the others, a quarter of the way at a frame
    // rate factor of 1: 0.5 becomes 0.625, and 1 becomes 0.875. During a drag every visible line
    // goes toward 1.
    double fade_line(plat::Handle lines, int r) {
        double a = plat::grid_get(lines, line_alpha, r).num();
        const bool selected = counter_ == l_.log_current;
        if (!selected) a += (0.5 - a) * 0.25 * l_.room_image_rate;
        if (selected || l_.log_touch_active == 1) a += (1 - a) * 0.25 * l_.room_image_rate;
        plat::grid_set(lines, line_alpha, r, a);
        return a;
    }

    // Draws the plain text sys_log_perform has just stored, so font and colours come from the
    // style or the row, not from markup.
    void draw_text_line(plat::Handle lines, int r, double y, double alpha) {
        const int font = s_.font == log_style_own
                             ? plat::grid_get(lines, line_font, r).as_int()
                             : s_.font;
        int c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = s_.colour == log_style_own
                       ? plat::grid_get(lines, line_col1 + i, r).as_int()
                       : s_.colour;
        plat::draw_set_font(font);
        const double sep = sys_text_w_height(font) * global.text_lineheight;
        plat::draw_text_ext_colour(column_x_, y, plat::grid_get(lines, line_string, r).text(),
                                   sep, s_.column_width, c[0], c[1], c[2], c[3], alpha);
        plat::draw_set_font(plat::font_find("fnt_default"));
    }

    void voice_icon(int e) {
        if (!plat::sprite_exists(s_.icon)) return;
        const double y = pen();
        const double h = plat::sprite_get_height(s_.icon);
        if (y + h <= 0 || y >= l_.gui_height) return;
        if (plat::grid_get(global.ds_log, voice_list, e).text().empty()) return;
        const bool playing =
            plat::grid_get(global.ds_log_queue, replay_row, 0) == plat::Value(e);
        const int spr = playing && plat::sprite_exists(s_.icon_playing) ? s_.icon_playing : s_.icon;
        // Placed by the normal icon's width for both sprites, so the icon keeps its position when
        // a replay starts.
        const double x = column_x_ - plat::sprite_get_width(s_.icon);
        const int frame = static_cast<int>(l_.action_image_index);
        plat::draw_sprite(spr, frame, x, y);
        if (!mouse_region_gui(x - plat::sprite_get_xoffset(spr), y - plat::sprite_get_yoffset(spr),
                              plat::sprite_get_width(spr), plat::sprite_get_height(spr)))
            return;
        // Cleared at the frame start and read at the frame end, which sets the cursor from it.
        l_.mouse_hover = 1;
        if (!legacy_) {
            plat::gpu_set_blendmode(plat::bm_add);
            plat::draw_sprite(spr, frame, x, y);
            plat::gpu_set_blendmode(plat::bm_normal);
        }
        if (plat::pointer_released(plat::pointer_left, 0)) {
            // Set before the call because the replay reads log_event. The selection itself does
            // not move, and count_item sets log_event back to the selected item's entry.
            l_.log_event = e;
            tavelo_log_play_audio();
        }
    }

    void divider() {
        if (!plat::sprite_exists(s_.divider)) {
            l_.log_yoffset -= s_.spacing;
            return;
        }
        l_.log_yoffset -= s_.spacing + div_h_;
        // The pen is now at the top of the gap. With a spacing of 20 and a divider 4 high, the gap
        // is 24 and the divider covers 10 to 14 of it.
        const double y = pen();
        if (y + s_.spacing + div_h_ > 0 && y < l_.gui_height)
            plat::draw_sprite_stretched(s_.divider, static_cast<int>(l_.action_image_index),
                                        l_.gui_width * 0.5 - div_w_ * 0.5, y + s_.spacing * 0.5,
                                        div_w_, div_h_);
    }

    LogObject& l_;
    const LogListStyle& s_;
    // Has to agree with global.tavelo_renderlevel, which sys_log_init and sys_log_perform read for
    // themselves.
    const bool legacy_;
    double div_h_ = 0, div_w_ = 0, column_x_ = 0;
    // The index of the item counted last, -1 before the first. It is not reset, so each pass needs
    // a new object.
    int counter_ = -1;
};

void draw_list(const LogListStyle& style, bool legacy) {
    auto* l = dynamic_cast<LogObject*>(plat::self());
    if (!l || global.log_alpha <= 0 || !plat::grid_exists(global.ds_log)) return;
    ListPass(*l, style, legacy).run();
}

}  // namespace

void sys_layer_draw_log(const LogListStyle& style) { draw_list(style, false); }
void sys_layer_draw_log_legacy(const LogListStyle& style) { draw_list(style, true); }

void tavelo_log_draw(int background, int divider, int icon, int icon_playing, double spacing,
                     double column_width, int font, int colour, double anim_speed) {
    // Comes first because it sets the overlay size, the fade and the frame timing, and rebuilds
    // missing tables before the list reads them.
    sys_layer_log_set_target(anim_speed);
    const LogListStyle style{background, divider,      icon, icon_playing,
                             spacing,    column_width, font, colour};
    const bool legacy = global.tavelo_renderlevel == renderlevel_legacy;
    if (legacy) {
        sys_layer_draw_log_legacy(style);
        sys_layer_draw_log_button_legacy();
    } else {
        sys_layer_draw_log(style);
        sys_layer_draw_log_button();
    }
    // Comes last because it clamps the scroll to the content height the list has just measured.
    sys_layer_log_reset_target();
}
