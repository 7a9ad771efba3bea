// Mixes a sprite's texel towards a flat colour: "amount" 0 leaves the
// picture as it is, 1 paints it entirely in "color", keeping its alpha.
// Used for white flashes of stars and reward icons.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D u_texture;
uniform vec3 color;
uniform float amount;

void main()
{
    vec4 c = v_fragmentColor * texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(mix(c.rgb, color * c.a, amount), c.a);
}
