/*
 * Holds the GLSL text of the renderer's passes, and two functions that generate text to go in
 * front of it. The sources carry no version line, so header() has to come first; tiled_corner()
 * writes the decoding functions that the world and depth vertex shaders call under TILED. Macros
 * such as TILED, SHINY, POINT_LIGHTS, ADD_WIDE and UI_BOX cut variants out of one source and must
 * be defined ahead of it, alike for both stages where they change what passes between them. Scene
 * colours stay linear, times a storage scale, until FINAL_FS turns them into display colours.
 */
#include "engine/renderer/shader_sources.h"

#include <cstdio>

#include "engine/mesh.h"

// Sections:
//   The world            blocks, boxes and cut-outs with the sun, its shadows, lights and fog
//   Shadows and the sky  the shadow maps' depth and the sky's gradient and sun
//   Labels               text quads in the world
//   The final passes     glow, tone mapping, colour and the stretch to the window
//   The interface        rounded boxes, pictures and text of the 2D toolkit

namespace shaders {

// The #version line must open a GLSL source, so defines and generated text go after what this
// returns. The precision lines matter to GLSL ES, which gives fragment shaders no default for
// float and no stage a default for sampler2DShadow: without them the ES sources would not compile.
// Desktop GLSL accepts the same lines and ignores them, so both dialects share them.
std::string header(bool gles) {
    const char* precision =
        "precision highp float;\n"
        "precision highp int;\n"
        "precision highp sampler2D;\n"
        "precision highp sampler2DShadow;\n";
    return std::string(gles ? "#version 300 es\n" : "#version 330 core\n") + precision;
}

// ---------------------------------------------------------------------------------------------
// The world

// The fields and fractions come from TiledVertex itself, so the mesher and the shaders cannot
// read a corner differently.
std::string tiled_corner() {
    using V = TiledVertex;
    // Writes the GLSL expression that takes one field out of the packed corner word: a field of 3
    // bits at shift 5 becomes "((c >> 5u) & 7u)". The word is called c in the text, so each
    // generated function must name its parameter c. The u suffixes keep the arithmetic unsigned,
    // as GLSL does not mix int and uint here. A field has to be narrower than 32 bits for the
    // mask's shift to be defined.
    auto field = [](V::Field f) {
        return "((c >> " + std::to_string(V::SHIFT[f]) + "u) & " +
               std::to_string((1u << V::BITS[f]) - 1) + "u)";
    };
    // Used as the array's size in GLSL, which wants exactly as many entries as it declares, so it
    // must agree with the number of rows in FRACTIONS.
    const std::string count = std::to_string(V::FRACTION_COUNT);
    std::string fractions;
    for (const auto& f : V::FRACTIONS) {
        // Room enough for the longest row: three numbers of at most 15 characters with the text
        // around them stay under 60.
        char item[96];
        // The table holds hundredths, so 50 is written as 0.5. Nine significant digits bring back
        // the same float in the shader. A whole number prints without a point, as "1", which a
        // vec3 constructor takes as well. Only the first row goes without the leading comma.
        std::snprintf(item, sizeof item, "%svec3(%.9g, %.9g, %.9g)", fractions.empty() ? "" : ", ",
                      f[0] / 100.0f, f[1] / 100.0f, f[2] / 100.0f);
        fractions += item;
    }
    // An integer input, so the attribute has to be fed through the integer form of the vertex
    // pointer call; the plain form would convert the word to float and lose its bits.
    std::string out = "in uint a_corner;\n";
    out += "const vec3 CELL_FRACTIONS[" + count + "] = vec3[" + count + "](" + fractions + ");\n";
    out += "vec3 corner_position(uint c) {\n";
    // A corner is its whole cell plus a fraction picked from the table: cell (3, 0, 5) with the
    // fraction (0.5, 0, 0) lies at (3.5, 0, 5). The fraction's index is not checked, so it must
    // stay below FRACTION_COUNT.
    out += "    vec3 cell = vec3(uvec3(" + field(V::X) + ", " + field(V::Y) + ", " + field(V::Z) +
           "));\n";
    out += "    return cell + CELL_FRACTIONS[" + field(V::FRACTION) + "];\n}\n";
    // Face and tile are handed out as floats because face_normal() and the tile's row and column
    // are worked out with floor() and mod() on floats. Numbers this small are exact as floats.
    out += "float corner_face(uint c) { return float(" + field(V::FACE) + "); }\n";
    out += "float corner_tile(uint c) { return float(" + field(V::TILE) + "); }\n";
    return out;
}

// Places a corner and works out all lighting that is constant over a face. Face 3 gives axis 1 and
// sign -1, so -z; tile 35 gives column 3, row 2. v_tile starts at the tile's far v edge because
// WORLD_FS steps v backwards. Flat outputs come from one corner of each triangle, so all its
// corners must carry the same normal, colour and material. Untiled normals are divided by the
// squared scale: at a scale of 2 the factor is 2 / 4, as the inverse transpose has it; the 1e-12
// guards an axis scaled to nothing. An emission alpha of 0.5 or more means unshaded.
const char* const WORLD_VS = R"(
#ifndef TILED
in vec3 a_position;
in vec3 a_normal;
#endif
in vec2 a_uv;
in vec3 a_color;
in mat4 a_model;
in vec4 a_albedo;
in vec4 a_emission;

uniform mat4 u_view_proj;
uniform vec3 u_camera_pos;
uniform vec3 u_to_sun;           // unit vector towards the sun
uniform vec3 u_ambient;          // linear, times energy
uniform float u_roughness;
uniform float u_metallic;
uniform vec3 u_sky_reflection;   // linear horizon colour, what smooth surfaces mirror

// Normals, colours, materials and the sun's light are the same at every corner of a face (meshes
// here are flat shaded), so they skip interpolation and are worked out once a corner rather than
// once a pixel. Unshaded surfaces have no normal, no sun and an ambient light of 1.
out vec3 v_world;
flat out vec3 v_normal;
out vec2 v_uv;
flat out vec2 v_tile;  // tiled quads: where the tile's repeats start in the atlas
flat out vec3 v_color;
flat out vec4 v_albedo;
flat out vec3 v_emission;
flat out vec3 v_base_light;   // the ambient light, or 1 unshaded
flat out float v_sun_facing;  // the front side's cosine towards the sun
#ifdef SHINY
flat out float v_mirror_strength;
#else
out vec3 v_mirror;  // the sky that a rough, faintly metallic surface mirrors
#endif

#ifdef TILED
// Faces 0–5 face +y, −y, +z, −z, +x, −x: worked out rather than looked up, which a software
// rasteriser does for every corner.
vec3 face_normal(float face) {
    float axis = floor(face * 0.5);
    float sign = 1.0 - 2.0 * (face - 2.0 * axis);
    return sign * vec3(equal(vec3(axis), vec3(2.0, 0.0, 1.0)));
}
// Each repeat of a tile shows it inset by a fifth of a pixel, its bottom row at the start of the
// repeat.
const float ATLAS_TILES = 16.0;
const float TILE_INSET = 0.2 / 16.0;
#endif

// The sky a surface mirrors: the more, the flatter it is seen.
vec3 mirrored_sky(float facing) {
    float away = 1.0 - facing;
    float away_sq = away * away;
    float fresnel = away_sq * away_sq * away;
    return u_sky_reflection * (u_metallic * mix(0.2, 1.0, fresnel) * (1.0 - u_roughness));
}

void main() {
#ifdef TILED
    vec4 world = a_model * vec4(corner_position(a_corner), 1.0);
#else
    vec4 world = a_model * vec4(a_position, 1.0);
#endif
    mat3 m = mat3(a_model);
#ifdef TILED
    // The face and the tile come in the corner's word. Block meshes are only moved and scaled
    // alike along every axis, so their normals turn with m as it is.
    vec3 n = normalize(m * face_normal(corner_face(a_corner)));
    float tile_index = corner_tile(a_corner);
    vec2 tile = vec2(mod(tile_index, ATLAS_TILES), floor(tile_index / ATLAS_TILES));
    v_tile = (tile + vec2(TILE_INSET, 1.0 - TILE_INSET)) / ATLAS_TILES;
#else
    // Rotation times scale: the inverse transpose is m divided by the squared axis lengths.
    vec3 axis_sq = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (a_normal / max(axis_sq, vec3(1e-12))));
    v_tile = vec2(0.0);
#endif
    bool shaded = a_emission.a < 0.5;
    v_normal = shaded ? n : vec3(0.0);
    v_base_light = shaded ? u_ambient : vec3(1.0);
    v_sun_facing = shaded ? dot(n, u_to_sun) : 0.0;
#ifdef SHINY
    v_mirror_strength = shaded ? u_metallic * (1.0 - u_roughness) : 0.0;
#else
    // Seen from either side, the side seen faces the eye.
    float facing = abs(dot(n, normalize(u_camera_pos - world.xyz)));
    v_mirror = shaded && u_metallic > 0.0 ? mirrored_sky(facing) : vec3(0.0);
#endif
    v_world = world.xyz;
    v_uv = a_uv;
    v_color = a_color;
    v_albedo = a_albedo;
    v_emission = a_emission.rgb;
    gl_Position = u_view_proj * world;
}
)";

