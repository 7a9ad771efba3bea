/*
 * Holds the GLSL source of the built-in vertex and fragment stages. A vertex stage feeds a
 * fragment stage through varyings that must agree in name and type, and case counts: v_texCoord,
 * v_texcoord and TextureCoordOut belong to different sets of partners. Skinned and lit stages are
 * joined from common pieces into strings during static initialisation, and the public pointers
 * refer to the memory of those strings. The lit stages take their light counts, and optionally
 * USE_NORMAL_MAPPING, from macros that have to be defined in text placed ahead of them.
 */
#include "engine/renderer/backend/BuiltinShaders.h"

#include <string>

namespace engine::backend::shaders {

// ---- Vertex stages ----

const char* const vsPositionColor = R"(
attribute vec4 a_position;
attribute vec4 a_color;

uniform mat4 u_MVPMatrix;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

// Passes no colour on, so it suits fsTexture, which reads the coordinate alone. The two declare
// v_texCoord with different precision under GL_ES, which GLSL ES permits for varyings; the name
// and type are what must match.
const char* const vsPositionTexture = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;

uniform mat4 u_MVPMatrix;

#ifdef GL_ES
varying mediump vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

// Feeds the fragment stages that read both v_fragmentColor and v_texCoord. The coordinate is highp
// under GL_ES, and fsTextureColor defaults to highp as well, so that pair keeps the precision on
// both sides of the interpolation.
const char* const vsPositionTextureColor = R"(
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

const char* const vsScaledColorTexture = R"(
#ifdef GL_ES
precision highp float;
#endif

attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

uniform float u_alpha;
uniform mat4 u_MVPMatrix;

varying vec4 v_color;
varying vec2 v_texcoord;

void main()
{
    v_color = vec4(a_color.rgb * a_color.a * u_alpha, a_color.a * u_alpha);
    v_texcoord = a_texCoord;
    gl_Position = u_MVPMatrix * a_position;
}
)";

// For point primitives: a_texCoord.x carries the point's size in pixels, not a coordinate, and y
// is not read. The size does not pass through the matrix, so scaling in u_MVPMatrix moves points
// apart without enlarging them. The colour is premultiplied as in vsScaledColorTexture.
const char* const vsPointSize = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;

uniform float u_alpha;
uniform mat4 u_MVPMatrix;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    gl_PointSize = a_texCoord.x;
    v_fragmentColor = vec4(a_color.rgb * a_color.a * u_alpha, a_color.a * u_alpha);
}
)";

// Hands on the position as it was before the matrix, so fsRadialGradient measures its distances in
// the geometry's own units and the gradient moves and scales with the shape.
const char* const vsPosition = R"(
attribute vec4 a_position;

uniform mat4 u_MVPMatrix;

#ifdef GL_ES
varying lowp vec4 v_position;
#else
varying vec4 v_position;
#endif

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_position = a_position;
}
)";

// One colour for the whole draw, sent through v_fragmentColor so that fsVertexColor can be used
// with it unchanged; the vertex data needs no colour attribute.
const char* const vsUniformColor = R"(
attribute vec4 a_position;

uniform vec4 u_color;
uniform mat4 u_MVPMatrix;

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

// Positions are taken as clip coordinates already, with no matrix. Setting w to 1.0 makes the
// division by w change nothing, so the depth uniform is the normalised device depth itself: with
// OpenGL's default depth range, 1.0 is stored as 1.0 and 0.0 as 0.5.
const char* const vsCameraClear = R"(
uniform float depth;

attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;

#ifdef GL_ES
varying mediump vec2 v_texCoord;
varying mediump vec4 v_color;
#else
varying vec2 v_texCoord;
varying vec4 v_color;
#endif

void main()
{
    gl_Position = a_position;
    gl_Position.z = depth;
    gl_Position.w = 1.0;
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// The position attribute has three components, and the w of 1.0 added here is what lets the
// matrix's translation take effect.
const char* const vsLine3D = R"(
attribute vec3 a_position;
attribute vec4 a_color;

uniform mat4 u_MVPMatrix;

varying vec4 v_fragmentColor;

void main()
{
    v_fragmentColor = a_color;
    gl_Position = u_MVPMatrix * vec4(a_position, 1.0);
}
)";

