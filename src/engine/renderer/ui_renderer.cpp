/*
 * Turns a draw list into one array of triangles plus a list of batches, then uploads the array and
 * draws the batches in order. create() must have built the two programs, which share one vertex
 * layout. For each command draw() calls an adding method, which opens or continues a batch through
 * _begin() and then appends vertices, so batch counts and the array grow together. Positions stay
 * in UI units; _pixels_per_unit, set at the start of draw(), converts wherever whole pixels
 * matter.
 */
#include "engine/renderer/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/renderer/shader_sources.h"

namespace {

// The locations the interface's vertex shader gives its inputs.
enum Slot : GLuint { POS = 0, UV, COLOR, BORDER, LOCAL, HALF, SHAPE, WIDTHS };

// Nothing checks the length: `out` must have room for every value listed.
void set(float* out, std::initializer_list<float> values) {
    std::copy(values.begin(), values.end(), out);
}

void set_color(float* out, Color c) {
    set(out, {c.r, c.g, c.b, c.a});
}

}  // namespace

bool UiRenderer::create(const std::string& header, std::string& error) {
    // One fragment source serves both programs, and the define in front selects the box variant.
    // The string has to outlive the loop below, which uses its c_str().
    const std::string box_fragment = std::string("#define UI_BOX\n") + shaders::UI_FS;
    // Begun together, finished in turn: see ShaderProgram::begin.
    const std::pair<ShaderProgram*, const char*> builds[] = {{&_pictures, shaders::UI_FS},
                                                             {&_boxes, box_fragment.c_str()}};
    for (auto [program, fragment] : builds) program->begin(header, shaders::UI_VS, fragment);
    for (auto [program, fragment] : builds) {
        if (!program->finish()) {
            error = program->error();
            return false;
        }
    }
    gl::GenVertexArrays(1, &_vao);
    gl::GenBuffers(1, &_vbo);
    gl::BindVertexArray(_vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _vbo);
    struct Attribute {
        GLuint slot;
        GLint size;
        std::size_t offset;
    };
    const Attribute attributes[] = {
        {POS, 2, offsetof(Vertex, pos)},     {UV, 2, offsetof(Vertex, uv)},
        {COLOR, 4, offsetof(Vertex, color)}, {BORDER, 4, offsetof(Vertex, border)},
        {LOCAL, 2, offsetof(Vertex, local)}, {HALF, 2, offsetof(Vertex, half)},
        {SHAPE, 2, offsetof(Vertex, shape)}, {WIDTHS, 4, offsetof(Vertex, widths)},
    };
    // Each pointer call records the buffer bound at that moment in the vertex array, so _vbo must
    // already be bound here.
    for (const Attribute& a : attributes) {
        gl::EnableVertexAttribArray(a.slot);
        gl::VertexAttribPointer(a.slot, a.size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                reinterpret_cast<const void*>(a.offset));
    }
    gl::BindVertexArray(0);
    // Zero makes the first draw() allocate the buffer's storage.
    _capacity = 0;
    return true;
}

void UiRenderer::release() {
    if (_vao) gl::DeleteVertexArrays(1, &_vao);
    if (_vbo) gl::DeleteBuffers(1, &_vbo);
    _pictures.release();
    _boxes.release();
    forget();
}

void UiRenderer::forget() {
    _vao = _vbo = 0;
    _capacity = 0;
    _pictures.forget();
    _boxes.forget();
}

void UiRenderer::_begin(GLuint texture, const std::optional<ui::Rect>& clip, bool box) {
    int next = static_cast<int>(_vertices.size());
    // Only the last batch may be continued, since joining an earlier one would change what covers
    // what. Textures A, A, B, A therefore give three batches, not two.
    if (!_batches.empty() && _batches.back().texture == texture && _batches.back().clip == clip &&
        _batches.back().box == box)
        return;
    _batches.push_back({texture, clip, box, next, 0});
}

void UiRenderer::_add_quad(const glm::vec2 corners[4], Vertex base) {
    // Corners run top-left, top-right, bottom-right, bottom-left, with texture 0–1 across.
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Two triangles share the diagonal from corner 0 to corner 2. There is no index buffer, so
    // those two corners are stored twice.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        Vertex v = base;
        set(v.pos, {corners[i].x, corners[i].y});
        set(v.uv, {uvs[i].x, uvs[i].y});
        _vertices.push_back(v);
    }
    // Relies on _begin() having been called for this command, so that a last batch exists.
    _batches.back().count += 6;
}

