// Lays the second picture under the patch: where the patch is clear the light shows through, tinted as the patch is.
// Colours are premultiplied.
precision mediump float;
uniform sampler2D u_texture0;
uniform sampler2D u_texture1;
varying vec2 v_texCoord;
varying vec4 v_color;

void main() {
    vec4 patch = texture2D(u_texture0, v_texCoord);
    vec4 light = texture2D(u_texture1, v_texCoord);
    gl_FragColor = (patch + light * (1.0 - patch.a)) * v_color;
}
