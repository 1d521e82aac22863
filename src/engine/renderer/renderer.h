#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/draw_list.h"
#include "engine/image.h"
#include "engine/quality_ladder.h"
#include "engine/renderer/box_batch.h"
#include "engine/renderer/gl_api.h"
#include "engine/renderer/gpu_mesh_cache.h"
#include "engine/renderer/gpu_texture_cache.h"
#include "engine/renderer/label_cache.h"
#include "engine/renderer/pass_clock.h"
#include "engine/renderer/post_process.h"
#include "engine/renderer/shader_program.h"
#include "engine/renderer/shadow_map.h"
#include "engine/renderer/ui_renderer.h"
#include "engine/renderer/world_programs.h"
#include "engine/scene.h"
#include "engine/shadow_cascades.h"

// A painted (sRGB) colour in linear light, which is what the shaders add and multiply.
glm::vec3 linear_rgb(Color c);

struct RenderStats {
    int draw_calls = 0;
    int meshes_drawn = 0;   // chunk and node meshes in the view
    int meshes_culled = 0;  // outside the view
    int quads_skipped = 0;  // chunk faces turned away from the eye, never sent
    int quads_sent = 0;     // of the meshes drawn in the view, two triangles each
    int coarse_meshes = 0;  // chunk meshes drawn from their coarse stand-ins
    int shadow_cascades = 0;
    int shadow_static_redraws = 0;  // times the wide cascade's static picture was drawn afresh
    int shadow_size = 0;            // texels per cascade side, 0 without shadows
    int quality_level = 0;          // the quality ladder's rung, 0 the richest
    int scene_width = 0, scene_height = 0;  // the world's picture before it fills the window
    int programs_first_drawn = 0;           // draws that were a world program's first of their kind
};

// Draws a Scene with OpenGL ES 3.0 (or desktop GL 3.3 core with the same shaders): the sun's
// shadow maps, the sky, opaque chunk meshes and boxes, plant cut-outs, blended water, glass and
// boxes back to front, labels, then glow and tone mapping. The only code that calls GL.
class Renderer {
  public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Loads GL from the current context and builds every program. `gles` picks the shader
    // dialect. False with a message in `error()` if the context cannot run the renderer.
    bool init(gl::ProcLoader loader, bool gles);
    void set_text_rasterizer(TextRasterizer rasterize) {
        _labels.set_rasterizer(rasterize);
        _ui_labels.set_rasterizer(std::move(rasterize));
    }
    // The world's labels are rasterised on a thread of their own with `rasterize`, which must
    // be safe to call there (a text engine of its own): each shows from the frame after its
    // picture is made, and no frame waits for one.
    void rasterise_world_labels_beside(TextRasterizer rasterize) {
        _labels.rasterise_beside(std::move(rasterize));
    }
    // Draws one frame into the default framebuffer of `width` × `height` pixels.
    void render(const Scene& scene, int width, int height);
    // Draws the interface over the frame that `render` just drew.
    void render_ui(const ui::DrawList& list);
    // The pictures of the interface text in `list`, drawn `width` pixels across, made ahead of
    // its first draw. Touches neither GL nor a renderer, so it may run on another thread while
    // the window and the renderer start; adopt_ui_text() then takes them.
    static std::vector<PreparedLabel> prepare_ui_text(const ui::DrawList& list, int width,
                                                      const TextRasterizer& rasterize);
    void adopt_ui_text(std::vector<PreparedLabel> labels) {
        _ui_labels.adopt(std::move(labels), _frame + 1);
    }
    // The picture last drawn, rows from the top.
    Image read_pixels() const;
    // The context is gone: forget every GL object. `init` on the new context uploads everything
    // again from the CPU copies (meshes, textures, label pictures).
    void context_lost();