// Softness never drops below one screen pixel, so even a box with softness 0 gets an edge one
// pixel wide.
void UiRenderer::_add_box(const ui::BoxCmd& box) {
    _begin(_textures.white(), _clip, true);
    // The quad reaches past the box by the soft edge, which fades out on both sides of it.
    float pad = box.softness * 0.5f + 1.0f / _pixels_per_unit;
    // With softness 8 at 2 pixels per unit, pad is 4 + 0.5 = 4.5, so a box from 10 to 110 gets a
    // quad from 5.5 to 114.5. `half` below keeps the unpadded size.
    glm::vec2 lo = box.rect.pos - glm::vec2(pad), hi = box.rect.end() + glm::vec2(pad);
    glm::vec2 centre = box.rect.center();
    const glm::vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    Vertex base{};
    set_color(base.color, box.fill);
    set_color(base.border, box.border);
    set(base.half, {box.rect.size.x * 0.5f, box.rect.size.y * 0.5f});
    set(base.shape, {box.radius, std::max(box.softness, 1.0f / _pixels_per_unit)});
    set(base.widths,
        {box.border_width.x, box.border_width.y, box.border_width.z, box.border_width.w});
    // `local` differs per corner, so it is filled in after _add_quad() has copied the shared base
    // into all six vertices.
    std::size_t first = _vertices.size();
    _add_quad(corners, base);
    for (std::size_t i = first; i < _vertices.size(); ++i)
        set(_vertices[i].local, {_vertices[i].pos[0] - centre.x, _vertices[i].pos[1] - centre.y});
}

void UiRenderer::_add_image(const ui::ImageCmd& image, std::uint64_t frame) {
    _begin(_textures.get(image.texture, frame), _clip);
    glm::vec2 c = image.rect.center(), h = image.rect.size * 0.5f;
    float cs = std::cos(image.rotation), sn = std::sin(image.rotation);
    // Turns an offset about the centre. As y grows downwards, a positive angle turns clockwise on
    // screen: for a 40 × 20 image at a quarter turn, the top-right offset (20, -10) becomes (10,
    // 20).
    auto turned = [&](glm::vec2 d) {
        return c + glm::vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
    };
    const glm::vec2 corners[4] = {turned({-h.x, -h.y}), turned({h.x, -h.y}), turned({h.x, h.y}),
                                  turned({-h.x, h.y})};
    Vertex base{};
    set_color(base.color, image.tint);
    _add_quad(corners, base);
}

Label3D UiRenderer::_label_of(const ui::TextCmd& text, float pixels_per_unit) {
    Label3D label;
    label.text = text.text;
    label.color = text.font.color;
    // Sizes become whole pixels: 14 units at 1.5 pixels per unit give 21. A tiny font is held at
    // 1, while a thin outline may round to 0.
    label.font_size = std::max(1, static_cast<int>(std::lround(text.font.size * pixels_per_unit)));
    label.outline_size = static_cast<int>(std::lround(text.font.outline * pixels_per_unit));
    label.outline_color = text.font.outline_color;
    return label;
}

std::vector<Label3D> UiRenderer::labels_of(const ui::DrawList& list, int width) {
    std::vector<Label3D> labels;
    if (list.size.x <= 0 || width <= 0) return labels;
    // The same ratio as in draw(), and the same _label_of(), so both arrive at equal labels for
    // equal widths.
    const float pixels_per_unit = static_cast<float>(width) / list.size.x;
    // Compares exactly the fields _label_of() fills in. A field added there must be added here
    // too, or labels that differ in it would be merged.
    auto same = [](const Label3D& a, const Label3D& b) {
        return a.text == b.text && a.font_size == b.font_size && a.color == b.color &&
               a.outline_size == b.outline_size && a.outline_color == b.outline_color;
    };
    for (const ui::DrawCmd& cmd : list.commands) {
        const auto* text = std::get_if<ui::TextCmd>(&cmd.item);
        if (!text) continue;
        Label3D label = _label_of(*text, pixels_per_unit);
        if (std::none_of(labels.begin(), labels.end(),
                         [&](const Label3D& seen) { return same(seen, label); }))
            labels.push_back(std::move(label));
    }
    return labels;
}

void UiRenderer::_add_text(const ui::TextCmd& text, std::uint64_t frame) {
    const LabelCache::Entry& e = _labels.get(_label_of(text, _pixels_per_unit), frame);
    // Leaving before _begin() keeps a label without a texture from splitting the batch around it.
    if (e.texture == 0) return;
    _begin(e.texture, _clip);
    glm::vec2 lo = text.pos;
    // Dividing the image's pixels by the density gives its UI size: 90 × 30 pixels at 1.5 cover 60
    // × 20 units, so across the width one texel meets one screen pixel.
    glm::vec2 hi = lo + glm::vec2(e.image.width(), e.image.height()) / _pixels_per_unit;
    const glm::vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    Vertex base{};
    set_color(base.color, text.tint);
    _add_quad(corners, base);
}