// The x and y of each vertex serve directly as clip coordinates, so the geometry has to cover the
// screen by itself. With z and w both 1.0 the depth is the farthest possible; against a depth
// buffer cleared to 1.0 a "less or equal" test passes where a "less" test would reject it. The
// rotated position becomes the lookup direction for fsSkybox. u_cameraRot should hold no
// translation, since the w of 1.0 would add it to every direction.
const char* const vsSkybox = R"(
attribute vec3 a_position;

uniform mat4 u_cameraRot;

varying vec3 v_reflect;

void main()
{
    vec4 reflected = u_cameraRot * vec4(a_position, 1.0);
    v_reflect = reflected.xyz;
    gl_Position = vec4(a_position.xy, 1.0, 1.0);
}
)";

// The normal is passed on without any transform, so the light direction given to fsTerrain must be
// in the same space as the normals in the vertex data.
const char* const vsTerrain = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec3 a_normal;

uniform mat4 u_MVPMatrix;

#ifdef GL_ES
varying mediump vec2 v_texCoord;
varying mediump vec3 v_normal;
#else
varying vec2 v_texCoord;
varying vec3 v_normal;
#endif

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
    v_normal = a_normal;
}
)";

// The second texture coordinate is flipped, 0.25 becoming 0.75, for data whose v axis runs the
// other way from the texture's rows. Vertex data that is already flipped would come out upside
// down.
const char* const vsTexture3D = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;

uniform mat4 u_MVPMatrix;

varying vec2 TextureCoordOut;

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    TextureCoordOut = a_texCoord;
    TextureCoordOut.y = 1.0 - TextureCoordOut.y;
}
)";

// Up to four joints per vertex; joint k takes the three rows of the palette
// from 3 x a_blendIndex[k], weighted by a_blendWeight[k]. A joint counts only
// while every weight before it was above 0.
const std::string kSkinning = R"(
attribute vec3 a_position;
attribute vec4 a_blendWeight;
attribute vec4 a_blendIndex;

const int SKINNING_JOINT_COUNT = 60;
uniform vec4 u_matrixPalette[SKINNING_JOINT_COUNT * 3];

vec4 matrixPalette1;
vec4 matrixPalette2;
vec4 matrixPalette3;

void addJoint(float blendWeight, float blendIndex)
{
    int matrixIndex = int(blendIndex) * 3;
    matrixPalette1 += u_matrixPalette[matrixIndex] * blendWeight;
    matrixPalette2 += u_matrixPalette[matrixIndex + 1] * blendWeight;
    matrixPalette3 += u_matrixPalette[matrixIndex + 2] * blendWeight;
}

void blendPalette()
{
    matrixPalette1 = vec4(0.0);
    matrixPalette2 = vec4(0.0);
    matrixPalette3 = vec4(0.0);
    addJoint(a_blendWeight[0], a_blendIndex[0]);
    if (a_blendWeight[1] > 0.0)
    {
        addJoint(a_blendWeight[1], a_blendIndex[1]);
        if (a_blendWeight[2] > 0.0)
        {
            addJoint(a_blendWeight[2], a_blendIndex[2]);
            if (a_blendWeight[3] > 0.0)
            {
                addJoint(a_blendWeight[3], a_blendIndex[3]);
            }
        }
    }
}

vec4 skinPosition(vec4 position)
{
    return vec4(dot(position, matrixPalette1), dot(position, matrixPalette2),
                dot(position, matrixPalette3), position.w);
}

vec3 skinVector(vec3 v)
{
    vec4 direction = vec4(v, 0.0);
    return vec3(dot(direction, matrixPalette1), dot(direction, matrixPalette2),
                dot(direction, matrixPalette3));
}
)";

// Skinning comes before u_MVPMatrix, because the palette's rows act on the untransformed position.
// kSkinning already declares a_position, so it must not be declared again here. The palette takes
// 180 uniform vectors, 3 for each of 60 joints; the last joint, index 59, reads entries 177 to
// 179, so blend indices must stay within 0 to 59.
const std::string kSkinnedTexture3D = kSkinning + R"(
attribute vec2 a_texCoord;

uniform mat4 u_MVPMatrix;

varying vec2 TextureCoordOut;

