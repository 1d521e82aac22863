#include "engine/renderer/renderer.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <iterator>

// A software driver finishes a world program variant at its first draw of each kind, which takes
// it tens of milliseconds (over a hundred on a busy device). Made when play first needs them, a
// burst of them stops the frame that shows the world, a lit cave or a new realm. So while a gentle
// start (or a new place) holds the world back behind the sky and the interface, the variants that
// the draws in view ask for are each drawn once, into one pixel of the scene that the frame clears
// again; the world shows in the first frame that has none of those left to make, so it carries
// only its own drawing. The others its kinds of draw can ask for at this rung (every light count,
// for the torches of the night and the nether's lava) follow one a frame with the world showing.

namespace {

using Draw = WorldPrograms::Draw;

// A held frame makes programs ready for about this long, at least one each, so the sky and the
// interface keep moving while the world waits.
constexpr double HOLD_SLICE_SECONDS = 0.010;

constexpr Draw DRAWS[] = {Draw::OPAQUE_MESH, Draw::CUT_MESH, Draw::BLENDED_MESH, Draw::OPAQUE_BOXES,
                          Draw::BLENDED_BOXES};

bool blended(Draw kind) {
    return kind == Draw::BLENDED_MESH || kind == Draw::BLENDED_BOXES;
}

bool boxes(Draw kind) {
    return kind == Draw::OPAQUE_BOXES || kind == Draw::BLENDED_BOXES;
}

// Bit i: the variant with room for LIGHT_ROOMS[i] lights.
unsigned room_bit(int lights) {
    unsigned step = 0;
    for (int room = WorldPrograms::Features::room_for(lights); room > 0; room /= 2) ++step;
    return 1u << step;
}

double seconds_now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

Renderer::Example Renderer::_example(Draw kind, bool tiled, bool shiny) {
    if (boxes(kind)) {
        const std::vector<BoxRun>& runs = kind == Draw::OPAQUE_BOXES ? _opaque_runs : _blended_runs;
        const bool box_surface =
            !tiled && shiny == WorldPrograms::Features::shiny_at(BOX_ROUGHNESS);
        return {nullptr, box_surface && !runs.empty() ? &runs.front() : nullptr};
    }
    const std::vector<MeshDraw>& list = kind == Draw::CUT_MESH       ? _list.cut_meshes
                                        : kind == Draw::BLENDED_MESH ? _list.blended_meshes
                                                                     : _list.opaque_meshes;
    for (const MeshDraw& draw : list) {
        const GpuMeshCache::Entry& e = _meshes.get(draw.mesh, _frame);
        if (e.tiled == tiled && e.index_count >= 3 &&
            WorldPrograms::Features::shiny_at(draw.material->roughness) == shiny)
            return {&draw, nullptr};
    }
    return {};
}

unsigned Renderer::_rooms_in_view(Draw kind, bool tiled, bool shiny) {
    unsigned rooms = 0;
    if (boxes(kind)) {
        if (tiled || shiny != WorldPrograms::Features::shiny_at(BOX_ROUGHNESS)) return 0;
        for (const BoxRun& run : kind == Draw::OPAQUE_BOXES ? _opaque_runs : _blended_runs)
            rooms |= room_bit(std::popcount(run.lights));
        return rooms;
    }
    // As the mesh passes choose: the meshes in the view, each with the lights that reach it.
    for (const MeshDraw& draw : kind == Draw::CUT_MESH       ? _list.cut_meshes
                                : kind == Draw::BLENDED_MESH ? _list.blended_meshes
                                                             : _list.opaque_meshes) {
        glm::vec3 lo, hi;
        bool coarse = false;
        const GpuMeshCache::Entry* e = _seen(draw, lo, hi, coarse);
        if (!e || e->tiled != tiled || e->index_count < 3 ||
            WorldPrograms::Features::shiny_at(draw.material->roughness) != shiny)
            continue;
        rooms |= room_bit(std::popcount(_lights_reaching(lo, hi)));
    }
    return rooms;
}

void Renderer::_set_draw_state(Draw kind) {
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    if (blended(kind)) {
        gl::Enable(GL_BLEND);
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
    } else {
        gl::Disable(GL_BLEND);
        gl::DepthMask(GL_TRUE);
    }
}

bool Renderer::_warm(Draw kind, const WorldPrograms::Features& features, Example example) {
    WorldPrograms::Variant* world = _worlds.get(features);
    if (!world || world->has_drawn(kind)) return false;
    _set_draw_state(kind);
    _bind_world(*world, kind, ALL_LIGHTS, boxes(kind) ? BOX_LIGHT_FLOOR : 0.0f);
    if (example.mesh) {
        const GpuMeshCache::Entry& e = _meshes.get(example.mesh->mesh, _frame);
        _use_material(*example.mesh->material, _mesh_transform(*example.mesh, e));
        gl::BindVertexArray(e.vao);
        gl::draw_elements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, 0);
        gl::BindVertexArray(0);
    } else {
        _set_cull(true);
        _use_box_surface(*example.boxes);
        _boxes.draw(example.boxes->first, 1);
    }
    return true;
}

