// The hold ring of the dialogue's skip panel: a ring around the sprite's
// centre, filled clockwise from the top up to "u_percentage" (0 to 1) at
// "u_opacity", the rest of the ring at "u_backOpacity". The sprite's colour
// (its texture times the vertex colour) paints the ring.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D u_texture;
uniform float u_percentage;
uniform float u_opacity;
uniform float u_backOpacity;

void main()
{
    vec2 p = v_texCoord - vec2(0.5);
    float r = length(p);
    // A ring between 60 % and 100 % of the half size, softened by a texel.
    float ring = smoothstep(0.28, 0.30, r) * (1.0 - smoothstep(0.48, 0.50, r));
    // The angle from the top, clockwise, as a fraction of the full turn.
    float angle = atan(p.x, -p.y) / 6.2831853;
    if (angle < 0.0) angle += 1.0;
    float filled = angle <= u_percentage ? u_opacity : u_backOpacity;
    vec4 color = v_fragmentColor * texture2D(u_texture, v_texCoord);
    float alpha = color.a * ring * filled;
    gl_FragColor = vec4(color.rgb * alpha, alpha);
}
