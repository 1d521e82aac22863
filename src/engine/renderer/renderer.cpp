#include "engine/renderer/renderer.h"

// Sections:
//   Start and loss       programs and buffers made, released and remade after a lost context
//   The frame            the passes of a scene, the interface, the box instances
//   Uniforms and lights  what the world's programs read, and which lights reach what
//   Reading back         the drawn picture for screenshots

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/renderer/shader_sources.h"

namespace {

int lights_in(unsigned mask) {
    int count = 0;
    for (; mask != 0; mask &= mask - 1) ++count;
    return count;
}

float srgb_to_linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The fog's share at a distance d is clamp(d * x + y, 0, 1): nothing before its beginning, all
// from its end on, and nothing anywhere when it is off. A rung that draws less far brings both
// in by its reach.
glm::vec2 fog_line(const Environment& env, float reach) {
    if (!env.fog_enabled) return glm::vec2(0.0f);
    float per_unit = 1.0f / std::max((env.fog_end - env.fog_begin) * reach, 1e-3f);
    return {per_unit, -env.fog_begin * reach * per_unit};
}

}  // namespace

glm::vec3 linear_rgb(Color c) {
    return {srgb_to_linear(c.r), srgb_to_linear(c.g), srgb_to_linear(c.b)};
}

// ---------------------------------------------------------------------------------------------
// Start and loss

Renderer::~Renderer() {
    if (_ready) _release_all();
}

bool Renderer::init(gl::ProcLoader loader, bool gles) {
    _ready = false;
    if (!gl::load(loader)) {
        _error = "the GL context lacks an entry point this renderer needs";
        return false;
    }
    std::string header = shaders::header(gles);
    struct Build {
        ShaderProgram& program;
        const char* vertex;
        const char* fragment;
    };
    const std::string depth_tiled = "#define TILED\n" + shaders::tiled_corner() + shaders::DEPTH_VS;
    const Build builds[] = {Build{_sky, shaders::SKY_VS, shaders::SKY_FS},
                            Build{_label, shaders::LABEL_VS, shaders::LABEL_FS},
                            Build{_depth, shaders::DEPTH_VS, shaders::DEPTH_FS},
                            Build{_depth_tiled, depth_tiled.c_str(), shaders::DEPTH_FS}};
    // All begun before any is waited for, so the driver compiles them side by side while the
    // interface's and the final pass's programs (the start screen's first needs) are finished.
    for (const Build& b : builds) b.program.begin(header, b.vertex, b.fragment);
    if (!_ui.create(header, _error) || !_post.create(header, _error)) return false;
    for (const Build& b : builds) {
        if (!b.program.finish()) {
            _error = b.program.error();
            return false;
        }
    }
    // The world's variants are built as draws first need them; the plainest is built here, so a
    // context that cannot run the world's shaders is found at once.
    _worlds.set_header(header);
    if (!_worlds.get({})) {
        _error = _worlds.error();
        return false;
    }
    _world_now = nullptr;
    _boxes.create();
    gl::GenVertexArrays(1, &_empty_vao);
    // The label quad: two triangles over −0.5 … 0.5, drawn from both sides.
    const float quad[] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f,  0.5f, 0,
                          -0.5f, -0.5f, 0, 0.5f, 0.5f,  0, -0.5f, 0.5f, 0};
    gl::GenVertexArrays(1, &_label_vao);
    gl::GenBuffers(1, &_label_vbo);
    gl::BindVertexArray(_label_vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _label_vbo);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(ShaderProgram::POSITION);
    gl::VertexAttribPointer(ShaderProgram::POSITION, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl::BindVertexArray(0);
    gl::FrontFace(GL_CW);  // chunk meshes and boxes wind clockwise seen from outside
    gl::CullFace(GL_BACK);
    _cull_state = -1;
    _ready = true;
    return true;
}

