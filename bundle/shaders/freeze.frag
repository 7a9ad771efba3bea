// The frost look of frozen units and blocked towers: the texel's brightness
// is turned into a pale ice blue and mixed over the picture by
// "freezeMixAmount" (0 leaves it as it is; the freeze uses 0.65). Alpha is
// kept, so the outline of the body does not change.
// Drawn through a shader pass, the common declarations come first; drawn
// on a sprite of its own, the file declares them itself.
#ifndef VL_SHADER_PREAMBLE
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D u_texture;
#endif
uniform float freezeMixAmount;

void main()
{
    vec4 c = v_fragmentColor * texture2D(u_texture, v_texCoord);
    float light = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec3 ice = vec3(0.55, 0.8, 1.0) * (0.4 + 0.6 * light) * c.a;
    gl_FragColor = vec4(mix(c.rgb, ice, freezeMixAmount), c.a);
}
