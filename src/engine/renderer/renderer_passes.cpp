#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/label_fit.h"
#include "engine/renderer/renderer.h"

namespace {

// How far a box reaches from its centre along a plane's normal.
bool aabb_outside(const glm::vec4& plane, glm::vec3 lo, glm::vec3 hi) {
    glm::vec3 far_corner(plane.x > 0 ? hi.x : lo.x, plane.y > 0 ? hi.y : lo.y,
                         plane.z > 0 ? hi.z : lo.z);
    return glm::dot(glm::vec3(plane), far_corner) + plane.w < 0.0f;
}

// The world-space bounds of a box of local bounds moved by `m`.
void transform_bounds(const glm::mat4& m, glm::vec3& lo, glm::vec3& hi) {
    glm::vec3 centre = glm::vec3(m * glm::vec4((lo + hi) * 0.5f, 1.0f));
    glm::vec3 half = (hi - lo) * 0.5f;
    glm::vec3 extent(0.0f);
    for (int c = 0; c < 3; ++c) extent += glm::abs(glm::vec3(m[c])) * half[c];
    lo = centre - extent;
    hi = centre + extent;
}

constexpr int NEAR_PLANE = 4;

}  // namespace

Renderer::Planes Renderer::_frustum_planes(const glm::mat4& m) {
    glm::vec4 row[4];
    for (int r = 0; r < 4; ++r) row[r] = glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
    return {row[3] + row[0], row[3] - row[0], row[3] + row[1],
            row[3] - row[1], row[3] + row[2], row[3] - row[2]};
}

// Tiled meshes count their corners from their origin; the move joins their transform.
glm::mat4 Renderer::_mesh_transform(const MeshDraw& draw, const GpuMeshCache::Entry& e) {
    if (!e.tiled) return draw.transform;
    return glm::translate(draw.transform, e.origin);
}

const GpuMeshCache::Entry* Renderer::_visible(const MeshDraw& draw,
                                              const std::shared_ptr<const MeshData>& mesh,
                                              const Planes& planes, bool skip_near, glm::vec3& lo,
                                              glm::vec3& hi) {
    const GpuMeshCache::Entry& e = _meshes.get(mesh, _frame);
    lo = e.bounds_min;
    hi = e.bounds_max;
    transform_bounds(_mesh_transform(draw, e), lo, hi);
    for (int i = 0; i < 6; ++i) {
        if (skip_near && i == NEAR_PLANE) continue;
        if (aabb_outside(planes[i], lo, hi)) return nullptr;
    }
    return &e;
}

const GpuMeshCache::Entry* Renderer::_seen(const MeshDraw& draw, glm::vec3& lo, glm::vec3& hi,
                                           bool& coarse) {
    const GpuMeshCache::Entry* e = _visible(draw, draw.mesh, _view_planes, false, lo, hi);
    auto away = [&] { return glm::distance(glm::clamp(_eye, lo, hi), _eye); };
    coarse = e && draw.has_coarse && away() > _quality.rung().exact_reach;
    if (coarse)
        e = draw.coarse_mesh ? _visible(draw, draw.coarse_mesh, _view_planes, false, lo, hi)
                             : nullptr;
    return e && away() <= _view_end ? e : nullptr;
}

void Renderer::_set_cull(bool cull_back) {
    int state = cull_back ? 1 : 0;
    if (state == _cull_state) return;
    _cull_state = state;
    if (cull_back)
        gl::Enable(GL_CULL_FACE);
    else
        gl::Disable(GL_CULL_FACE);
}

std::uint64_t Renderer::_static_caster_key() const {
    // Order-free, since the meshes are sorted by distance each frame: a replaced chunk mesh is a
    // new object and changes the key.
    std::uint64_t key = 0;
    for (const MeshDraw& draw : _list.opaque_meshes) {
        if (!draw.world || !draw.material->casts_shadow) continue;
        std::uint64_t x = reinterpret_cast<std::uintptr_t>(draw.mesh.get()) + 0x9e3779b97f4a7c15ull;
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
        key += x ^ (x >> 31);
    }
    return key;
}

void Renderer::_draw_casters(const glm::mat4& view_proj, bool world, bool moving) {
    // Tiled quads read their corners their own way: each kind of mesh binds its program.
    ShaderProgram* bound = nullptr;
    auto use_depth = [&](ShaderProgram& program) {
        if (bound == &program) return;
        bound = &program;
        program.use();
        program.set("u_view_proj", view_proj);
    };
    Planes planes = _frustum_planes(view_proj);
    for (const MeshDraw& draw : _list.opaque_meshes) {
        if (!draw.material->casts_shadow || (draw.world ? !world : !moving)) continue;
        glm::vec3 lo, hi;
        const GpuMeshCache::Entry* e = _visible(draw, draw.mesh, planes, true, lo, hi);
        if (!e) continue;
        use_depth(e->tiled ? _depth_tiled : _depth);
        const glm::mat4 transform = _mesh_transform(draw, *e);
        for (int c = 0; c < 4; ++c) {
            glm::vec4 col = transform[c];
            gl::VertexAttrib4f(ShaderProgram::MODEL0 + c, col.x, col.y, col.z, col.w);
        }
        gl::BindVertexArray(e->vao);
        gl::draw_elements(GL_TRIANGLES, e->index_count, GL_UNSIGNED_INT, 0);
    }
    if (!moving) return;
    use_depth(_depth);
    for (const BoxRun& run : _opaque_runs) {
        // Casters come first in each run.
        int casting = 0;
        while (casting < run.count &&
               _list.opaque_boxes[run.first + casting].material->casts_shadow)
            ++casting;
        _boxes.draw(run.first, casting);
    }
}

