// The shadow layer's spotlight: the layer's colour at `darkness` opacity
// everywhere except a round spot of diameter `lightSize` around `position`
// (frame pixels, counted from the top left like gl_FragCoord), whose
// centre has the opacity darknessPoint.y (0: fully lit). The edge is soft
// over the outer fifth of the radius.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;

uniform vec2 position;
uniform float lightSize;
uniform float darkness;
uniform vec2 darknessPoint;

void main()
{
    float radius = max(lightSize * 0.5, 0.0001);
    float distanceToLight = distance(gl_FragCoord.xy, position);
    float shade = smoothstep(radius * 0.8, radius, distanceToLight);
    gl_FragColor = vec4(v_fragmentColor.rgb, mix(darknessPoint.y, darkness, shade));
}