void main()
{
    blendPalette();
    gl_Position = u_MVPMatrix * skinPosition(vec4(a_position, 1.0));
    TextureCoordOut = a_texCoord;
    TextureCoordOut.y = 1.0 - TextureCoordOut.y;
}
)";
// Points into the string above, which must therefore stay unmodified. Both are set by dynamic
// initialisation, in the order they are defined here; a static initialiser in another source file
// may run earlier and find this pointer still null.
const char* const vsSkinnedTexture3D = kSkinnedTexture3D.c_str();

// Light vectors for the lit fragment stage: from the vertex to each point and
// spot light in eye space, and with normal mapping every light vector moved
// into the vertex's tangent space.
const std::string kLitVertex = R"(
#ifdef USE_NORMAL_MAPPING
#if (MAX_DIRECTIONAL_LIGHT_NUM > 0)
uniform vec3 u_DirLightSourceDirection[MAX_DIRECTIONAL_LIGHT_NUM];
varying vec3 v_dirLightDirection[MAX_DIRECTIONAL_LIGHT_NUM];
#endif
#endif
#if (MAX_POINT_LIGHT_NUM > 0)
uniform vec3 u_PointLightSourcePosition[MAX_POINT_LIGHT_NUM];
varying vec3 v_vertexToPointLightDirection[MAX_POINT_LIGHT_NUM];
#endif
#if (MAX_SPOT_LIGHT_NUM > 0)
uniform vec3 u_SpotLightSourcePosition[MAX_SPOT_LIGHT_NUM];
varying vec3 v_vertexToSpotLightDirection[MAX_SPOT_LIGHT_NUM];
#ifdef USE_NORMAL_MAPPING
uniform vec3 u_SpotLightSourceDirection[MAX_SPOT_LIGHT_NUM];
varying vec3 v_spotLightDirection[MAX_SPOT_LIGHT_NUM];
#endif
#endif

attribute vec2 a_texCoord;
attribute vec3 a_normal;
#ifdef USE_NORMAL_MAPPING
attribute vec3 a_tangent;
attribute vec3 a_binormal;
#endif

uniform mat4 u_MVPMatrix;
uniform mat4 u_MVMatrix;
uniform mat4 u_PMatrix;
uniform mat3 u_NormalMatrix;

varying vec2 TextureCoordOut;
#ifndef USE_NORMAL_MAPPING
varying vec3 v_normal;
#endif

vec3 toTangentSpace(vec3 v, vec3 tangent, vec3 binormal, vec3 normal)
{
    return vec3(dot(v, tangent), dot(v, binormal), dot(v, normal));
}

void passLighting(vec4 ePosition, vec3 eNormal, vec3 eTangent, vec3 eBinormal)
{
#if defined(USE_NORMAL_MAPPING) && (MAX_DIRECTIONAL_LIGHT_NUM > 0)
    for (int i = 0; i < MAX_DIRECTIONAL_LIGHT_NUM; ++i)
    {
        v_dirLightDirection[i] =
            toTangentSpace(u_DirLightSourceDirection[i], eTangent, eBinormal, eNormal);
    }
#endif
#if (MAX_POINT_LIGHT_NUM > 0)
    for (int i = 0; i < MAX_POINT_LIGHT_NUM; ++i)
    {
        vec3 toLight = u_PointLightSourcePosition[i] - ePosition.xyz;
#ifdef USE_NORMAL_MAPPING
        toLight = toTangentSpace(toLight, eTangent, eBinormal, eNormal);
#endif
        v_vertexToPointLightDirection[i] = toLight;
    }
#endif
#if (MAX_SPOT_LIGHT_NUM > 0)
    for (int i = 0; i < MAX_SPOT_LIGHT_NUM; ++i)
    {
        vec3 toLight = u_SpotLightSourcePosition[i] - ePosition.xyz;
#ifdef USE_NORMAL_MAPPING
        toLight = toTangentSpace(toLight, eTangent, eBinormal, eNormal);
        v_spotLightDirection[i] =
            toTangentSpace(u_SpotLightSourceDirection[i], eTangent, eBinormal, eNormal);
#endif
        v_vertexToSpotLightDirection[i] = toLight;
    }
#endif
#ifndef USE_NORMAL_MAPPING
    v_normal = eNormal;
#endif
}
)";

