// The placement ghost: the picture is tinted toward the hue "u_hue" (in
// turns: 0 red for an invalid place, 0.3 green for a valid one) keeping its
// shading, with a faint static grain moving with "u_time" and a brighter
// band of static that sweeps up the picture as "u_effectValue" runs from 0
// to "u_effectResetValue". Alpha is kept, so only the body is tinted.
// Declarations of u_time, u_texture, the varyings and the colour-space and
// noise helpers come with the shader pass that draws this file.
uniform float u_hue;
uniform float u_effectValue;
uniform float u_effectResetValue;

void main()
{
    vec4 c = v_fragmentColor * texture2D(u_texture, v_texCoord);
    if (c.a <= 0.0) {
        gl_FragColor = vec4(0.0);
        return;
    }
    // The pass draws premultiplied texels: tint the straight colour.
    vec3 straight = c.rgb / c.a;
    float light = dot(straight, vec3(0.299, 0.587, 0.114));
    vec3 tint = customHSVtoRGB(vec4(u_hue, 0.8, 0.45 + 0.55 * light, 1.0)).rgb;
    float sweep = u_effectResetValue > 0.0 ? u_effectValue / u_effectResetValue : 0.0;
    float band = 1.0 - smoothstep(0.0, 0.06, abs(v_texCoord.y - sweep));
    float grain = custom2DNoise(v_texCoord + vec2(0.0, u_time), 48.0);
    vec3 colour = mix(straight, tint, 0.8) + (0.04 + 0.16 * band) * (grain - 0.5);
    gl_FragColor = vec4(clamp(colour, 0.0, 1.0) * c.a, c.a);
}