// Adds ambient, sun and point lights, lifts the sum to the floor, multiplies by the albedo, then
// adds highlights, emission and fog. POINT_LIGHTS must not exceed MAX_LIGHTS, the size of the
// arrays. A light fades smoothly to nothing at its range: halfway there it gives (1 - 0.25)
// squared, about 0.56. An unshaded surface has a zero normal, so the sun and the lights add
// nothing to its base light of 1. With a cascade split at 20 and a blend zone of 4, depth 18 takes
// half of each cascade. Fog is mixed in before the storage scale, so u_fog_color is given
// unscaled.
const char* const WORLD_FS = R"(
const int MAX_LIGHTS = 8;

uniform sampler2D u_texture;
uniform float u_alpha_cut;       // cut-out materials (ALPHA_CUT): below it a fragment is not drawn
uniform float u_roughness;
uniform vec3 u_sky_reflection;   // linear horizon colour, what smooth surfaces mirror
uniform vec3 u_camera_pos;
uniform vec3 u_to_sun;           // unit vector towards the sun
uniform vec3 u_sun_color;        // linear, times energy
uniform int u_light_count;
uniform vec4 u_light_pos[MAX_LIGHTS];    // xyz, w = range
uniform vec4 u_light_color[MAX_LIGHTS];  // linear, times energy
uniform vec2 u_fog;              // fog = clamp(distance * x + y, 0, 1); both 0 without fog
uniform vec3 u_fog_color;
uniform float u_output_scale;
uniform float u_light_floor;     // the least light a surface gets (boxes: creatures stay readable)