void Renderer::_release_all() {
    _worlds.release();
    _world_now = nullptr;
    _depth.release();
    _depth_tiled.release();
    _sky.release();
    _label.release();
    _meshes.release();
    _textures.release();
    _ui_textures.release();
    _labels.release();
    _ui_labels.release();
    _boxes.release();
    _shadow_map.release();
    _post.release();
    _ui.release();
    if (_empty_vao) gl::DeleteVertexArrays(1, &_empty_vao);
    if (_label_vao) gl::DeleteVertexArrays(1, &_label_vao);
    if (_label_vbo) gl::DeleteBuffers(1, &_label_vbo);
    _empty_vao = _label_vao = _label_vbo = 0;
}

void Renderer::context_lost() {
    _worlds.forget();
    _world_now = nullptr;
    _depth.forget();
    _depth_tiled.forget();
    _sky.forget();
    _label.forget();
    _meshes.forget();
    _textures.forget();
    _ui_textures.forget();
    _labels.forget();
    _ui_labels.forget();
    _boxes.forget();
    _shadow_map.forget();
    _post.forget();
    _ui.forget();
    _empty_vao = _label_vao = _label_vbo = 0;
    _bound_material = nullptr;
    _ready = false;
}

void Renderer::start_gently() {
    _gentle_start = true;
    _holding_world = true;
    _labels.set_new_per_frame(1);
    _quality.start_cheap();
}

void Renderer::note_frame_time(double seconds) {
    if (_frame_judged) _quality.note_frame(seconds);
}

// ---------------------------------------------------------------------------------------------
// The frame

void Renderer::render(const Scene& scene, int width, int height) {
    if (!_ready || width <= 0 || height <= 0) return;
    gl::reset_draw_call_count();
    _passes.begin();
    _begin_frame(scene, width, height);
    _shadow_pass();
    _passes.mark(PassClock::SHADOW);

    _post.begin_scene(_stats.scene_width, _stats.scene_height, _quality.rung().glow_from_half);
    _set_frame_uniforms(scene);
    _warm_up();
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    _mesh_pass(_list.opaque_meshes, WorldPrograms::Draw::OPAQUE_MESH);
    _passes.mark(PassClock::OPAQUE);
    _box_pass(_opaque_runs, WorldPrograms::Draw::OPAQUE_BOXES);
    _passes.mark(PassClock::BOXES);
    _mesh_pass(_list.cut_meshes, WorldPrograms::Draw::CUT_MESH);
    _passes.mark(PassClock::CUT);
    // The sky fills only what is still at the far plane, after the opaque world.
    _sky_pass(scene);
    _passes.mark(PassClock::SKY);

    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    _mesh_pass(_list.blended_meshes, WorldPrograms::Draw::BLENDED_MESH);
    _box_pass(_blended_runs, WorldPrograms::Draw::BLENDED_BOXES);
    _label_pass(scene);
    _passes.mark(PassClock::BLENDED);

    _post.finish(scene.environment, width, height, _passes);
    _stats.draw_calls = gl::draw_call_count();
    _stats.programs_first_drawn = _first_draws;
    _frame_judged = !_holding_world && _first_draws == 0;
}

void Renderer::render_ui(const ui::DrawList& list) {
    if (!_ready || _width <= 0 || _height <= 0) return;
    _ui.draw(list, _width, _height, _frame);
    _passes.mark(PassClock::UI);
    _stats.draw_calls = gl::draw_call_count();
}

std::vector<PreparedLabel> Renderer::prepare_ui_text(const ui::DrawList& list, int width,
                                                     const TextRasterizer& rasterize) {
    std::vector<PreparedLabel> prepared;
    for (const Label3D& label : UiRenderer::labels_of(list, width))
        prepared.push_back(PreparedLabel::make(label, rasterize));
    return prepared;
}

