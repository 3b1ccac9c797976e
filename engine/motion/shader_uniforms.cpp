/*
 * Keeps the shader state of an entity in its table row and hands it to the graphics card when
 * sys_shader_perform runs. A row holds the shader, its time and amount, and the handles of up to
 * three sub-tables: floats, matrices and samplers. The setters only store entries there by uniform
 * name; sys_shader_perform then finds their handles in the shader and sends the values. A setter
 * needs a usable shader in the row, so sys_shader_init has to come first. sys_shader_release frees
 * the sub-tables.
 */
#include "engine/motion/shader_uniforms.h"

#include <cmath>

#include "engine/core/engine_object.h"
#include "engine/core/queries.h"
#include "engine/core/utilities.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/shader.h"

namespace {

// The width test turns away tables too narrow to have the ent_shader_timer column, so the shader
// cells are not read out of bounds.
bool row_valid(plat::Handle table, int row) {
    return plat::grid_exists(table) && row >= 0 && row < plat::grid_height(table) &&
           plat::grid_width(table) > ent_shader_timer;
}

// Gives -1 both for a cell that holds no number and for a handle whose grid is gone, so callers
// need only test the sign.
plat::Handle sub_table(plat::Handle table, int col, int row) {
    const plat::Value& v = plat::grid_get(table, col, row);
    return v.is_number() && plat::grid_exists(v.as_int()) ? v.as_int() : -1;
}

// The kinds whose rows carry the shader block; the other tables give those columns other
// meanings.
bool shaded_type(double type) {
    // Relies on the shaded kinds having consecutive numbers from perspective to prompt; a
    // fractional type between them is refused.
    return type >= tavelo_type_perspective && type <= tavelo_type_prompt &&
           type == std::floor(type);
}

// The uniform row of the name in the table of the entity's kind, made when missing; -1 when
// the entity does not exist or is not shaded now.
struct UniformRow {
    // The defaults are the refusal answer: callers store a value only when row is 0 or more.
    plat::Handle table = -1;
    int row = -1;
};
UniformRow uniform_row(const plat::Value& id, double type, const plat::Value& chr, int col,
                       int width, const std::string& name) {
    if (!shaded_type(type)) return {};
    const plat::Value t = tavelo_get_structure(id, type, chr);
    const plat::Value r = tavelo_get_index(id, type, chr);
    if (!t.is_number() || !r.is_number()) return {};
    const plat::Handle table = t.as_int();
    const int row = r.as_int();
    if (!row_valid(table, row)) return {};
    // Without a usable shader in the row nothing is stored, so a uniform set before the shader is
    // dropped, not kept for later.
    if (!shader_exists(plat::grid_get(table, ent_shader, row))) return {};
    plat::Handle u = sub_table(table, col, row);
    if (u < 0) {
        // Made on first use with no rows. The entity's row owns it from here on, and
        // sys_shader_release destroys it.
        u = plat::grid_create(width, 0);
        plat::grid_set(table, col, row, u);
    }
    // Searching by name first means that setting the same uniform twice overwrites its entry
    // instead of adding a second one.
    int found = plat::grid_find_row(u, uniform_name, plat::Value(name));
    if (found < 0) {
        found = sys_grid_append(u);
        // No handle is known yet; sys_shader_perform fills it in.
        plat::grid_set(u, uniform_handle, found, -1);
    }
    plat::grid_set(u, uniform_name, found, name);
    return {u, found};
}

}  // namespace

// The render level is tested first, so at any level but full every shader counts as missing and
// the functions here that depend on one do nothing.
int shader_exists(const plat::Value& shader) {
    if (global.tavelo_renderlevel != renderlevel_full) return 0;
    // Written as a negated >= so that NaN is refused as well as negative numbers.
    if (!shader.is_number() || !(shader.num() >= 0)) return 0;
    if (!plat::shaders_supported()) return 0;
    const int sh = shader.as_int();
    return plat::shader_exists(sh) && plat::shader_is_compiled(sh) ? 1 : 0;
}