uniform sampler2DShadow u_shadow_map;
uniform int u_shadow_count;      // 0: no shadows; with 2 the first is the near cascade
uniform mat4 u_shadow_matrix[2]; // world → shadow atlas (uv, depth)
uniform float u_shadow_split;    // view depth where the near cascade ends
uniform vec2 u_shadow_texel;     // world size of a texel, per cascade
uniform vec4 u_shadow_params;    // fade begin, fade end (distance), opacity, blend zone
uniform vec2 u_shadow_bias;      // along the light (world), along the normal (texels)
uniform vec2 u_shadow_filter;    // filter tap offset in atlas uv
uniform vec3 u_camera_forward;

in vec3 v_world;
flat in vec3 v_normal;
in vec2 v_uv;
flat in vec2 v_tile;
flat in vec3 v_color;
flat in vec4 v_albedo;
flat in vec3 v_emission;
flat in vec3 v_base_light;
flat in float v_sun_facing;
#ifdef SHINY
flat in float v_mirror_strength;
#else
in vec3 v_mirror;
#endif

out vec4 o_color;

// Tiled quads repeat their tile once per cell. The level of detail follows the unwrapped place,
// so the seams between repeats do not pick the smallest level.
const float TILE_SPAN = (1.0 - 2.0 * 0.2 / 16.0) / 16.0;  // a repeat's width in the atlas
vec4 surface_texel() {
#ifndef TILED
    return texture(u_texture, v_uv);
#else
    vec2 per_tile = vec2(TILE_SPAN, -TILE_SPAN);
    vec2 uv = v_tile + fract(v_uv) * per_tile;
    return textureGrad(u_texture, uv, dFdx(v_uv) * per_tile, dFdy(v_uv) * per_tile);
#endif
}