    // How long the last frame took on the wall clock, for fitting the picture to the device. A
    // frame that held the world back or drew with a program for the first time is not judged:
    // its time is the driver's one-off work, not what the rung costs.
    void note_frame_time(double seconds);
    // Holds the picture at one rung of the quality ladder (−1 lets it fit again).
    void pin_quality(int rung) { _quality.pin(rung); }
    // Device pixels per window pixel, for the cap on the world's drawing size.
    void set_pixel_density(float density) { _quality.set_pixel_density(density); }
    // For play, which fits the picture to the device: the first frame is the sky and the
    // interface alone, so it shows at once; the world waits behind them for as many frames as
    // the driver takes to make ready the programs its view asks for (a slice a frame), then
    // shows whole, its labels one a frame, nearest first, while the other programs its kinds of
    // draw can want at this rung, whatever lights reach them, are made one a frame. The
    // ladder starts at its cheapest rung that draws the whole view and
    // climbs as the frames allow. A scene that becomes another place is held back the same way
    // while its programs are made (with the driver's shader cache warm, not even for a frame).
    // Scripted pictures keep everything in their first frame.
    void start_gently();
    // Makes the targets of a first frame of `width` × `height` and draws each of its passes
    // (the sky, the glow, the finish, the stretch, the interface's boxes and pictures) once, one
    // pixel large, so that a software driver's work for a program's first draw is done here,
    // beside the rest of the start, and not in the frame. Call once the rung is chosen.
    void prepare_first_frame(int width, int height);
    // Whether the world is still waiting for its programs (a gentle start's first frames, a new
    // place's).
    bool holding_world() const { return _holding_world; }
    const QualityLadder& quality() const { return _quality; }

    // Where the frame's time goes (BLOCKWORLD_PASSES); the caller marks the present itself.
    PassClock& pass_clock() { return _passes; }

    const RenderStats& stats() const { return _stats; }
    const std::string& error() const { return _error; }
    bool hdr_float_target() const { return _post.float_target(); }

  private:
    struct BoxRun {
        int first = 0, count = 0;
        const TextureRef* texture = nullptr;
        bool casts_shadow = false;
        unsigned lights = 0;  // the point lights that reach one of its boxes
    };
    using Planes = std::array<glm::vec4, 6>;

    // renderer.cpp: frame set-up.
    void _begin_frame(const Scene& scene, int width, int height);
    void _build_box_instances();
    void _add_box_runs(const std::vector<BoxDraw>& boxes, std::vector<BoxRun>& runs);
    void _set_frame_uniforms(const Scene& scene);
    void _set_world_uniforms(ShaderProgram& world, const Scene& scene);
    // Binds the world program for a draw of this kind, tiled or not, shiny or not, that the
    // lights in `mask` reach (its frame's uniforms set the first time this frame) and gives it
    // those lights and the least light its surfaces get; false if that program does not build.
    bool _use_world(WorldPrograms::Draw kind, bool tiled, bool shiny, unsigned mask,
                    float light_floor = 0.0f);
    void _bind_world(WorldPrograms::Variant& world, WorldPrograms::Draw kind, unsigned mask,
                     float light_floor);
    // The point lights in linear light; a mesh's fragments only loop over the lights whose
    // reach touches its bounds (bit i: light i).
    static constexpr unsigned ALL_LIGHTS = ~0u;
    void _gather_lights();
    void _set_lights(ShaderProgram& world, unsigned mask);
    unsigned _lights_reaching(glm::vec3 lo, glm::vec3 hi) const;
    unsigned _lights_reaching_box(const glm::mat4& transform) const;
    void _release_all();

    // renderer_passes.cpp: the passes.
    void _shadow_pass();
    std::uint64_t _static_caster_key() const;
    // Draws the shadow casters seen by `view_proj`: the world's chunk meshes and/or what moves.
    void _draw_casters(const glm::mat4& view_proj, bool world, bool moving);
    void _sky_pass(const Scene& scene);
    // Draws `meshes` with the world program: with the alpha cut-out for cut-out materials
    // (the CUT_MESH kind), else without a discard, whose fragments the rasteriser can leave out
    // early behind what is drawn.
    void _mesh_pass(const std::vector<MeshDraw>& meshes, WorldPrograms::Draw kind);
    void _box_pass(const std::vector<BoxRun>& runs, WorldPrograms::Draw kind);
    // Boxes take their colours from their instances; the surface is the same for all. They are
    // the creatures and the props a child plays with, so they never sink into the night's dark:
    // their light has a floor.
    static constexpr float BOX_ROUGHNESS = 0.76f;
    static constexpr float BOX_LIGHT_FLOOR = 0.5f;
    void _use_box_surface(const BoxRun& run);
    // At most this many of the interface's buttons are kept clear of world labels (as the label
    // program's array holds); the play screen shows about twenty.
    static constexpr int MAX_LABEL_HOLES = 32;
    void _label_pass(const Scene& scene);
    void _set_label_holes(const Scene& scene);
    void _use_material(const Material& material, const glm::mat4& model);
    // Draws a mesh's triangles; of one laid out by facing and drawn one-sided, only the run of
    // facings the eye sees, as a face is only seen from in front of its plane.
    void _draw_seen(const GpuMeshCache::Entry& e, const glm::mat4& transform, bool cull_back);
    void _set_cull(bool cull_back);
    static glm::mat4 _mesh_transform(const MeshDraw& draw, const GpuMeshCache::Entry& e);
    // The entry of `mesh`, drawn as `draw` says, when its bounds (in the world, put into `lo`
    // and `hi`) meet the planes.
    const GpuMeshCache::Entry* _visible(const MeshDraw& draw,
                                        const std::shared_ptr<const MeshData>& mesh,
                                        const Planes& planes, bool skip_near, glm::vec3& lo,
                                        glm::vec3& hi);
    // What the eye sees of a draw at this rung: its mesh, or beyond the rung's exact reach its
    // coarse stand-in when it has one (`coarse` says which); null when it lies out of view or
    // past the view's end.
    const GpuMeshCache::Entry* _seen(const MeshDraw& draw, glm::vec3& lo, glm::vec3& hi,
                                     bool& coarse);
    static Planes _frustum_planes(const glm::mat4& view_proj);

