/*
 * Declares constant pointers to shader texts that ProgramCache joins in pairs, one vertex and one
 * fragment text per built-in program. Several programs reuse a text: vsPositionTextureColor, for
 * example, is the vertex stage of nine of them. ProgramCache may put lines in front of a text
 * before the device receives it, so what is compiled can be longer than the text named here.
 */
#pragma once

// The GLSL source texts of the built-in programs (GLSL ES 1.0 style: the
// backend translates them for the GPU). Names start with vs for vertex and
// fs for fragment stages.

namespace engine::backend::shaders {

extern const char* const vsPositionColor;
extern const char* const vsPositionTexture;
extern const char* const vsPositionTextureColor;
extern const char* const vsScaledColorTexture;
extern const char* const vsPointSize;
extern const char* const vsPosition;
extern const char* const vsUniformColor;
extern const char* const vsCameraClear;
extern const char* const vsLine3D;
extern const char* const vsSkybox;
extern const char* const vsTerrain;
extern const char* const vsTexture3D;
extern const char* const vsSkinnedTexture3D;
// vsLit3D, vsSkinnedLit3D, fsLitColor3D and fsLitTexture3D get the three MAX_..._LIGHT_NUM macros
// in front, and USE_NORMAL_MAPPING as well for the normal-mapped programs.
extern const char* const vsLit3D;
extern const char* const vsSkinnedLit3D;
extern const char* const vsParticle3D;

extern const char* const fsVertexColor;
extern const char* const fsTexture;
extern const char* const fsTextureColor;
extern const char* const fsAlphaTest;
extern const char* const fsTextNormal;
extern const char* const fsTextDistanceField;
extern const char* const fsTextOutline;
extern const char* const fsTextDistanceFieldGlow;
extern const char* const fsRoundEdge;
extern const char* const fsRadialGradient;
extern const char* const fsGrayScale;
extern const char* const fsSeparateAlpha;
extern const char* const fsSeparateAlphaGray;
extern const char* const fsCameraClear;
extern const char* const fsColor3D;
extern const char* const fsLitColor3D;
extern const char* const fsLitTexture3D;
extern const char* const fsTexture3D;
extern const char* const fsParticleTexture3D;
extern const char* const fsParticleColor3D;
extern const char* const fsSkybox;
extern const char* const fsTerrain;

}  // namespace engine::backend::shaders