#ifdef SUN_SHADOWS
const vec2 FILTER_TAPS[5] =
    vec2[5](vec2(0.0), vec2(1.0, 0.0), vec2(-1.0, 0.0), vec2(0.0, 1.0), vec2(0.0, -1.0));

// How lit the fragment is in one cascade, over `taps` filtered taps (0 gives 0). A software
// rasteriser runs both sides of every `if` for its whole block of pixels, but leaves a loop once
// no pixel wants more, so the cost here is only the taps actually asked for.
float shadow_taps(int cascade, vec3 normal, int taps) {
    vec3 offset = normal * (u_shadow_bias.y * u_shadow_texel[cascade]) + u_to_sun * u_shadow_bias.x;
    vec3 uvz = (u_shadow_matrix[cascade] * vec4(v_world + offset, 1.0)).xyz;  // orthographic
    float lit = 0.0;
    for (int k = 0; k < taps; ++k)
        lit += texture(u_shadow_map, uvz + vec3(FILTER_TAPS[k] * u_shadow_filter, 0.0));
    return lit / float(max(taps, 1));
}

// 1 in full sun, down to 1 − opacity in shadow.
float sun_visibility(vec3 normal) {
    vec3 rel = v_world - u_camera_pos;
    float dist = length(rel);
    if (u_shadow_count == 0 || dist >= u_shadow_params.y) return 1.0;
    // The near cascade (or the only one) takes five taps. The wide cascade's texels are far
    // smaller than a pixel where it is used, so one filtered tap is as soft there.
    float depth = dot(rel, u_camera_forward);
    bool near = u_shadow_count == 1 || depth < u_shadow_split;
    float lit = shadow_taps(near ? 0 : 1, normal, near ? 5 : 1);
    // Over the last stretch of the near cascade its shadows hand over to the wide one's.
    float blend = u_shadow_count == 2
        ? clamp((depth - u_shadow_split) / max(u_shadow_params.w, 1e-4) + 1.0, 0.0, 1.0) : 0.0;
    int blend_taps = near && blend > 0.0 ? 1 : 0;
    lit = mix(lit, shadow_taps(1, normal, blend_taps), blend * float(blend_taps));
    float fade = clamp((dist - u_shadow_params.x) / (u_shadow_params.y - u_shadow_params.x), 0.0, 1.0);
    return 1.0 - u_shadow_params.z * (1.0 - lit) * (1.0 - fade);
}
#endif

void main() {
    vec4 albedo = surface_texel() * v_albedo * vec4(v_color, 1.0);
#ifdef ALPHA_CUT
    if (albedo.a < u_alpha_cut) discard;
#endif
    // Two-sided surfaces are lit on the side seen.
    vec3 n = gl_FrontFacing ? v_normal : -v_normal;
    float sun_facing = gl_FrontFacing ? v_sun_facing : -v_sun_facing;
    float vis = 1.0;
#ifdef SUN_SHADOWS
    if (sun_facing > 0.0) vis = sun_visibility(n);
#endif
    vec3 light = v_base_light + u_sun_color * (max(sun_facing, 0.0) * vis);
#ifdef SHINY
    // Smooth surfaces (water) show the sun's highlight and mirror the sky.
    vec3 to_eye = normalize(u_camera_pos - v_world);
    float shine = 1.0 - u_roughness;
    vec3 half_way = normalize(to_eye + u_to_sun);
    float glint = pow(max(dot(n, half_way), 0.0), 8.0 + 248.0 * shine);
    vec3 color = sun_facing > 0.0
        ? u_sun_color * (glint * shine * shine * shine * shine * vis) : vec3(0.0);
    float fresnel = pow(1.0 - max(dot(n, to_eye), 0.0), 5.0);
    color += u_sky_reflection * (v_mirror_strength * mix(0.2, 1.0, fresnel));
#else
    vec3 color = v_mirror;
#endif
#ifdef POINT_LIGHTS
    // Unrolled to the room the draw needs: the rasteriser runs every unrolled step.
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        if (i >= u_light_count) break;
        vec3 to_light = u_light_pos[i].xyz - v_world;
        float d = length(to_light);
        float range = u_light_pos[i].w;
        if (d >= range) continue;
        float fall = 1.0 - (d * d) / (range * range);
        float facing = max(dot(n, to_light / max(d, 1e-4)), 0.0);
        light += u_light_color[i].rgb * (fall * fall * facing);
    }
