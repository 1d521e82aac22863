#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/renderer/gl_api.h"
#include "engine/renderer/gpu_texture_cache.h"
#include "engine/renderer/label_cache.h"
#include "engine/renderer/shader_program.h"
#include "engine/ui/draw_list.h"

// Draws the 2D interface over the finished 3D picture: rounded boxes with borders and soft
// shadows from a distance field, pictures, text and flat triangles, in the draw list's order.
// Neighbouring commands that share a program, a texture and a clip go out as one draw.
class UiRenderer {
  public:
    UiRenderer(GpuTextureCache& textures, LabelCache& labels)
        : _textures(textures), _labels(labels) {}
    ~UiRenderer() { release(); }
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool create(const std::string& shader_header, std::string& error);
    // The labels that drawing `list` across `width` pixels asks the label cache for, in the order
    // drawn, each once. Plain arithmetic: any thread may ask.
    static std::vector<Label3D> labels_of(const ui::DrawList& list, int width);
    // Maps the list's UI size onto the whole `width` × `height` default framebuffer.
    void draw(const ui::DrawList& list, int width, int height, std::uint64_t frame);
    void release();
    void forget();

  private:
    struct Vertex {
        float pos[2];
        float uv[2];
        float color[4];   // fill, tint or flat colour
        float border[4];  // border colour of a box
        float local[2];   // box: position from the box's centre
        float half[2];    // box: half its size
        float shape[2];   // box: corner radius, edge softness
        float widths[4];  // box: border widths left, top, right, bottom
    };
    struct Batch {
        GLuint texture = 0;
        std::optional<ui::Rect> clip;
        bool box = false;  // drawn by the box program, else by the picture one
        int first = 0, count = 0;
    };

    void _add_box(const ui::BoxCmd& box);
    void _add_image(const ui::ImageCmd& image, std::uint64_t frame);
    void _add_text(const ui::TextCmd& text, std::uint64_t frame);
    // Text is rasterised at the screen's own density, so it stays crisp on high-DPI windows.
    static Label3D _label_of(const ui::TextCmd& text, float pixels_per_unit);
    void _add_triangles(const ui::TrianglesCmd& triangles);
    void _add_quad(const glm::vec2 corners[4], Vertex base);
    void _begin(GLuint texture, const std::optional<ui::Rect>& clip, bool box = false);

    GpuTextureCache& _textures;
    LabelCache& _labels;
    ShaderProgram _pictures, _boxes;  // pictures, text and flat triangles; distance-field boxes
    GLuint _vao = 0, _vbo = 0;
    std::size_t _capacity = 0;
    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches;
    std::optional<ui::Rect> _clip;  // of the command being added
    float _pixels_per_unit = 1.0f;
};
