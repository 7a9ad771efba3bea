/*
 * Holds small vertex and fragment shaders as string constants for tests to translate. A pair fits
 * together only through its varying names: most texts use v_fragmentColor and v_texCoord, while
 * the scaled colour vertex shader and the round edge fragment shader share v_color and v_texcoord.
 * None has a #version line.
 */
#pragma once

// GLSL ES 1.0 sources written the way the engine writes its built-in
// shaders: attributes and varyings, gl_FragColor, texture2D, and precision
// qualifiers inside #ifdef GL_ES blocks.

namespace test_shaders {

inline constexpr const char* kPositionColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif

uniform mat4 u_MVPMatrix;

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

// A fragment shader in GLSL ES has no default float precision, so without the guarded line the
// varying would not compile there.
inline constexpr const char* kVertexColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;

void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

// The translation cache tests look for a_position in the stored copy of this source, so renaming
// that attribute breaks them.
inline constexpr const char* kPositionTextureColorVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

uniform mat4 u_MVPMatrix;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying highp vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// The highp default also covers v_fragmentColor, which the vertex shaders declare lowp, so the two
// stages differ in precision for one varying.
inline constexpr const char* kTextureColorFrag = R"(
#ifdef GL_ES
precision highp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D u_texture;

void main()
{
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

// The test uses the texel's own alpha, before the vertex colour is applied, and drops equality
// too: with u_alpha_value 0.5, an alpha of 0.5 is discarded.
inline constexpr const char* kAlphaTestFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform float u_alpha_value;
uniform sampler2D u_texture;

void main()
{
    vec4 texColor = texture2D(u_texture, v_texCoord);
    if ( texColor.a <= u_alpha_value )
        discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";

// A label with outline or shadow: several vec4 uniforms and an int.
inline constexpr const char* kTextOutlineFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform vec4 u_effectColor;
uniform vec4 u_textColor;
uniform sampler2D u_texture;
uniform int u_effectType; // 0: no effect, 1: outline, 2: shadow

void main()
{
    vec4 sample = texture2D(u_texture, v_texCoord);
    float fontAlpha = sample.a;
    float outlineAlpha = sample.r;
    if (u_effectType == 0)
    {
        gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb, u_textColor.a * fontAlpha);
    }
    else if (u_effectType == 1)
    {
        gl_FragColor = v_fragmentColor * vec4(u_effectColor.rgb, u_effectColor.a * outlineAlpha * (1.0 - fontAlpha));
    }
    else
    {
        gl_FragColor = v_fragmentColor * vec4(u_effectColor.rgb, u_effectColor.a * outlineAlpha);
    }
}
)";

// Premultiplies the colour by the combined alpha. With a_color (1, 0.5, 0, 0.5) and u_alpha 0.5,
// the alpha is 0.25 and the result (0.25, 0.125, 0, 0.25).
inline constexpr const char* kScaledColorTextureVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

uniform float u_alpha;
uniform mat4 u_MVPMatrix;

#ifdef GL_ES
varying lowp vec4 v_color;
varying lowp vec2 v_texcoord;
#else
varying vec4 v_color;
varying vec2 v_texcoord;
#endif

void main()
{
    v_color = vec4(a_color.rgb * a_color.a * u_alpha, a_color.a * u_alpha);
    v_texcoord = a_texCoord;
    gl_Position = u_MVPMatrix * a_position;
}
)";

// The colour comes from a uniform, leaving a_position as the sole attribute.
inline constexpr const char* kUniformColorVert = R"(
attribute vec4 a_position;
uniform mat4 u_MVPMatrix;
uniform vec4 u_color;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = u_color;
}
)";

// Colour and alpha come from two textures, the alpha from the second one's red channel. A colour
// of (1, 0.5, 0) with red 0.5 becomes (0.5, 0.25, 0, 0.5) before tinting.
inline constexpr const char* kSeparateAlphaFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_texture1;

void main()
{
    vec4 color = vec4(texture2D(u_texture, v_texCoord).rgb, texture2D(u_texture1, v_texCoord).r);
    color.rgb *= color.a;
    gl_FragColor = v_fragmentColor * color;
}
)";

inline constexpr const char* kRoundEdgeFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_color;
varying vec2 v_texcoord;

void main()
{
    gl_FragColor = v_color * step(0.0, 1.0 - length(v_texcoord));
}
)";

}  // namespace test_shaders