void UiRenderer::_add_triangles(const ui::TrianglesCmd& triangles) {
    _begin(_textures.white(), _clip);
    Vertex base{};
    set_color(base.color, triangles.color);
    // Integer division drops an unfinished last triangle: 8 points give 6. Fewer than three give
    // 0, and draw() skips a batch left empty.
    std::size_t whole = triangles.points.size() / 3 * 3;
    for (std::size_t i = 0; i < whole; ++i) {
        Vertex v = base;
        set(v.pos, {triangles.points[i].x, triangles.points[i].y});
        _vertices.push_back(v);
    }
    _batches.back().count += static_cast<int>(whole);
}

void UiRenderer::draw(const ui::DrawList& list, int width, int height, std::uint64_t frame) {
    // The size test also protects the divisions by list.size below.
    if (!_pictures.valid() || list.size.x <= 0 || list.size.y <= 0 || list.commands.empty()) return;
    _pixels_per_unit = static_cast<float>(width) / list.size.x;
    _vertices.clear();
    _batches.clear();
    for (const ui::DrawCmd& cmd : list.commands) {
        _clip = cmd.clip;
        // No clip means the whole window, whereas a clip without area hides the command entirely.
        if (_clip && (_clip->size.x <= 0 || _clip->size.y <= 0)) continue;
        std::visit(
            [&](const auto& item) {
                using T = std::decay_t<decltype(item)>;
                // The tests pick the method at compile time; an item type without a line here
                // would silently draw nothing.
                if constexpr (std::is_same_v<T, ui::BoxCmd>) _add_box(item);
                if constexpr (std::is_same_v<T, ui::ImageCmd>) _add_image(item, frame);
                if constexpr (std::is_same_v<T, ui::TextCmd>) _add_text(item, frame);
                if constexpr (std::is_same_v<T, ui::TrianglesCmd>) _add_triangles(item);
            },
            cmd.item);
    }
    if (_vertices.empty()) return;

    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, width, height);
    // Order alone decides what covers what, so depth plays no part. Depth test, culling and depth
    // writes are still off on return, and later 3D drawing has to set them again.
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::DepthMask(GL_FALSE);
    gl::Enable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.75.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::BindVertexArray(_vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _vbo);
    std::size_t bytes = _vertices.size() * sizeof(Vertex);
    // Grows by half again, so 1000 bytes reserve 1500 and slightly larger frames need no new
    // storage. The upload below must fit inside it.
    if (bytes > _capacity) {
        _capacity = bytes + bytes / 2;
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr,
                       GL_DYNAMIC_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());
    // Uniforms belong to a program, so both need them. _pictures comes last and stays bound, which
    // the starting value of box_program depends on.
    for (ShaderProgram* program : {&_boxes, &_pictures}) {
        program->use();
        program->set("u_size", list.size);
        program->set("u_texture", 0);
    }
    bool box_program = false;  // the pictures' program is bound
    gl::ActiveTexture(GL_TEXTURE0);
    float scale_y = static_cast<float>(height) / list.size.y;
    for (const Batch& b : _batches) {
        if (b.count == 0) continue;
        if (b.box != box_program) {
            box_program = b.box;
            (b.box ? _boxes : _pictures).use();
        }
        if (b.clip) {
            gl::Enable(GL_SCISSOR_TEST);
            auto x = static_cast<GLint>(std::floor(b.clip->pos.x * _pixels_per_unit));
            // Scissor rows count from the bottom, UI units from the top. With height 600 and scale
            // 2, a clip from 10 to 60 starts at 600 - 120 = 480 and is 100 rows high.
            auto y = static_cast<GLint>(std::floor(height - b.clip->end().y * scale_y));
            gl::Scissor(x, y, static_cast<GLsizei>(std::ceil(b.clip->size.x * _pixels_per_unit)),
                        static_cast<GLsizei>(std::ceil(b.clip->size.y * scale_y)));
        } else {
            gl::Disable(GL_SCISSOR_TEST);
        }
        gl::BindTexture(GL_TEXTURE_2D, b.texture);
        gl::draw_arrays(GL_TRIANGLES, b.first, b.count);
    }
    // Clears obey the scissor too, so leaving it on would confine the next one to the last clip.
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
}