// a_position is declared ahead of kLitVertex because that piece leaves it to its user; the skinned
// variant gets it from kSkinning. The position stops in eye space for the light vectors and only
// then goes through u_PMatrix. With normal mapping the three axes are normalised here, as
// toTangentSpace's dot products give true coordinates only for unit, perpendicular axes. Without
// it the zero tangents merely fill the parameters, which passLighting then does not read, and the
// normal is normalised in the fragment stage.
const std::string kLit3D = R"(
attribute vec4 a_position;
)" + kLitVertex + R"(
void main()
{
    vec4 ePosition = u_MVMatrix * a_position;
    vec3 eNormal = u_NormalMatrix * a_normal;
#ifdef USE_NORMAL_MAPPING
    vec3 eTangent = normalize(u_NormalMatrix * a_tangent);
    vec3 eBinormal = normalize(u_NormalMatrix * a_binormal);
    eNormal = normalize(eNormal);
#else
    vec3 eTangent = vec3(0.0);
    vec3 eBinormal = vec3(0.0);
#endif
    passLighting(ePosition, eNormal, eTangent, eBinormal);
    TextureCoordOut = a_texCoord;
    TextureCoordOut.y = 1.0 - TextureCoordOut.y;
    gl_Position = u_PMatrix * ePosition;
}
)";
// Must follow kLit3D: strings and pointers are initialised from top to bottom.
const char* const vsLit3D = kLit3D.c_str();

// kSkinning goes first, since GLSL needs its functions and a_position declared before main uses
// them. Position and directions are both blended by the palette before the eye-space matrices, but
// skinVector uses a w of 0, so a joint's translation moves the vertex and leaves its normal,
// tangent and binormal alone. blendPalette() has to run before either function, which read the
// rows it sums.
const std::string kSkinnedLit3D = kSkinning + kLitVertex + R"(
void main()
{
    blendPalette();
    vec4 ePosition = u_MVMatrix * skinPosition(vec4(a_position, 1.0));
    vec3 eNormal = u_NormalMatrix * skinVector(a_normal);
#ifdef USE_NORMAL_MAPPING
    vec3 eTangent = normalize(u_NormalMatrix * skinVector(a_tangent));
    vec3 eBinormal = normalize(u_NormalMatrix * skinVector(a_binormal));
    eNormal = normalize(eNormal);
#else
    vec3 eTangent = vec3(0.0);
    vec3 eBinormal = vec3(0.0);
#endif
    passLighting(ePosition, eNormal, eTangent, eBinormal);
    TextureCoordOut = a_texCoord;
    TextureCoordOut.y = 1.0 - TextureCoordOut.y;
    gl_Position = u_PMatrix * ePosition;
}
)";
// Carries the same initialisation order and lifetime as the other joined stages: it is usable once
// the string above has been built.
const char* const vsSkinnedLit3D = kSkinnedLit3D.c_str();

// Only the projection is applied, so particle vertices must arrive in eye space, already placed
// and turned towards the camera as needed. The coordinate is flipped as in vsTexture3D.
const char* const vsParticle3D = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;

uniform mat4 u_PMatrix;

varying vec2 TextureCoordOut;
varying vec4 ColorOut;

void main()
{
    ColorOut = a_color;
    TextureCoordOut = a_texCoord;
    TextureCoordOut.y = 1.0 - TextureCoordOut.y;
    gl_Position = u_PMatrix * a_position;
}
)";

// ---- Fragment stages ----

const char* const fsVertexColor = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;

void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

// Writes the texel as sampled, with no tint or opacity applied. A vertex stage that also writes a
// colour can still be linked to it, because outputs the fragment stage does not declare are
// ignored.
const char* const fsTexture = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec2 v_texCoord;

uniform sampler2D u_texture;

void main()
{
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

// Multiplies component by component: a vertex colour of (1, 0.5, 0.5, 0.5) over a texel of (0.8,
// 0.8, 0.8, 1) gives (0.8, 0.4, 0.4, 0.5). Nothing is premultiplied here, so the blend function
// must suit the form in which the texture and vertex colour are supplied.
const char* const fsTextureColor = R"(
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

// The threshold is compared with the texture's own alpha, before the vertex colour fades it: at a
// threshold of 0.5 a texel of alpha 0.6 is kept even if a vertex alpha of 0.1 leaves it at 0.06.
// Discarding also suppresses the depth and stencil writes, which a fragment that is merely
// transparent would still make, so the shape of the texture can serve as a stencil mask.
const char* const fsAlphaTest = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform float u_alpha_value;
uniform sampler2D u_texture;

void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    // Texels at or below the threshold leave the target unchanged.
    if (texel.a <= u_alpha_value)
        discard;
    gl_FragColor = texel * v_fragmentColor;
}
)";