void Renderer::_shadow_pass() {
    if (!_shadows_on) return;
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Disable(GL_BLEND);
    // Both sides cast: chunk meshes leave out faces between blocks, so a caster may be open.
    _set_cull(false);
    int wide = _cascades.count() - 1;
    const glm::mat4& wide_vp = _cascades[wide].view_proj;
    std::uint64_t world_key = _static_caster_key();
    if (!_shadow_map.static_matches(wide_vp, world_key)) {
        _shadow_map.begin_static(wide_vp, world_key);
        _draw_casters(wide_vp, true, false);
        ++_stats.shadow_static_redraws;
    }
    _shadow_map.begin();
    _shadow_map.copy_static(wide);
    for (int i = 0; i < _cascades.count(); ++i) {
        _shadow_map.bind_cascade(i);
        _draw_casters(_cascades[i].view_proj, i != wide, true);
    }
    gl::BindVertexArray(0);
}

void Renderer::_sky_pass(const Scene& scene) {
    const Environment& env = scene.environment;
    gl::DepthMask(GL_FALSE);
    _set_cull(false);
    _sky.use();
    _sky.set("u_inv_view_proj", glm::inverse(_view_proj));
    _sky.set("u_camera_pos", scene.camera.position);
    _sky.set("u_top", linear_rgb(env.sky_top));
    _sky.set("u_horizon", linear_rgb(env.sky_horizon));
    _sky.set("u_ground_bottom", linear_rgb(env.ground_bottom));
    _sky.set("u_ground_horizon", linear_rgb(env.ground_horizon));
    _sky.set("u_to_sun", -glm::normalize(scene.sun.direction));
    _sky.set("u_sun_color", linear_rgb(scene.sun.color) * scene.sun.energy);
    _sky.set("u_sun_glow_cos", std::cos(glm::radians(env.sun_disc_max_degrees)));
    _sky.set("u_output_scale", _post.output_scale());
    gl::BindVertexArray(_empty_vao);
    gl::draw_arrays(GL_TRIANGLES, 0, 3);
    gl::BindVertexArray(0);
}

void Renderer::_use_material(const Material& m, const glm::mat4& model) {
    for (int c = 0; c < 4; ++c) {
        glm::vec4 col = model[c];
        gl::VertexAttrib4f(ShaderProgram::MODEL0 + c, col.x, col.y, col.z, col.w);
    }
    if (_bound_material == &m) return;
    _bound_material = &m;
    _set_cull(m.cull_back);
    glm::vec3 albedo = linear_rgb(m.albedo);
    gl::VertexAttrib4f(ShaderProgram::ALBEDO, albedo.r, albedo.g, albedo.b, m.albedo.a);
    glm::vec3 emission = linear_rgb(m.emission) * m.emission_energy;
    gl::VertexAttrib4f(ShaderProgram::EMISSION, emission.r, emission.g, emission.b,
                       m.unshaded ? 1.0f : 0.0f);
    bool cut = m.transparency == Material::Transparency::AlphaCut;
    ShaderProgram& world = _world_now->program;
    if (_world_now->features.cut) world.set("u_alpha_cut", cut ? m.alpha_cut : 0.0f);
    world.set("u_roughness", m.roughness);
    world.set("u_metallic", m.metallic);
    gl::BindTexture(GL_TEXTURE_2D, _textures.get(m.texture, _frame));
}

void Renderer::_mesh_pass(const std::vector<MeshDraw>& meshes, WorldPrograms::Draw kind) {
    _world_now = nullptr;  // other passes bind their own programs between these
    for (const MeshDraw& draw : meshes) {
        glm::vec3 lo, hi;
        bool coarse = false;
        const GpuMeshCache::Entry* e = _seen(draw, lo, hi, coarse);
        if (!e) {
            ++_stats.meshes_culled;
            continue;
        }
        unsigned lights = _lights_reaching(lo, hi);
        const bool shiny = WorldPrograms::Features::shiny_at(draw.material->roughness);
        if (!_use_world(kind, e->tiled, shiny, lights, draw.material->light_floor)) continue;
        ++_stats.meshes_drawn;
        if (coarse) ++_stats.coarse_meshes;
        const glm::mat4 transform = _mesh_transform(draw, *e);
        _use_material(*draw.material, transform);
        gl::BindVertexArray(e->vao);
        _draw_seen(*e, transform, draw.material->cull_back);
    }
    gl::BindVertexArray(0);
}