void Renderer::_warm_up() {
    // The first frame is the sky and the interface alone, drawn at once.
    if (!(_holding_world || _warming_spares) || _frame == 1) return;
    const double until = seconds_now() + HOLD_SLICE_SECONDS;
    bool view_pending = false, spares_pending = false;
    int made = 0;
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(0, 0, 1, 1);
    // Those the view asks for first (what it asks for anew once the world shows is made by the
    // draw that needs it, as in play), then the rest: in a frame that stays held for as long as
    // the slice lasts, else one.
    for (bool in_view : {true, false}) {
        if (in_view && !_holding_world) continue;
        const bool sliced = in_view || _holding_world;
        for (Draw kind : DRAWS)
            for (bool tiled : {true, false})
                for (bool shiny : {false, true}) {
                    const Example example = _example(kind, tiled, shiny);
                    if (!example.found()) continue;
                    const unsigned seen = _rooms_in_view(kind, tiled, shiny);
                    for (std::size_t step = 0; step < std::size(WorldPrograms::LIGHT_ROOMS);
                         ++step) {
                        if (((seen >> step) & 1u) != (in_view ? 1u : 0u)) continue;
                        const WorldPrograms::Features features{kind == Draw::CUT_MESH, _shadows_on,
                                                               WorldPrograms::LIGHT_ROOMS[step],
                                                               tiled, shiny};
                        const WorldPrograms::Variant* v = _worlds.find(features);
                        if (v && v->has_drawn(kind)) continue;
                        if (made > 0 && (!sliced || seconds_now() >= until)) {
                            (in_view ? view_pending : spares_pending) = true;
                            continue;
                        }
                        made += _warm(kind, features, example) ? 1 : 0;
                    }
                }
        if (in_view) _holding_world = made > 0 || view_pending;
    }
    // The one pixel drawn into goes back to the far plane, so the sky and the world cover it.
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    _world_now = nullptr;
    _bound_material = nullptr;
    _warming_spares = view_pending || spares_pending;
    if (!_holding_world) return;
    _list.opaque_meshes.clear();
    _list.cut_meshes.clear();
    _list.blended_meshes.clear();
    _list.labels.clear();
    _opaque_runs.clear();
    _blended_runs.clear();
}

void Renderer::prepare_first_frame(int width, int height) {
    if (!_ready || width <= 0 || height <= 0) return;
    // The targets at the size the first frame draws the scene at, so it makes none.
    const float scale = _quality.world_scale(width, height);
    const int scene_width = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int scene_height = std::max(1, static_cast<int>(std::lround(height * scale)));
    _post.begin_scene(scene_width, scene_height, _quality.rung().glow_from_half);
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(0, 0, 1, 1);
    const Scene sky;
    _view_proj =
        sky.camera.projection_matrix(static_cast<float>(width) / height) * sky.camera.view_matrix();
    _sky_pass(sky);
    _post.finish(sky.environment, width, height, _passes);
    gl::Disable(GL_SCISSOR_TEST);
    // The interface's two programs: a box and a flat triangle, clipped to one pixel.
    const ui::Rect pixel(0.0f, 0.0f, 1.0f, 1.0f);
    ui::BoxCmd box;
    box.rect = pixel;
    box.fill = Color(1, 1, 1, 1);
    box.border_width = glm::vec4(1.0f);
    ui::TrianglesCmd triangle;
    triangle.points = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    triangle.color = Color(1, 1, 1, 1);
    ui::DrawList list;
    list.size = glm::vec2(static_cast<float>(width), static_cast<float>(height));
    list.commands.push_back({box, pixel});
    list.commands.push_back({triangle, pixel});
    _ui.draw(list, width, height, _frame);
}
