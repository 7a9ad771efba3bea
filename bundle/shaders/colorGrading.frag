// Colour grading through a look-up table: u_texture1 holds a 3D table as a
// strip of 16 square tiles (256 x 16 pixels), blue picking the tile, red
// and green the texel inside it. Two tiles are blended for smooth blue.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D u_texture;
uniform sampler2D u_texture1;

vec3 lookUp(vec3 color)
{
    float blue = color.b * 15.0;
    float low = floor(blue);
    float high = min(low + 1.0, 15.0);
    // Texel centres: half a texel in from each tile edge.
    vec2 inTile = vec2((color.r * 15.0 + 0.5) / 256.0, (color.g * 15.0 + 0.5) / 16.0);
    vec3 a = texture2D(u_texture1, vec2(low / 16.0, 0.0) + inTile).rgb;
    vec3 b = texture2D(u_texture1, vec2(high / 16.0, 0.0) + inTile).rgb;
    return mix(a, b, blue - low);
}

void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    // Grade the straight colour, then premultiply again.
    vec3 straight = texel.a > 0.0 ? texel.rgb / texel.a : vec3(0.0);
    vec3 graded = lookUp(clamp(straight, 0.0, 1.0));
    gl_FragColor = vec4(graded * texel.a, texel.a) * v_fragmentColor;
}