#endif
    light = max(light, vec3(u_light_floor));
    color += albedo.rgb * light + v_emission;
    float fog = clamp(length(v_world - u_camera_pos) * u_fog.x + u_fog.y, 0.0, 1.0);
    color = mix(color, u_fog_color, fog);
    o_color = vec4(color * u_output_scale, albedo.a);
}
)";

// ---------------------------------------------------------------------------------------------
// Shadows and the sky

const char* const DEPTH_VS = R"(
#ifdef TILED
#define POSITION corner_position(a_corner)
#else
in vec3 a_position;
#define POSITION a_position
#endif
in mat4 a_model;
uniform mat4 u_view_proj;
void main() {
    gl_Position = u_view_proj * (a_model * vec4(POSITION, 1.0));
    // Casters between the sun and the near plane are flattened onto it, so they still cast.
    gl_Position.z = max(gl_Position.z, -gl_Position.w);
}
)";

// The body is empty because the rasteriser writes the depth by itself and no colour is wanted; the
// stage is still there since a GLSL ES program does not link without one. No texture is read, so
// what is drawn with this casts the shadow of its whole triangles, holes included.
const char* const DEPTH_FS = R"(
void main() {}
)";

// Draws one triangle from the vertex number alone, so it takes a draw of three vertices and no
// attributes: (-1, -1), (3, -1) and (-1, 3) cover the whole screen. With z equal to w the depth is
// exactly 1, the same as a buffer cleared to the far plane, so the sky passes GL_LEQUAL there but
// would fail GL_LESS. The camera's position is subtracted after unprojecting, so u_inv_view_proj
// must include the camera's translation.
const char* const SKY_VS = R"(
uniform mat4 u_inv_view_proj;
uniform vec3 u_camera_pos;
// From the eye to the far plane. A point of the far plane moves in step with the screen, so the
// corners' directions interpolate to every pixel's.
out vec3 v_dir;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 far = u_inv_view_proj * vec4(p, 1.0, 1.0);
    v_dir = far.xyz / far.w - u_camera_pos;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Above the horizon the top colour's share is 1 - (1 - h)^8: at h = 0.1 that is already 57%, at
// 0.5 over 99%. Below it the power is 3, so h = -0.1 gives 27% of the bottom colour. The glow
// grows with the sixth power of t, so it stays faint until close to the sun. The disc is full
// within about 1.3 degrees of the sun's centre and gone by 1.7. It is drawn inside the glow's
// branch, so u_sun_glow_cos must lie below 0.99955 or the disc's edge is cut off.
const char* const SKY_FS = R"(
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground_bottom;
uniform vec3 u_ground_horizon;
uniform vec3 u_to_sun;
uniform vec3 u_sun_color;    // linear, times energy
uniform float u_sun_glow_cos;  // cosine of the glow's outer edge
uniform float u_output_scale;

in vec3 v_dir;
out vec4 o_color;

void main() {
    vec3 dir = normalize(v_dir);
    // Height above the horizon as the sine of the angle: the horizon colour hugs the horizon.
    // The powers are products, cheaper than pow for every pixel of the sky.
    float h = dir.y;
    float below_top = 1.0 - h;
    below_top *= below_top;
    below_top *= below_top;
    float above_bottom = 1.0 + h;
    vec3 color = h >= 0.0
        ? mix(u_horizon, u_top, 1.0 - below_top * below_top)
        : mix(u_ground_horizon, u_ground_bottom, 1.0 - above_bottom * above_bottom * above_bottom);
    float c = dot(dir, u_to_sun);
    if (c > u_sun_glow_cos) {
        float t = (c - u_sun_glow_cos) / (1.0 - u_sun_glow_cos);
        float t2 = t * t;
        color += u_sun_color * (0.5 * t2 * t2 * t2);
        color = mix(color, u_sun_color * 2.4, smoothstep(0.99955, 0.99975, c));
    }
    o_color = vec4(color * u_output_scale, 1.0);
}
)";

// ---------------------------------------------------------------------------------------------
// Labels

const char* const LABEL_VS = R"(
in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_view_proj;
out vec2 v_uv;
out vec3 v_world;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_uv = vec2(a_position.x + 0.5, 0.5 - a_position.y);
    gl_Position = u_view_proj * world;
}
)";