void Renderer::_begin_frame(const Scene& scene, int width, int height) {
    ++_frame;
    // What neither the scene nor the interface drew last frame goes.
    _meshes.evict_unused(_frame - 1);
    _textures.evict_unused(_frame - 1);
    _ui_textures.evict_unused(_frame - 1);
    _labels.evict_unused(_frame - 1);
    _ui_labels.evict_unused(_frame - 1);
    _width = width;
    _height = height;
    _stats = RenderStats{};
    _first_draws = 0;
    _bound_material = nullptr;
    _scene = &scene;
    if (_gentle_start && scene.place != _place) _holding_world = true;
    _place = scene.place;
    // A gentle start's first frame is the sky and the interface: the world's programs, meshes,
    // boxes and labels are the second frame's work, and the world then shows whole at once.
    if (_gentle_start && _frame == 1)
        _list = DrawList();
    else
        _list.collect(scene);
    _gather_lights();
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    _view_proj = scene.camera.projection_matrix(aspect) * scene.camera.view_matrix();
    _view_planes = _frustum_planes(_view_proj);
    // Past the fog's end nothing shows: a rung that brings the fog in leaves out what lies there.
    const float reach = _quality.rung().view_reach;
    _view_end = scene.environment.fog_enabled && reach < 1.0f
                    ? scene.environment.fog_end * reach
                    : std::numeric_limits<float>::infinity();
    _eye = scene.camera.position;
    _build_box_instances();
    const QualityRung& rung = _quality.rung();
    _stats.quality_level = _quality.level();
    float scale = _quality.world_scale(width, height);
    _stats.scene_width = std::max(1, static_cast<int>(std::lround(width * scale)));
    _stats.scene_height = std::max(1, static_cast<int>(std::lround(height * scale)));
    SunLight sun = scene.sun;
    sun.shadow_splits = std::clamp(sun.shadow_splits, 1, rung.shadow_cascades);
    _shadows_on = sun.shadows && sun.energy > 0.0f && rung.shadow_size > 0 &&
                  _shadow_map.prepare(sun.shadow_splits, rung.shadow_size);
    if (_shadows_on) _cascades.fit(scene.camera, aspect, sun, rung.shadow_size);
    _stats.shadow_cascades = _shadows_on ? _cascades.count() : 0;
    _stats.shadow_size = _shadows_on ? rung.shadow_size : 0;
}

void Renderer::_build_box_instances() {
    _box_instances.clear();
    _opaque_runs.clear();
    _blended_runs.clear();
    // Opaque boxes are grouped by texture, shadow casters first in each group, so the shadow pass
    // and the colour pass each take one draw per group. Blended boxes keep their back-to-front
    // order and only merge neighbours that share a texture.
    std::stable_sort(_list.opaque_boxes.begin(), _list.opaque_boxes.end(),
                     [](const BoxDraw& a, const BoxDraw& b) {
                         if (a.material->texture != b.material->texture)
                             return a.material->texture.get() < b.material->texture.get();
                         return a.material->casts_shadow > b.material->casts_shadow;
                     });
    _add_box_runs(_list.opaque_boxes, _opaque_runs);
    _add_box_runs(_list.blended_boxes, _blended_runs);
    _boxes.upload(_box_instances);
}

void Renderer::_add_box_runs(const std::vector<BoxDraw>& boxes, std::vector<BoxRun>& runs) {
    for (const BoxDraw& box : boxes) {
        const Material& m = *box.material;
        glm::vec3 emission = linear_rgb(m.emission) * m.emission_energy;
        unsigned lights = _lights_reaching_box(box.transform);
        _box_instances.push_back({box.transform, glm::vec4(linear_rgb(m.albedo), m.albedo.a),
                                  glm::vec4(emission, m.unshaded ? 1.0f : 0.0f)});
        int index = static_cast<int>(_box_instances.size()) - 1;
        bool casts = m.casts_shadow && m.transparency != Material::Transparency::AlphaBlend;
        if (!runs.empty() && runs.back().texture && *runs.back().texture == m.texture &&
            runs.back().first + runs.back().count == index) {
            ++runs.back().count;
            runs.back().casts_shadow = runs.back().casts_shadow || casts;
            runs.back().lights |= lights;
            continue;
        }
        runs.push_back({index, 1, &m.texture, casts, lights});
    }
}