// Restarts time, amount and timer at 0 but leaves the uniform sub-tables alone. If the shader is
// not usable the row keeps what it had.
void sys_shader_init(plat::Handle table, int row, const plat::Value& shader) {
    if (!row_valid(table, row) || !shader_exists(shader)) return;
    plat::grid_set(table, ent_shader, row, shader);
    plat::grid_set(table, ent_shader_time, row, 0);
    plat::grid_set(table, ent_shader_amount, row, 0);
    plat::grid_set(table, ent_shader_timer, row, 0);
}

void sys_shader_set_sampler(int stage, const plat::Value& source) {
    if (stage < 0) return;
    if (source.is_text()) {
        EngineObject* e = sys_engine();
        if (!e || !e->has_variable(source.text())) return;
        // The surface is read through its variable on each call, so a surface made again under
        // another number is picked up. A variable that holds no living surface leaves the stage
        // unchanged.
        const plat::Value v = e->get_variable(source.text());
        if (!v.is_number() || !plat::surface_exists(v.as_int())) return;
        plat::texture_set_stage(stage, plat::surface_get_texture(v.as_int()));
        return;
    }
    if (!source.is_number() || source.num() < 0) return;
    const int spr = source.as_int();
    if (!plat::sprite_exists(spr)) return;
    EngineObject* e = sys_engine();
    const int frames = plat::sprite_get_number(spr);
    // The counter is fractional and grows for as long as the story runs.
    double frame = std::floor(e ? e->action_image_index : 0);
    // Wraps the counter into the sprite's frames: 7.6 with 4 frames becomes 7, then 3. A counter
    // of -1 stays -1 after fmod, and the next line turns it into 3.
    if (frames > 0) frame = std::fmod(frame, frames);
    if (frame < 0) frame += frames;
    plat::texture_set_stage(stage, plat::sprite_get_texture(spr, static_cast<int>(frame)));
}

// All the early returns come before shader_set, so a row without a usable shader leaves the
// drawing state as it was. Otherwise the shader is still set on return.
void sys_shader_perform(plat::Handle table, int row) {
    EngineObject* e = sys_engine();
    if (!e || !row_valid(table, row)) return;
    const plat::Value shader = plat::grid_get(table, ent_shader, row);
    if (!shader_exists(shader)) return;
    const int sh = shader.as_int();
    plat::shader_set(sh);

    const int loc_amount = plat::shader_get_uniform(sh, "in_Amount");
    const int loc_mouse = plat::shader_get_uniform(sh, "in_Mouse");
    const int loc_offset = plat::shader_get_uniform(sh, "in_Offset");
    const int loc_resolution = plat::shader_get_uniform(sh, "in_Resolution");
    const int loc_time = plat::shader_get_uniform(sh, "in_Time");
    const plat::Handle floats = sub_table(table, ent_shader_floats, row);
    const plat::Handle matrices = sub_table(table, ent_shader_matrices, row);
    const plat::Handle samplers = sub_table(table, ent_shader_samplers, row);
    // Handles belong to one shader, and the row's shader may have changed since the names were
    // stored, so they are looked up again on every call.
    for (plat::Handle u : {floats, matrices})
        for (int i = 0; i < sys_table_rows(u); ++i)
            plat::grid_set(u, uniform_handle, i,
                           plat::shader_get_uniform(sh, plat::grid_get(u, uniform_name, i).text()));
    for (int i = 0; i < sys_table_rows(samplers); ++i)
        plat::grid_set(samplers, uniform_handle, i,
                       plat::shader_get_sampler_index(
                           sh, plat::grid_get(samplers, uniform_name, i).text()));

    double time = plat::grid_get(table, ent_shader_time, row).num() + e->action_delta;
    // Subtracting the wrap instead of starting at 0 keeps the part that ran past it, so time does
    // not lose a fraction of a frame.
    if (time > shader_time_wrap) time -= shader_time_wrap;
    plat::grid_set(table, ent_shader_time, row, time);

    auto num = [&](int col) { return static_cast<float>(plat::grid_get(table, col, row).num()); };
    plat::shader_set_uniform_f(loc_amount, num(ent_shader_amount));
    // The pointer is sent relative to the room offset: a pointer at 500 with an offset of 100
    // arrives as 400.
    plat::shader_set_uniform_f(loc_mouse, static_cast<float>(plat::pointer_x() - e->room_xoffset),
                               static_cast<float>(plat::pointer_y() - e->room_yoffset));
    plat::shader_set_uniform_f(loc_offset, static_cast<float>(e->room_xoffset),
                               static_cast<float>(e->room_yoffset));
    plat::shader_set_uniform_f(loc_resolution, num(ent_width), num(ent_height));
    plat::shader_set_uniform_f(loc_time, static_cast<float>(time));

    for (int i = 0; i < sys_table_rows(floats); ++i)
        plat::shader_set_uniform_f(plat::grid_get(floats, uniform_handle, i).as_int(),
                                   static_cast<float>(plat::grid_get(floats, uniform_value, i).num()));
    // Matrix entries have no stored value; only the handle is passed.
    for (int i = 0; i < sys_table_rows(matrices); ++i)
        plat::shader_set_uniform_matrix(plat::grid_get(matrices, uniform_handle, i).as_int());
    // Sources are resolved now, not when they were set, so an animated sprite supplies its current
    // frame.
    for (int i = 0; i < sys_table_rows(samplers); ++i)
        sys_shader_set_sampler(plat::grid_get(samplers, uniform_handle, i).as_int(),
                               plat::grid_get(samplers, uniform_value, i));
}