void Renderer::_draw_seen(const GpuMeshCache::Entry& e, const glm::mat4& transform,
                          bool cull_back) {
    if (!e.by_facing || !cull_back) {
        _stats.quads_sent += e.index_count / 6;
        gl::draw_elements(GL_TRIANGLES, e.index_count, GL_UNSIGNED_INT, 0);
        return;
    }
    constexpr int AXIS[MeshData::FACINGS] = {1, 1, 2, 2, 0, 0};
    const glm::vec3 eye = glm::vec3(glm::inverse(transform) * glm::vec4(_eye, 1.0f));
    // One draw from the first facing seen to the last, in the order they lie: those unseen in
    // between are left to the back-face cull, so a column is still one draw.
    GLsizei first = 0, end = 0;
    for (int f : MeshData::FACING_ORDER) {
        const GpuMeshCache::Facing& run = e.facings[f];
        if (run.index_count == 0) continue;
        const float at = eye[AXIS[f]];
        if (f % 2 == 0 ? at <= run.lo : at >= run.hi) continue;
        if (end == 0) first = run.first_index;
        end = run.first_index + run.index_count;
    }
    _stats.quads_skipped += (e.index_count - (end - first)) / 6;
    _stats.quads_sent += (end - first) / 6;
    if (end > first)
        gl::draw_elements(GL_TRIANGLES, end - first, GL_UNSIGNED_INT,
                          first * sizeof(std::uint32_t));
}

void Renderer::_box_pass(const std::vector<BoxRun>& runs, WorldPrograms::Draw kind) {
    _world_now = nullptr;
    _set_cull(true);
    for (const BoxRun& run : runs) {
        if (!_use_world(kind, false, WorldPrograms::Features::shiny_at(BOX_ROUGHNESS), run.lights,
                        BOX_LIGHT_FLOOR))
            continue;
        _use_box_surface(run);
        _boxes.draw(run.first, run.count);
    }
}

void Renderer::_use_box_surface(const BoxRun& run) {
    _bound_material = nullptr;
    ShaderProgram& world = _world_now->program;
    world.set("u_roughness", BOX_ROUGHNESS);
    world.set("u_metallic", 0.0f);
    gl::BindTexture(GL_TEXTURE_2D, _textures.get(*run.texture, _frame));
}

void Renderer::_label_pass(const Scene& scene) {
    if (_list.labels.empty()) return;
    if (_gentle_start) {
        // The list runs back to front: the nearest labels are asked for, and so built, first.
        for (auto it = _list.labels.rbegin(); it != _list.labels.rend(); ++it)
            _labels.get(*it->label, _frame);
    }
    _set_cull(false);
    _label.use();
    _set_label_holes(scene);
    gl::BindVertexArray(_label_vao);
    const float aspect = static_cast<float>(_width) / static_cast<float>(_height);
    for (const LabelDraw& draw : _list.labels) {
        const LabelCache::Entry& e = _labels.get(*draw.label, _frame);
        if (e.texture == 0) continue;
        glm::vec2 size(static_cast<float>(e.image.width()), static_cast<float>(e.image.height()));
        LabelFit fit = LabelFit::fit(draw.transform, size * draw.label->pixel_size,
                                     draw.label->billboard, scene.camera, aspect);
        if (fit.alpha <= 0.0f) continue;
        _label.set("u_model", fit.model);
        _label.set("u_alpha", fit.alpha);
        gl::BindTexture(GL_TEXTURE_2D, e.texture);
        gl::draw_arrays(GL_TRIANGLES, 0, 6);
    }
    gl::BindVertexArray(0);
}

void Renderer::_set_label_holes(const Scene& scene) {
    glm::vec4 holes[MAX_LABEL_HOLES], radii[MAX_LABEL_HOLES];
    int count = 0;
    for (const ScreenArea& area : scene.label_holes) {
        if (count == MAX_LABEL_HOLES || scene.interface_size.x <= 0.0f) break;
        glm::vec2 half = area.size * 0.5f;
        holes[count] = glm::vec4(area.pos + half, half);
        radii[count] = glm::vec4(std::min(area.radius, std::min(half.x, half.y)));
        ++count;
    }
    _label.set("u_hole_count", count);
    if (count == 0) return;
    glm::vec2 target(static_cast<float>(_stats.scene_width),
                     static_cast<float>(_stats.scene_height));
    _label.set("u_hole_scale", glm::vec3(scene.interface_size / target, target.y));
    _label.set_array("u_holes", holes, count);
    _label.set_array("u_hole_radii", radii, count);
}