// ---------------------------------------------------------------------------------------------
// Uniforms and lights

void Renderer::_set_world_uniforms(ShaderProgram& world, const Scene& scene) {
    const Environment& env = scene.environment;
    const SunLight& sun = scene.sun;
    glm::vec3 to_sun = -glm::normalize(sun.direction);
    glm::vec3 sun_color = linear_rgb(sun.color) * sun.energy;
    float scale = _post.output_scale();

    world.use();
    world.set("u_view_proj", _view_proj);
    world.set("u_camera_pos", scene.camera.position);
    world.set("u_camera_forward", scene.camera.forward());
    world.set("u_to_sun", to_sun);
    world.set("u_sun_color", sun_color);
    world.set("u_ambient", linear_rgb(env.ambient_color) * env.ambient_energy);
    world.set("u_fog", fog_line(env, _quality.rung().view_reach));
    world.set("u_fog_color", linear_rgb(env.fog_color));
    world.set("u_sky_reflection", linear_rgb(env.sky_horizon));
    world.set("u_output_scale", scale);
    world.set("u_texture", 0);
    world.set("u_shadow_map", 1);

    int cascades = _shadows_on ? _cascades.count() : 0;
    world.set("u_shadow_count", cascades);
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, _shadow_map.texture());
    gl::ActiveTexture(GL_TEXTURE0);
    if (cascades > 0) {
        glm::mat4 to_atlas[ShadowCascades::MAX];
        glm::vec2 texels(0.0f);
        for (int i = 0; i < cascades; ++i) {
            // Clip space −1 … 1 to this cascade's square of the atlas, depth to 0 … 1.
            float w = 1.0f / static_cast<float>(cascades);
            glm::mat4 bias(1.0f);
            bias[0][0] = 0.5f * w;
            bias[1][1] = 0.5f;
            bias[2][2] = 0.5f;
            bias[3] = glm::vec4(0.5f * w + w * static_cast<float>(i), 0.5f, 0.5f, 1.0f);
            to_atlas[i] = bias * _cascades[i].view_proj;
            texels[i] = _cascades[i].texel_world;
        }
        world.set_array("u_shadow_matrix", to_atlas, cascades);
        world.set("u_shadow_split", cascades > 1 ? _cascades[0].end : 0.0f);
        world.set("u_shadow_texel", texels);
        float blend_zone =
            sun.shadow_blend_splits && cascades > 1 ? 0.15f * _cascades[0].end : 0.0f;
        world.set("u_shadow_params",
                  glm::vec4(sun.shadow_fade_start * sun.shadow_max_distance,
                            sun.shadow_max_distance, sun.shadow_opacity, blend_zone));
        world.set("u_shadow_bias", glm::vec2(sun.shadow_bias, sun.shadow_normal_bias));
        float texel_u = 1.0f / static_cast<float>(_shadow_map.size() * cascades);
        float texel_v = 1.0f / static_cast<float>(_shadow_map.size());
        world.set("u_shadow_filter", glm::vec2(texel_u, texel_v) * (0.6f * sun.shadow_blur));
    }
}

void Renderer::_gather_lights() {
    int lights = static_cast<int>(_list.lights.size());
    for (int i = 0; i < lights; ++i) {
        const LightDraw& l = _list.lights[i];
        _light_pos[i] = glm::vec4(l.position, std::max(l.light.range, 1e-3f));
        _light_color[i] = glm::vec4(linear_rgb(l.light.color) * l.light.energy, 0.0f);
    }
}

void Renderer::_set_lights(ShaderProgram& world, unsigned mask) {
    glm::vec4 pos[DrawList::MAX_LIGHTS], color[DrawList::MAX_LIGHTS];
    int count = 0;
    for (int i = 0; i < static_cast<int>(_list.lights.size()); ++i) {
        if (!(mask & (1u << i))) continue;
        pos[count] = _light_pos[i];
        color[count++] = _light_color[i];
    }
    world.set("u_light_count", count);
    if (count > 0) {
        world.set_array("u_light_pos", pos, count);
        world.set_array("u_light_color", color, count);
    }
}