// Drops the label's pixels under the interface's buttons, then fogs the rest. gl_FragCoord counts
// from the bottom, hence the flip by the target's height. For a button at (100, 50) with half size
// (40, 20) and radius 5, the point (130, 50) gives q = (-5, -15), so -5 < 5 and it is covered;
// (139, 69) gives (4, 4), whose length 5.7 falls outside the rounded corner. u_hole_count must not
// exceed MAX_LABEL_HOLES. The alpha test comes before u_alpha, so a fading label keeps its shape.
// A discarded pixel writes no depth either.
const char* const LABEL_FS = R"(
uniform sampler2D u_texture;
uniform vec3 u_camera_pos;
uniform vec2 u_fog;  // fog = clamp(distance * x + y, 0, 1); both 0 without fog
uniform vec3 u_fog_color;
uniform float u_output_scale;
uniform float u_alpha;  // fades a label out as the camera comes close
const int MAX_LABEL_HOLES = 32;  // Renderer::MAX_LABEL_HOLES
// The interface's buttons: rounded rectangles (centre, half size; corner radius) in its units,
// which are the target's pixels times u_hole_scale, counted from the top.
uniform vec4 u_holes[MAX_LABEL_HOLES];
uniform vec4 u_hole_radii[MAX_LABEL_HOLES];
uniform int u_hole_count;
uniform vec3 u_hole_scale;  // x and y scale, the target's height
in vec2 v_uv;
in vec3 v_world;
out vec4 o_color;
bool under_a_hole() {
    vec2 p = vec2(gl_FragCoord.x, u_hole_scale.z - gl_FragCoord.y) * u_hole_scale.xy;
    for (int i = 0; i < u_hole_count; ++i) {
        float r = u_hole_radii[i].x;
        vec2 q = abs(p - u_holes[i].xy) - u_holes[i].zw + r;
        if (length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) < r) return true;
    }
    return false;
}
void main() {
    vec4 c = texture(u_texture, v_uv);
    if (c.a < 0.02 || under_a_hole()) discard;
    float fog = clamp(length(v_world - u_camera_pos) * u_fog.x + u_fog.y, 0.0, 1.0);
    o_color = vec4(mix(c.rgb, u_fog_color, fog) * u_output_scale, c.a * u_alpha);
}
)";

// ---------------------------------------------------------------------------------------------
// The final passes

