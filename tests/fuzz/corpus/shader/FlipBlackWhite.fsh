// The white world's look: every picture of the black world with its colours
// inverted, alpha kept. Texels are premultiplied, so the inverse of a colour is
// alpha minus the colour: a transparent texel stays transparent instead of
// turning into added white.
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    gl_FragColor = v_color * vec4(texel.a - texel.rgb, texel.a);
}