// The form without chr passes -1 for it; the matrix and sampler setters do the same.
void tavelo_set_shader_float(const plat::Value& id, double type, const std::string& name,
                             double value) {
    tavelo_set_shader_float(id, type, plat::Value(-1), name, value);
}

void tavelo_set_shader_float(const plat::Value& id, double type, const plat::Value& chr,
                             const std::string& name, double value) {
    const UniformRow u =
        uniform_row(id, type, chr, ent_shader_floats, width_shader_floats, name);
    // A refused entity or kind gives row -1, and the value is dropped without a message.
    if (u.row >= 0) plat::grid_set(u.table, uniform_value, u.row, value);
}

void tavelo_set_shader_matrix(const plat::Value& id, double type, const std::string& name) {
    tavelo_set_shader_matrix(id, type, plat::Value(-1), name);
}

void tavelo_set_shader_matrix(const plat::Value& id, double type, const plat::Value& chr,
                              const std::string& name) {
    // Making the named row is the whole job, so the answer is not needed.
    uniform_row(id, type, chr, ent_shader_matrices, width_shader_matrices, name);
}

void tavelo_set_shader_sampler(const plat::Value& id, double type, const std::string& name,
                               const plat::Value& source) {
    tavelo_set_shader_sampler(id, type, plat::Value(-1), name, source);
}

// Stores the source as given, a variable name or a sprite number, without checking it;
// sys_shader_set_sampler judges it on each draw.
void tavelo_set_shader_sampler(const plat::Value& id, double type, const plat::Value& chr,
                               const std::string& name, const plat::Value& source) {
    const UniformRow u =
        uniform_row(id, type, chr, ent_shader_samplers, width_shader_samplers, name);
    if (u.row >= 0) plat::grid_set(u.table, uniform_value, u.row, source);
}

// Destroys only the sub-tables; the surfaces and sprites named by the samplers are left alone, and
// so is the shader cell.
void sys_shader_release(plat::Handle table, int row) {
    if (!row_valid(table, row)) return;
    for (int col : {ent_shader_floats, ent_shader_matrices, ent_shader_samplers}) {
        const plat::Handle u = sub_table(table, col, row);
        if (u >= 0) plat::grid_destroy(u);
        // Clearing the cell prevents a stale handle from being used if its number is given to
        // another grid, and makes a second release do nothing more.
        plat::grid_set(table, col, row, -1);
    }
}