// Reads only the texture's alpha, as the glyph's coverage. Coverage scales the alpha and not the
// rgb: a text alpha of 0.8 at coverage 0.5 gives 0.4 with the text colour at full strength, which
// calls for blending by source alpha.
const char* const fsTextNormal = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform vec4 u_textColor;
uniform sampler2D u_texture;

void main()
{
    gl_FragColor = v_fragmentColor *
                   vec4(u_textColor.rgb, u_textColor.a * texture2D(u_texture, v_texCoord).a);
}
)";

// The texture's alpha holds a distance value rather than coverage, with the glyph's edge at 0.5.
// The smoothstep turns a narrow band around it into a soft edge: 0.46 and below give 0, 0.48 about
// 0.16, 0.5 gives 0.5, and 0.54 and above give 1. The band is fixed in distance units, so the edge
// grows softer on screen as the text is enlarged.
const char* const fsTextDistanceField = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform vec4 u_textColor;
uniform sampler2D u_texture;

void main()
{
    float dist = texture2D(u_texture, v_texCoord).a;
    float alpha = smoothstep(0.46, 0.54, dist) * u_textColor.a;
    gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb, alpha);
}
)";

// The glyph texture holds the letter's coverage in alpha and the outline's in
// red. Effect type 0 draws the letter, 1 the outline around it, any other
// value a shadow of the whole outlined shape.
const char* const fsTextOutline = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform vec4 u_effectColor;
uniform vec4 u_textColor;
uniform sampler2D u_texture;
uniform int u_effectType;

void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    float fontAlpha = texel.a;
    float outlineAlpha = texel.r;
    if (u_effectType == 0)
    {
        gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb, u_textColor.a * fontAlpha);
    }
    else if (u_effectType == 1)
    {
        gl_FragColor = v_fragmentColor *
                       vec4(u_effectColor.rgb, u_effectColor.a * outlineAlpha * (1.0 - fontAlpha));
    }
    else
    {
        gl_FragColor = v_fragmentColor * vec4(u_effectColor.rgb, u_effectColor.a * outlineAlpha);
    }
}
)";

// Uses the same edge band for the letter, plus a wider ramp for the glow, which begins where the
// square root reaches 0.5, at a distance value of 0.25. At 0.36 the letter's alpha is 0 and the
// glow about 0.1, so the effect colour shows faintly; from 0.54 up the text colour alone remains.
// Taking the larger of the two keeps the glow from thinning the letter's own edge.
const char* const fsTextDistanceFieldGlow = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform vec4 u_effectColor;
uniform vec4 u_textColor;
uniform sampler2D u_texture;

void main()
{
    float dist = texture2D(u_texture, v_texCoord).a;
    float alpha = smoothstep(0.46, 0.54, dist);
    float glow = smoothstep(0.5, 1.0, sqrt(dist));
    vec4 color = u_effectColor * (1.0 - alpha) + u_textColor * alpha;
    gl_FragColor = v_fragmentColor * vec4(color.rgb, max(alpha, glow) * color.a);
}
)";

const char* const fsRoundEdge = R"(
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

const char* const fsRadialGradient = R"(
#ifdef GL_ES
precision highp float;
#endif

uniform vec4 u_startColor;
uniform vec4 u_endColor;
uniform vec2 u_center;
uniform float u_radius;
uniform float u_expand;

varying vec4 v_position;

void main()
{
    float d = distance(v_position.xy, u_center) / u_radius;
    if (d <= u_expand)
    {
        gl_FragColor = u_startColor;
    }
    else if (d <= 1.0)
    {
        gl_FragColor = mix(u_startColor, u_endColor, (d - u_expand) / (1.0 - u_expand));
    }
    else
    {
        gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
    }
}
)";

// The weights add up to 1, so white stays white, while pure green becomes a grey of 0.7152. The
// vertex colour is applied first and thus affects only the brightness, never the hue, of the
// result; alpha passes through.
const char* const fsGrayScale = R"(
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D u_texture;

void main()
{
    vec4 c = v_fragmentColor * texture2D(u_texture, v_texCoord);
    float gray = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722));
    gl_FragColor = vec4(gray, gray, gray, c.a);
}
)";