const char* const SCREEN_VS = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Takes a draw of six vertices without attributes. Both triangles run counter-clockwise, so they
// survive back-face culling under GL's default winding. Unlike SCREEN_VS, no corner lies outside
// the viewport, while v_uv comes out the same at every pixel. The quad sits at depth 0.5, so a
// depth test left on could hide it behind nearer content.
const char* const SCREEN_QUAD_VS = R"(
out vec2 v_uv;
void main() {
    // Two triangles, (−1, −1) (1, −1) (1, 1) and (−1, −1) (1, 1) (−1, 1): texture 0–1 across.
    int k = gl_VertexID;
    vec2 p = vec2(k == 1 || k == 2 || k == 4 ? 1.0 : -1.0, k == 2 || k == 4 || k == 5 ? 1.0 : -1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Makes the glow's source from the scene. When the target is half the source's size, v_uv falls
// where four texels meet and the four taps hit their centres, a plain average. A colour of (3, 1,
// 0) over a threshold of 1 has peak 3 and 2 over: scaled to (1, 0.33, 0), taken halfway to white
// and multiplied by 0.5 * 2 it gives (1, 0.67, 0.5). The 1e-4 keeps black from dividing by zero.
// The u_bloom share is added without the threshold, so above 0 it lets dark pixels glow too.
const char* const BRIGHT_FS = R"(
uniform sampler2D u_source;
uniform vec2 u_texel;          // one source texel
uniform float u_input_scale;   // undoes the HDR target's storage scale
uniform float u_threshold;
uniform float u_bloom;
uniform float u_output_scale;
in vec2 v_uv;
out vec4 o_color;
void main() {
    vec3 c = texture(u_source, v_uv + u_texel * vec2(-0.5, -0.5)).rgb;
    c += texture(u_source, v_uv + u_texel * vec2(0.5, -0.5)).rgb;
    c += texture(u_source, v_uv + u_texel * vec2(-0.5, 0.5)).rgb;
    c += texture(u_source, v_uv + u_texel * vec2(0.5, 0.5)).rgb;
    c *= 0.25 * u_input_scale;
    // The threshold cuts the brightest channel and scales the others with it: cutting each
    // channel alone leaves an orange flame glowing pure red, magenta over a blue sky. What
    // passes is then taken halfway to white, as an overexposed light looks, so its halo lightens
    // what lies behind it rather than tinting it; halved, since all three channels pass now,
    // which keeps the halo about as wide as one channel's made it.
    float peak = max(c.r, max(c.g, c.b));
    float over = max(peak - u_threshold, 0.0);
    vec3 bright = mix(c / max(peak, 1e-4), vec3(1.0), 0.5) * (0.5 * over);
    o_color = vec4((bright + c * u_bloom) * u_output_scale, 1.0);
}
)";

// Blurs along one direction, so a round glow takes two passes, one with u_step across and one
// down. A tap 1.38 texels out relies on linear filtering to blend texels 1 and 2 in one read, and
// 3.23 does so for 3 and 4; with nearest filtering the weights would be wrong. The weights add up
// to 1, so the blur keeps the brightness. ADD_WIDE belongs to the last pass only: added earlier,
// the wide glow would be blurred again. The outer taps reach past the border, where a repeating
// texture would bring in the opposite edge.
const char* const BLUR_FS = R"(
uniform sampler2D u_source;
uniform vec2 u_step;  // texel step along the blur direction
#ifdef ADD_WIDE
uniform sampler2D u_wide;  // the wide glow, blurred already, added as the near one is finished
#endif
in vec2 v_uv;
out vec4 o_color;
void main() {
    // Five linear taps make a nine-texel Gaussian.
    vec3 c = texture(u_source, v_uv).rgb * 0.2270270;
    c += texture(u_source, v_uv + u_step * 1.3846154).rgb * 0.3162162;
    c += texture(u_source, v_uv - u_step * 1.3846154).rgb * 0.3162162;
    c += texture(u_source, v_uv + u_step * 3.2307692).rgb * 0.0702703;
    c += texture(u_source, v_uv - u_step * 3.2307692).rgb * 0.0702703;
#ifdef ADD_WIDE
    c += texture(u_wide, v_uv).rgb;
#endif
    o_color = vec4(c, 1.0);
}
)";

// The order matters: the storage scale is undone and the glow added while light is still linear,
// then come exposure, the filmic curve, the sRGB curve and last the adjustments, which work on
// display values. The glow map has the same storage scale as the scene, hence the second
// u_input_scale. filmic(0) is 0, so black stays black. Contrast turns about 0.5: at 1.2, a value
// of 0.75 becomes 0.8, which is why the end clamps. (1, 1, 1) in u_adjust changes nothing. The
// target must not encode sRGB itself, or the curve would be applied twice.
const char* const FINAL_FS = R"(
uniform sampler2D u_hdr;
uniform sampler2D u_glow_map;  // the near and the wide glow together, at a quarter size
uniform float u_input_scale;
uniform float u_glow;          // intensity, 0 when off
uniform float u_exposure;
uniform vec3 u_white_scale;    // 1 / filmic(white): the white point maps to 1
uniform vec3 u_adjust;         // brightness, contrast, saturation
in vec2 v_uv;
out vec4 o_color;

vec3 filmic(vec3 x) {
    const float A = 0.22, B = 0.30, C = 0.10, D = 0.20, E = 0.01, F = 0.30;
    return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
}

// The sRGB curve from three square roots (c to the ½, ¼ and ⅛), within a hundredth of a step
// of 1/255 above the linear toe: pow() is a long polynomial on a software rasteriser, a square
// root one instruction.
vec3 to_srgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    vec3 s = sqrt(c), q = sqrt(s), r = sqrt(q);
    vec3 curve = 0.642368239 * s + 0.712107711 * q - 0.336868843 * r - 0.017564098 * c;
    return mix(c * 12.92, curve, step(vec3(0.0031308), c));
}