bool Renderer::_use_world(WorldPrograms::Draw kind, bool tiled, bool shiny, unsigned mask,
                          float light_floor) {
    const WorldPrograms::Features features{kind == WorldPrograms::Draw::CUT_MESH, _shadows_on,
                                           WorldPrograms::Features::room_for(lights_in(mask)),
                                           tiled, shiny};
    WorldPrograms::Variant* world = _worlds.get(features);
    if (!world) {
        _error = _worlds.error();
        return false;
    }
    _bind_world(*world, kind, mask, light_floor);
    return true;
}

void Renderer::_bind_world(WorldPrograms::Variant& world, WorldPrograms::Draw kind, unsigned mask,
                           float light_floor) {
    if (&world != _world_now) {
        world.program.use();
        _world_now = &world;
        _bound_material = nullptr;  // its material uniforms are its own
    }
    if (world.frame != _frame) {
        _set_world_uniforms(world.program, *_scene);
        world.frame = _frame;
        world.lights = ALL_LIGHTS;  // none set yet this frame
        world.light_floor = -1.0f;
    }
    if (world.light_floor != light_floor) {
        world.program.set("u_light_floor", light_floor);
        world.light_floor = light_floor;
    }
    if (world.features.lights > 0 && world.lights != mask) {
        _set_lights(world.program, mask);
        world.lights = mask;
    }
    if (!world.has_drawn(kind)) {
        world.drawn |= WorldPrograms::Variant::bit(kind);
        ++_first_draws;
    }
}

unsigned Renderer::_lights_reaching_box(const glm::mat4& transform) const {
    // The unit box's corners are ±0.5; the bounds of the moved box reach as far along each axis
    // as the half columns of its transform add up to.
    glm::vec3 centre(transform[3]);
    glm::vec3 extent =
        0.5f * (glm::abs(glm::vec3(transform[0])) + glm::abs(glm::vec3(transform[1])) +
                glm::abs(glm::vec3(transform[2])));
    return _lights_reaching(centre - extent, centre + extent);
}

unsigned Renderer::_lights_reaching(glm::vec3 lo, glm::vec3 hi) const {
    unsigned mask = 0;
    for (int i = 0; i < static_cast<int>(_list.lights.size()); ++i) {
        glm::vec3 centre(_light_pos[i]);
        glm::vec3 nearest = glm::clamp(centre, lo, hi);
        glm::vec3 d = nearest - centre;
        if (glm::dot(d, d) < _light_pos[i].w * _light_pos[i].w) mask |= 1u << i;
    }
    return mask;
}

void Renderer::_set_frame_uniforms(const Scene& scene) {
    const Environment& env = scene.environment;
    _label.use();
    _label.set("u_view_proj", _view_proj);
    _label.set("u_camera_pos", scene.camera.position);
    _label.set("u_fog", fog_line(env, _quality.rung().view_reach));
    _label.set("u_fog_color", linear_rgb(env.fog_color));
    _label.set("u_output_scale", _post.output_scale());
    _label.set("u_texture", 0);
}

// ---------------------------------------------------------------------------------------------
// Reading back

Image Renderer::read_pixels() const {
    Image out(_width, _height);
    if (!_ready || out.empty()) return out;
    std::vector<std::uint8_t> rows(out.byte_size());
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL rows run from the bottom; the window may have no alpha channel.
    std::size_t stride = static_cast<std::size_t>(_width) * 4;
    for (int y = 0; y < _height; ++y) {
        const std::uint8_t* src = rows.data() + (_height - 1 - y) * stride;
        std::uint8_t* dst = out.data() + y * stride;
        for (std::size_t i = 0; i < stride; i += 4) {
            dst[i] = src[i];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i + 2];
            dst[i + 3] = 255;
        }
    }
    return out;
}