// The colour texture's rgb with the alpha kept in the red channel of a second
// texture, premultiplied here.
const char* const fsSeparateAlpha = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D u_texture;
uniform sampler2D u_texture1;

void main()
{
    vec4 texColor = vec4(texture2D(u_texture, v_texCoord).rgb,
                         texture2D(u_texture1, v_texCoord).r);
    texColor.rgb *= texColor.a;
    gl_FragColor = v_fragmentColor * texColor;
}
)";

// fsSeparateAlpha followed by the grey weights of fsGrayScale. Because the rgb is premultiplied
// before the weighting, the grey is premultiplied too: opaque white vertices, a red texel (1, 0,
// 0) and an alpha sample of 0.5 give a grey of about 0.106 with alpha 0.5.
const char* const fsSeparateAlphaGray = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D u_texture;
uniform sampler2D u_texture1;

void main()
{
    vec4 texColor = vec4(texture2D(u_texture, v_texCoord).rgb,
                         texture2D(u_texture1, v_texCoord).r);
    texColor.rgb *= texColor.a;
    vec4 c = v_fragmentColor * texColor;
    float gray = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722));
    gl_FragColor = vec4(gray, gray, gray, c.a);
}
)";

// Fills with the interpolated vertex colour, while the depth comes from vsCameraClear. The
// coordinate does not affect the result.
const char* const fsCameraClear = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_color;
varying vec2 v_texCoord;

void main()
{
    gl_FragColor = v_color;
}
)";

// Takes no varyings, so it can follow a vertex stage whatever that stage outputs.
const char* const fsColor3D = R"(
#ifdef GL_ES
precision mediump float;
#endif

uniform vec4 u_color;

void main()
{
    gl_FragColor = u_color;
}
)";

// Diffuse lighting shared by the lit fragment stages: the ambient colour plus,
// for every light, its colour x max(dot(normal, direction to the light), 0) x
// attenuation, for the surface normal given.
const std::string kLitFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif

#if (MAX_DIRECTIONAL_LIGHT_NUM > 0) || (MAX_POINT_LIGHT_NUM > 0) || (MAX_SPOT_LIGHT_NUM > 0)
#define HAS_LIGHTS 1
#endif

#if (MAX_DIRECTIONAL_LIGHT_NUM > 0)
uniform vec3 u_DirLightSourceColor[MAX_DIRECTIONAL_LIGHT_NUM];
#ifdef USE_NORMAL_MAPPING
varying vec3 v_dirLightDirection[MAX_DIRECTIONAL_LIGHT_NUM];
#else
uniform vec3 u_DirLightSourceDirection[MAX_DIRECTIONAL_LIGHT_NUM];
#endif
#endif
#if (MAX_POINT_LIGHT_NUM > 0)
uniform vec3 u_PointLightSourceColor[MAX_POINT_LIGHT_NUM];
uniform float u_PointLightSourceRangeInverse[MAX_POINT_LIGHT_NUM];
varying vec3 v_vertexToPointLightDirection[MAX_POINT_LIGHT_NUM];
#endif
#if (MAX_SPOT_LIGHT_NUM > 0)
uniform vec3 u_SpotLightSourceColor[MAX_SPOT_LIGHT_NUM];
uniform float u_SpotLightSourceInnerAngleCos[MAX_SPOT_LIGHT_NUM];
uniform float u_SpotLightSourceOuterAngleCos[MAX_SPOT_LIGHT_NUM];
uniform float u_SpotLightSourceRangeInverse[MAX_SPOT_LIGHT_NUM];
varying vec3 v_vertexToSpotLightDirection[MAX_SPOT_LIGHT_NUM];
#ifdef USE_NORMAL_MAPPING
varying vec3 v_spotLightDirection[MAX_SPOT_LIGHT_NUM];
#else
uniform vec3 u_SpotLightSourceDirection[MAX_SPOT_LIGHT_NUM];
#endif
#endif
uniform vec3 u_AmbientLightSourceColor;

varying vec2 TextureCoordOut;
#ifndef USE_NORMAL_MAPPING
varying vec3 v_normal;
#endif

uniform vec4 u_color;

vec3 computeLighting(vec3 normal, vec3 toLight, vec3 lightColor, float attenuation)
{
    return lightColor * max(dot(normal, toLight), 0.0) * attenuation;
}