void main() {
    // Drawn at the scene's own size: each pixel reads its own texel, unfiltered.
    vec3 c = texelFetch(u_hdr, ivec2(gl_FragCoord.xy), 0).rgb * u_input_scale;
    if (u_glow > 0.0) {
        c += texture(u_glow_map, v_uv).rgb * (u_glow * u_input_scale);
    }
    c = filmic(c * u_exposure) * u_white_scale;
    c = to_srgb(c);
    c *= u_adjust.x;
    c = mix(vec3(0.5), c, u_adjust.y);
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, u_adjust.z);
    o_color = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Passes the source on unchanged, alpha included, with neither scale nor tone curve, so it suits a
// picture already in display colours. The source's filter setting decides how it looks when the
// target has another size: linear smooths it, nearest shows blocks.
const char* const COPY_FS = R"(
uniform sampler2D u_source;
in vec2 v_uv;
out vec4 o_color;
void main() {
    o_color = texture(u_source, v_uv);
}
)";

// ---------------------------------------------------------------------------------------------
// The interface

const char* const UI_VS = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_border;
layout(location = 4) in vec2 a_local;
layout(location = 5) in vec2 a_half;
layout(location = 6) in vec2 a_shape;
layout(location = 7) in vec4 a_widths;
uniform vec2 u_size;  // the interface in its own pixels, y down
out vec2 v_uv;
out vec4 v_color;
flat out vec4 v_border;
out vec2 v_local;
flat out vec2 v_half;
flat out vec4 v_inner;  // box: the inside of its border, centre (from the box's) and half size
flat out vec3 v_radii;  // box: corner radius outside and inside the border, 1 / edge softness
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_local;
    v_half = a_half;
    // What is the same all over a box is worked out here, once a corner, not for every pixel.
    vec4 w = a_widths;  // left, top, right, bottom
    float r = min(a_shape.x, min(a_half.x, a_half.y));
    float widest = max(max(w.x, w.y), max(w.z, w.w));
    v_inner = vec4(vec2(w.x - w.z, w.y - w.w) * 0.5,
                   max(a_half - vec2(w.x + w.z, w.y + w.w) * 0.5, vec2(0.0)));
    v_radii = vec3(r, max(r - widest, 0.0), 1.0 / a_shape.y);
    // A box without a border meets its own fill at the inner edge.
    v_border = w == vec4(0.0) ? a_color : a_border;
    gl_Position = vec4(a_position.x / u_size.x * 2.0 - 1.0, 1.0 - a_position.y / u_size.y * 2.0, 0.0, 1.0);
}
)";

// Fades a box over one edge softness, centred on its outline: with a softness of 1, coverage is 1
// half a pixel inside, 0.5 on the edge and 0 half a pixel outside. The quad must therefore reach
// past the box by half the softness, and a softness of 0 would divide by zero in UI_VS. Uneven
// borders shift the inner box: half width 20 with 4 on the left and 0 on the right gives centre 2,
// half width 18, so -16 to 20. Coverage only goes into alpha, so the blend must multiply the
// colour by source alpha.
const char* const UI_FS = R"(
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
flat in vec4 v_border;
in vec2 v_local;
flat in vec2 v_half;
flat in vec4 v_inner;
flat in vec3 v_radii;
out vec4 o_color;

// Signed distance to a box of half size `h` with corners of radius `r`: negative inside.
float rounded_box(vec2 p, vec2 h, float r) {
    vec2 q = abs(p) - h + vec2(r);
    return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
}

// Boxes (UI_BOX) and pictures are drawn by two programs: a software rasteriser would run both
// kinds of work for every pixel of one program that branched between them.
void main() {
#ifndef UI_BOX
    // The interface's pictures are read as painted, and it blends as painted.
    o_color = texture(u_texture, v_uv) * v_color;
#else
    // No branch for boxes without a border: a software rasteriser would run both sides anyway.
    float outside = rounded_box(v_local, v_half, v_radii.x);
    float cover = clamp(0.5 - outside * v_radii.z, 0.0, 1.0);
    float inner = rounded_box(v_local - v_inner.xy, v_inner.zw, v_radii.y);
    vec4 c = mix(v_color, v_border, clamp(0.5 + inner * v_radii.z, 0.0, 1.0));
    o_color = vec4(c.rgb, c.a * cover);
#endif
}
)";

}  // namespace shaders
