#pragma once
// Shader programs: GLSL ES 3.00 vertex and fragment sources of our own, compiled against the
// one vertex format every draw uses:
//
//   in vec2 in_Position;     // pixels in the current coordinates
//   in vec2 in_TexCoord;     // into the bound texture (u_Texture, stage 0)
//   in vec4 in_Colour;       // premultiplied colour with alpha
//   uniform mat4 u_Matrix;  // world-view-projection, set by the back end before each batch
//   uniform sampler2D u_Texture;
//
// A plain white texture is bound for untextured draws, so one fragment rule serves all. The
// source colour reaching the blend is premultiplied (see draw.h's alpha rule).
//
// A shader that fails to compile or link stays known by its number but reports not compiled;
// its info log goes to stderr once, and while it is set drawing uses the default shader.
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw.h"

namespace plat {

bool shaders_supported();
// Shaders are numbered from 1. Answers the number even when compilation failed.
int shader_add(const std::string& vertex_src, const std::string& fragment_src,
               const std::string& name = "");
bool shader_exists(int sh);  // known (compiled or not)
bool shader_is_compiled(int sh);
int shader_find(std::string_view name);  // -1 when none
std::string shader_get_name(int sh);

// The active shader stays active across surface target changes until reset.
void shader_set(int sh);
void shader_reset();
int shader_current();  // -1 when the default shader draws

// Uniform locations (-1 when the active program has no such uniform) and sampler stages
// (-1 when none). Values are set on the shader that is active now.
int shader_get_uniform(int sh, std::string_view name);
int shader_get_sampler_index(int sh, std::string_view name);
void shader_set_uniform_f(int loc, float a);
void shader_set_uniform_f(int loc, float a, float b);
void shader_set_uniform_f(int loc, float a, float b, float c);
void shader_set_uniform_f(int loc, float a, float b, float c, float d);
void shader_set_uniform_f_array(int loc, const std::vector<float>& values);
void shader_set_uniform_i(int loc, int a);
// Sets a mat4 uniform to the current world-view-projection.
void shader_set_uniform_matrix(int loc);
// Sets a mat4 (or array of mat4) uniform from column-major values, 16 per matrix.
void shader_set_uniform_matrix_array(int loc, const std::vector<float>& values);
// Binds a texture (sprite frame or surface) to a sampler stage (1 and up; stage 0 is the
// drawn texture). -1 unbinds. The stage sees the frame or surface alone: coordinates 0..1
// cover exactly that picture, also for one frame of a strip (unlike stage 0, whose
// coordinates for a strip's frame are those of draw.h's texture_get_uvs).
void texture_set_stage(int stage, Texture tex);

}  // namespace plat
