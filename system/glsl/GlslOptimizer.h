#pragma once

// Shader translator with the C-style interface of glsl-optimizer.
//
// A context translates GLSL ES 1.0-style vertex and fragment sources into
// GLSL 330 core for the mini-Metal device (system/metal) and reports what the
// translated shader consumes: its live vertex inputs, its live uniforms with
// their byte offsets in the stage's uniform buffer, and its live textures with
// their binding indices. README.md in this folder describes the output text
// and the uniform layout.
//
// Every function accepts null handles and out-of-range indices and then
// answers "nothing" (0, false, null or an empty name).

struct glslopt_ctx;
struct glslopt_shader;

enum glslopt_shader_type {
    kGlslOptShaderVertex = 0,
    kGlslOptShaderFragment = 1,
};

// Only kGlslTargetMetal is produced here; the other codes keep their values
// so that callers written for the original library read the same.
enum glslopt_target {
    kGlslTargetOpenGL = 0,
    kGlslTargetOpenGLES20 = 1,
    kGlslTargetOpenGLES30 = 2,
    kGlslTargetMetal = 3,
};

enum glslopt_basic_type {
    kGlslTypeFloat = 0,
    kGlslTypeInt = 1,
    kGlslTypeBool = 2,
    kGlslTypeTex2D = 3,
    kGlslTypeTex3D = 4,
    kGlslTypeTexCube = 5,
    kGlslTypeTex2DShadow = 6,
    kGlslTypeTex2DArray = 7,
    kGlslTypeOther = 8,
};

enum glslopt_precision {
    kGlslPrecHigh = 0,
    kGlslPrecMedium = 1,
    kGlslPrecLow = 2,
};

// Creates a context for `target`; null for any target but kGlslTargetMetal.
glslopt_ctx* glslopt_initialize(glslopt_target target);
// Keeps successful translations as files in `directory` (made when needed),
// so that translating a source again, in this or a later run, reads the
// file instead of parsing; null or "" turns this off (the default). For
// every context of the process.
void glslopt_set_cache_directory(const char* directory);
// Releases the context. Shader objects made by it stay valid.
void glslopt_cleanup(glslopt_ctx* ctx);

// Translates one shader. `options` is accepted and ignored. Returns null when
// the source does not translate (malformed GLSL, unsupported constructs); the
// reason is then in glslopt_get_last_log. The caller deletes the result with
// glslopt_shader_delete.
glslopt_shader* glslopt_optimize(glslopt_ctx* ctx, glslopt_shader_type type,
                                 const char* shaderSource, unsigned options);
// The messages of the context's last glslopt_optimize call: the errors when it
// returned null, its warnings otherwise. Valid until the next call.
const char* glslopt_get_last_log(glslopt_ctx* ctx);

// True when the shader holds translated output (always, for a non-null shader).
bool glslopt_get_status(glslopt_shader* shader);
// The translated text, or null without a shader.
const char* glslopt_get_output(glslopt_shader* shader);
// The translation's warnings; empty when there were none.
const char* glslopt_get_log(glslopt_shader* shader);
void glslopt_shader_delete(glslopt_shader* shader);

// Live vertex inputs (for a fragment shader: its live varyings), in
// declaration order. The location is the vertex attribute index; a matrix
// input takes one location per column.
int glslopt_shader_get_input_count(glslopt_shader* shader);
void glslopt_shader_get_input_desc(glslopt_shader* shader, int index, const char** outName,
                                   glslopt_basic_type* outType, glslopt_precision* outPrec,
                                   int* outVecSize, int* outMatSize, int* outArraySize,
                                   int* outLocation);

// Live uniforms other than samplers, in declaration order. The location is the
// uniform's byte offset in the stage's uniform buffer, and the total size is
// the length of that buffer. Array size is the element count, 1 for a
// non-array; vector size is the row count of a matrix.
int glslopt_shader_get_uniform_count(glslopt_shader* shader);
int glslopt_shader_get_uniform_total_size(glslopt_shader* shader);
void glslopt_shader_get_uniform_desc(glslopt_shader* shader, int index, const char** outName,
                                     glslopt_basic_type* outType, glslopt_precision* outPrec,
                                     int* outVecSize, int* outMatSize, int* outArraySize,
                                     int* outLocation);

// Live samplers, in declaration order. The location is the texture binding
// index; an array of n samplers takes n consecutive indices.
int glslopt_shader_get_texture_count(glslopt_shader* shader);
void glslopt_shader_get_texture_desc(glslopt_shader* shader, int index, const char** outName,
                                     glslopt_basic_type* outType, glslopt_precision* outPrec,
                                     int* outVecSize, int* outMatSize, int* outArraySize,
                                     int* outLocation);
