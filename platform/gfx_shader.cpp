// User shader programs: compiled on the open context (or when it opens), set and reset,
// uniforms and sampler stages.
#include <cstdio>
#include <map>

#include "platform/gfx_core.h"
#include "platform/shader.h"

namespace plat::gfx {
namespace {

// Keeps user shaders by number, builds their programs and feeds them uniforms and extra textures.
// A shader may be added before a context exists: build waits for one, and shader_program tries it
// on each lookup. shaders_close drops the programs but keeps numbers and sources, so they compile
// anew on the next context. The selection lives in state() as a number, -1 for none, and batched
// drawing is flushed before it changes.
struct Shader {
    std::string name, vs, fs;
    GLuint program = 0;
    bool tried = false;     // compilation attempted on the current context
    bool reported = false;  // info log written once
    std::map<std::string, int, std::less<>> stages;
    int next_stage = 1;
};
std::map<int, Shader> shaders;
int next_shader = 1;

Shader* find(int sh) {
    auto it = shaders.find(sh);
    return it == shaders.end() ? nullptr : &it->second;
}

void build(Shader& s) {
    if (s.tried || !is_open()) return;
    // Marked before compiling, so a broken shader is not compiled again at each use.
    s.tried = true;
    std::string log;
    s.program = program_build(s.vs, s.fs, log);
    if (!s.program && !s.reported) {
        s.reported = true;
        std::fprintf(stderr, "shader \"%s\" does not compile:\n%s\n", s.name.c_str(), log.c_str());
    }
    glUseProgram(default_program());
}

// Uniform calls go to the program drawing now, after what was batched for it went out.
GLuint uniform_target() {
    // Returning 0 makes the setters skip their GL call.
    if (!is_open()) return 0;
    flush();
    GLuint p = active_program();
    glUseProgram(p);
    return p;
}

}  // namespace

// 0 for an unknown number, a failed build or a closed context.
GLuint shader_program(int sh) {
    Shader* s = find(sh);
    if (!s) return 0;
    build(*s);
    return s->program;
}

// To be called while the context is still open, since it deletes GL programs.
void shaders_close() {
    for (auto& [n, s] : shaders) {
        if (s.program) glDeleteProgram(s.program);
        s.program = 0;
        s.tried = false;
        // Sampler assignments are stored in the program, so they are lost with it and have to be
        // handed out again.
        s.stages.clear();
        s.next_stage = 1;
    }
    state().shader = -1;
}

}  // namespace plat::gfx

namespace plat {
using namespace gfx;

bool shaders_supported() { return is_open(); }

// The number is valid even if compilation fails; shader_is_compiled tells the difference.
int shader_add(const std::string& vertex_src, const std::string& fragment_src,
               const std::string& name) {
    Shader s;
    s.name = name;
    s.vs = vertex_src;
    s.fs = fragment_src;
    int n = next_shader++;
    shaders[n] = std::move(s);
    build(shaders[n]);
    return n;
}

bool shader_exists(int sh) { return find(sh) != nullptr; }
bool shader_is_compiled(int sh) { return shader_program(sh) != 0; }
int shader_find(std::string_view name) {
    for (auto& [n, s] : shaders)
        if (s.name == name) return n;
    return -1;
}
std::string shader_get_name(int sh) {
    Shader* s = find(sh);
    return s ? s->name : std::string();
}

void shader_set(int sh) {
    if (!find(sh)) {
        shader_reset();
        return;
    }
    // Setting the same shader again costs no flush.
    if (state().shader != sh) {
        flush();
        note_state_change();
    }
    state().shader = sh;
}

void shader_reset() {
    if (state().shader != -1) {
        flush();
        note_state_change();
    }
    state().shader = -1;
}

int shader_current() { return state().shader; }

// Returns -1 when the program has no active uniform of that name, and the setters ignore negative
// locations.
int shader_get_uniform(int sh, std::string_view name) {
    GLuint p = shader_program(sh);
    if (!p) return -1;
    return glGetUniformLocation(p, std::string(name).c_str());
}

// Stage 0 belongs to the drawn picture. Other samplers get 1, 2 and so on at their first lookup
// and keep that number afterwards.
int shader_get_sampler_index(int sh, std::string_view name) {
    Shader* s = find(sh);
    GLuint p = shader_program(sh);
    if (!s || !p) return -1;
    if (name == "u_Texture") return 0;
    auto it = s->stages.find(name);
    if (it != s->stages.end()) return it->second;
    GLint loc = glGetUniformLocation(p, std::string(name).c_str());
    if (loc < 0) return -1;
    // Taken only once the name is known to exist, so a misspelt one uses up no stage.
    int stage = s->next_stage++;
    flush();
    glUseProgram(p);
    glUniform1i(loc, stage);
    glUseProgram(active_program());
    s->stages.emplace(std::string(name), stage);
    return stage;
}

// The location must come from the shader that is set at the time of the call, because the value
// goes to the active program.
void shader_set_uniform_f(int loc, float a) {
    if (loc >= 0 && uniform_target()) glUniform1f(loc, a);
}
void shader_set_uniform_f(int loc, float a, float b) {
    if (loc >= 0 && uniform_target()) glUniform2f(loc, a, b);
}
void shader_set_uniform_f(int loc, float a, float b, float c) {
    if (loc >= 0 && uniform_target()) glUniform3f(loc, a, b, c);
}
void shader_set_uniform_f(int loc, float a, float b, float c, float d) {
    if (loc >= 0 && uniform_target()) glUniform4f(loc, a, b, c, d);
}
void shader_set_uniform_f_array(int loc, const std::vector<float>& values) {
    if (loc < 0 || values.empty() || !uniform_target()) return;
    glUniform1fv(loc, static_cast<GLsizei>(values.size()), values.data());
}
void shader_set_uniform_i(int loc, int a) {
    if (loc >= 0 && uniform_target()) glUniform1i(loc, a);
}
// Sends the matrix as it is now; after a later change it has to be sent again.
void shader_set_uniform_matrix(int loc) {
    if (loc < 0 || !uniform_target()) return;
    auto m = matrix_world_view_projection();
    glUniformMatrix4fv(loc, 1, GL_FALSE, m.data());
}
void shader_set_uniform_matrix_array(int loc, const std::vector<float>& values) {
    if (loc < 0 || values.size() < 16 || !uniform_target()) return;
    // Sixteen floats make a matrix and a remainder is ignored: 40 values send 2.
    glUniformMatrix4fv(loc, static_cast<GLsizei>(values.size() / 16), GL_FALSE, values.data());
}

void texture_set_stage(int stage, Texture tex) {
    if (!is_open() || stage < 1 || stage > 15) return;
    // What is already batched must still be drawn with the stage's previous texture.
    flush();
    GLuint gl = stage_texture(tex);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
    glBindTexture(GL_TEXTURE_2D, gl ? gl : white_texture());
    // Other code binds textures without choosing a unit, so unit 0 has to be active again.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace plat