vec4 lightIntensity(vec3 normal)
{
    vec4 combined = vec4(u_AmbientLightSourceColor, 1.0);
#if (MAX_DIRECTIONAL_LIGHT_NUM > 0)
    for (int i = 0; i < MAX_DIRECTIONAL_LIGHT_NUM; ++i)
    {
#ifdef USE_NORMAL_MAPPING
        vec3 direction = normalize(v_dirLightDirection[i]);
#else
        vec3 direction = normalize(u_DirLightSourceDirection[i]);
#endif
        combined.rgb += computeLighting(normal, -direction, u_DirLightSourceColor[i], 1.0);
    }
#endif
#if (MAX_POINT_LIGHT_NUM > 0)
    for (int i = 0; i < MAX_POINT_LIGHT_NUM; ++i)
    {
        vec3 scaled = v_vertexToPointLightDirection[i] * u_PointLightSourceRangeInverse[i];
        float attenuation = clamp(1.0 - dot(scaled, scaled), 0.0, 1.0);
        combined.rgb += computeLighting(normal, normalize(v_vertexToPointLightDirection[i]),
                                        u_PointLightSourceColor[i], attenuation);
    }
#endif
#if (MAX_SPOT_LIGHT_NUM > 0)
    for (int i = 0; i < MAX_SPOT_LIGHT_NUM; ++i)
    {
        vec3 scaled = v_vertexToSpotLightDirection[i] * u_SpotLightSourceRangeInverse[i];
        float attenuation = clamp(1.0 - dot(scaled, scaled), 0.0, 1.0);
        vec3 toLight = normalize(v_vertexToSpotLightDirection[i]);
#ifdef USE_NORMAL_MAPPING
        vec3 spotDirection = normalize(v_spotLightDirection[i]);
#else
        vec3 spotDirection = normalize(u_SpotLightSourceDirection[i]);
#endif
        float cone = smoothstep(u_SpotLightSourceOuterAngleCos[i], u_SpotLightSourceInnerAngleCos[i],
                                dot(spotDirection, -toLight));
        attenuation *= clamp(cone, 0.0, 1.0);
        combined.rgb += computeLighting(normal, toLight, u_SpotLightSourceColor[i], attenuation);
    }
#endif
    return combined;
}
)";

// Interpolation shortens a normal, for instance to about 0.71 halfway between two perpendicular
// ones, hence the normalize. v_normal does not exist under USE_NORMAL_MAPPING, so lights and that
// macro cannot be combined here. With all light counts at 0 the plain colour is written and the
// ambient light is not applied either. Point and spot lights fade with the square of the distance:
// at range 10 the inverse is 0.1, and a surface 5 away gets 1 - 0.25 = 0.75. The intensity's alpha
// is 1.0, so u_color's alpha is kept.
const std::string kLitColor3D = kLitFragment + R"(
void main()
{
#ifdef HAS_LIGHTS
    gl_FragColor = u_color * lightIntensity(normalize(v_normal));
#else
    gl_FragColor = u_color;
#endif
}
)";
// Refers to the joined string above and stays valid for as long as that string does.
const char* const fsLitColor3D = kLitColor3D.c_str();

// A normal map stores each component as 0 to 1, so it is stretched to -1 to 1: (0.5, 0.5, 1)
// decodes to (0, 0, 1), straight out of the surface. That normal is in tangent space, which is why
// the vertex stage must be built with the same USE_NORMAL_MAPPING setting. For spot lights the
// outer cosine must be below the inner one, as smoothstep is undefined otherwise: with 0.8 and
// 0.9, a direction at 0.85 gets half the light.
const std::string kLitTexture3D = kLitFragment + R"(
uniform sampler2D u_texture;
#ifdef USE_NORMAL_MAPPING
uniform sampler2D u_normalTex;
#endif

void main()
{
#ifdef HAS_LIGHTS
#ifdef USE_NORMAL_MAPPING
    vec3 normal = normalize(2.0 * texture2D(u_normalTex, TextureCoordOut).xyz - 1.0);
#else
    vec3 normal = normalize(v_normal);
#endif
    gl_FragColor = texture2D(u_texture, TextureCoordOut) * u_color * lightIntensity(normal);
#else
    gl_FragColor = texture2D(u_texture, TextureCoordOut) * u_color;
#endif
}
)";
// Defined after its string for the same reason as the pointers before it: the text must exist when
// its address is taken.
const char* const fsLitTexture3D = kLitTexture3D.c_str();

