// The hit flash: the picture is washed toward "u_color" and the wash fades
// out over "u_duration" seconds of "u_time". "u_startFull" is the share of
// the wash at the start (1: the full colour), "u_percentage" scales the
// whole flash. Alpha is kept, so only the body flashes, not its box.
// Declarations of u_time, u_texture and the varyings come with the shader
// pass that draws this file.
uniform float u_duration;
uniform float u_startFull;
uniform float u_percentage;
uniform vec3 u_color;

void main()
{
    vec4 c = v_fragmentColor * texture2D(u_texture, v_texCoord);
    float progress = u_duration > 0.0 ? clamp(u_time / u_duration, 0.0, 1.0) : 1.0;
    float wash = clamp(u_startFull * (1.0 - progress), 0.0, 1.0) * u_percentage;
    // The colour is premultiplied like the texel it replaces.
    gl_FragColor = vec4(mix(c.rgb, u_color * c.a, wash), c.a);
}
