// Paints a sprite's shape in one solid colour, keeping its alpha: the
// focus marker's outline. "u_colorSolid" is given in 0 to 255 per channel.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D u_texture;
uniform vec3 u_colorSolid;

void main()
{
    float alpha = v_fragmentColor.a * texture2D(u_texture, v_texCoord).a;
    gl_FragColor = vec4(clamp(u_colorSolid / 255.0, 0.0, 1.0) * alpha, alpha);
}