    // renderer_warm_up.cpp: programs made ready ahead of need.
    // While the world is held back: one draw of each kind this frame holds for each variant of
    // it not drawn yet, those the view asks for first, a slice a frame; empties the frame's
    // world until those are made, then makes the rest a sliver a frame.
    void _warm_up();
    // The light rooms (bit i: LIGHT_ROOMS[i]) that this frame's draws of the kind ask for.
    unsigned _rooms_in_view(WorldPrograms::Draw kind, bool tiled, bool shiny);
    struct Example {
        const MeshDraw* mesh = nullptr;
        const BoxRun* boxes = nullptr;
        bool found() const { return mesh || boxes; }
    };
    Example _example(WorldPrograms::Draw kind, bool tiled, bool shiny);
    // Draws one variant's first draw of a kind, one pixel large; false if it had made one.
    bool _warm(WorldPrograms::Draw kind, const WorldPrograms::Features& features, Example example);
    void _set_draw_state(WorldPrograms::Draw kind);

    WorldPrograms _worlds;
    WorldPrograms::Variant* _world_now = nullptr;  // the world program bound
    const Scene* _scene = nullptr;                 // the scene of the frame being drawn
    ShaderProgram _depth, _depth_tiled;  // the shadow maps': meshes and boxes, tiled quads
    ShaderProgram _sky, _label;
    GpuMeshCache _meshes;
    GpuTextureCache _textures;                                          // the world's
    GpuTextureCache _ui_textures{GpuTextureCache::Reading::AsPainted};  // the interface's pictures
    LabelCache _labels{true};                                           // in the world
    LabelCache _ui_labels{false};                                       // interface text
    BoxBatch _boxes;
    ShadowMap _shadow_map;
    PostProcess _post;
    UiRenderer _ui{_ui_textures, _ui_labels};
    ShadowCascades _cascades;
    GLuint _empty_vao = 0, _label_vao = 0, _label_vbo = 0;

    DrawList _list;
    std::vector<BoxBatch::Instance> _box_instances;
    std::vector<BoxRun> _opaque_runs, _blended_runs;
    glm::mat4 _view_proj{1.0f};
    Planes _view_planes{};
    float _view_end = 0.0f;  // how far from the camera the world is drawn
    glm::vec3 _eye{0.0f};    // where the camera is, in the world
    std::uint64_t _frame = 0;
    int _width = 0, _height = 0;
    bool _shadows_on = false;
    bool _gentle_start = false;
    bool _holding_world = false;   // a gentle start's or a new place's world waits for its programs
    bool _warming_spares = false;  // variants the view does not ask for are still being made
    unsigned _place = 0;           // the scene's place last drawn
    int _first_draws = 0;          // draws this frame that were a variant's first of their kind
    bool _frame_judged = true;     // whether the ladder counts this frame
    const Material* _bound_material = nullptr;
    glm::vec4 _light_pos[DrawList::MAX_LIGHTS]{}, _light_color[DrawList::MAX_LIGHTS]{};
    int _cull_state = -1;  // -1 unknown, 0 off, 1 back faces

    QualityLadder _quality;
    PassClock _passes;

    bool _ready = false;
    RenderStats _stats;
    std::string _error;
};