// The unlit partner of vsTexture3D and vsSkinnedTexture3D, which supply TextureCoordOut already
// flipped. It needs none of the light macros.
const char* const fsTexture3D = R"(
#ifdef GL_ES
varying mediump vec2 TextureCoordOut;
#else
varying vec2 TextureCoordOut;
#endif

uniform vec4 u_color;
uniform sampler2D u_texture;

void main()
{
    gl_FragColor = texture2D(u_texture, TextureCoordOut) * u_color;
}
)";

// Two tints are combined, one per vertex and one for the whole draw: alphas of 0.5 in each leave
// an opaque texel at 0.25.
const char* const fsParticleTexture3D = R"(
#ifdef GL_ES
varying mediump vec2 TextureCoordOut;
varying mediump vec4 ColorOut;
#else
varying vec2 TextureCoordOut;
varying vec4 ColorOut;
#endif

uniform vec4 u_color;
uniform sampler2D u_texture;

void main()
{
    gl_FragColor = texture2D(u_texture, TextureCoordOut) * ColorOut * u_color;
}
)";

// For particles without a texture. It keeps the varyings of vsParticle3D, so the vertex stage is
// the same either way; the coordinate is not read.
const char* const fsParticleColor3D = R"(
#ifdef GL_ES
varying mediump vec2 TextureCoordOut;
varying mediump vec4 ColorOut;
#else
varying vec2 TextureCoordOut;
varying vec4 ColorOut;
#endif

uniform vec4 u_color;

void main()
{
    gl_FragColor = ColorOut * u_color;
}
)";

// A cube map lookup depends on the direction alone and not on its length, so the interpolated
// v_reflect needs no normalising.
const char* const fsSkybox = R"(
#ifdef GL_ES
precision mediump float;
#endif

varying vec3 v_reflect;

uniform samplerCube u_Env;
uniform vec4 u_color;

void main()
{
    gl_FragColor = textureCube(u_Env, v_reflect) * u_color;
}
)";

// Without an alpha map the first texture is stretched once over the terrain and u_detailSize is
// not used. With one, four tiled layers are mixed by r, g, b and 1 - a, so a map alpha of 1
// switches the fourth layer off. The weights are not normalised and should add up to 1: (0.5,
// 0.25, 0.25, 1) does. u_lightDir points from the light towards the ground: (0, -1, 0) on a normal
// of (0, 1, 0) gives a factor of 1. The blended result is opaque, while the single texture keeps
// its alpha in the product.
const char* const fsTerrain = R"(
#ifdef GL_ES
precision mediump float;
#endif

uniform vec4 u_color;
uniform int u_has_alpha;
uniform int u_has_light_map;
uniform sampler2D u_alphaMap;
uniform sampler2D u_texture0;
uniform sampler2D u_texture1;
uniform sampler2D u_texture2;
uniform sampler2D u_texture3;
uniform sampler2D u_lightMap;
uniform float u_detailSize[4];
uniform vec3 u_lightDir;

varying vec2 v_texCoord;
varying vec3 v_normal;

void main()
{
    vec4 lightColor = vec4(1.0, 1.0, 1.0, 1.0);
    if (u_has_light_map > 0)
        lightColor = texture2D(u_lightMap, v_texCoord);
    float lightFactor = dot(-u_lightDir, v_normal);
    if (u_has_alpha <= 0)
    {
        gl_FragColor = texture2D(u_texture0, v_texCoord) * lightColor * lightFactor;
    }
    else
    {
        vec4 blend = texture2D(u_alphaMap, v_texCoord);
        vec4 color = texture2D(u_texture0, v_texCoord * u_detailSize[0]) * blend.r +
                     texture2D(u_texture1, v_texCoord * u_detailSize[1]) * blend.g +
                     texture2D(u_texture2, v_texCoord * u_detailSize[2]) * blend.b +
                     texture2D(u_texture3, v_texCoord * u_detailSize[3]) * (1.0 - blend.a);
        gl_FragColor = vec4(color.rgb * lightColor.rgb * lightFactor, 1.0);
    }
}
)";

}  // namespace engine::backend::shaders
