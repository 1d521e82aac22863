#include "game/look/held_item_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/camera.h"

namespace {

// A quad from four corners that run counter-clockwise seen from outside, all with one normal
// and its own texture place for each corner.
void add_quad(MeshData& mesh, const std::array<glm::vec3, 4>& corners, glm::vec3 normal,
              const std::array<glm::vec2, 4>& uvs, float shade) {
    auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int i = 0; i < 4; ++i) {
        MeshVertex v{};
        for (int c = 0; c < 3; ++c) {
            v.pos[c] = corners[i][c];
            v.nor[c] = normal[c];
            v.col[c] = shade;
        }
        v.uv[0] = uvs[i].x;
        v.uv[1] = uvs[i].y;
        mesh.vertices.push_back(v);
    }
    // Faces wind clockwise seen from outside, as the world's meshes and boxes do.
    for (std::uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) mesh.indices.push_back(first + k);
}

// The tile's corners in the atlas, inset a fifth of a pixel so nearest sampling never reads the
// neighbouring tile: top left, top right, bottom right, bottom left.
std::array<glm::vec2, 4> tile_corners(int tile) {
    constexpr float INSET = 0.2f;
    constexpr float SIZE = static_cast<float>(TextureAtlas::SIZE);
    float x0 = (static_cast<float>(TextureAtlas::tile_x(tile)) + INSET) / SIZE;
    float y0 = (static_cast<float>(TextureAtlas::tile_y(tile)) + INSET) / SIZE;
    float x1 = x0 + (static_cast<float>(TextureAtlas::TILE) - 2.0f * INSET) / SIZE;
    float y1 = y0 + (static_cast<float>(TextureAtlas::TILE) - 2.0f * INSET) / SIZE;
    return {glm::vec2(x0, y0), glm::vec2(x1, y0), glm::vec2(x1, y1), glm::vec2(x0, y1)};
}

MaterialRef held_material(TextureRef texture, Material::Transparency transparency) {
    auto m = std::make_shared<Material>();
    m->texture = std::move(texture);
    m->transparency = transparency;
    m->roughness = 0.72f;
    m->casts_shadow = false;
    m->light_floor = HeldItemModel::LIGHT_FLOOR;
    return m;
}

}  // namespace

glm::vec3 HeldItemModel::rest_position(glm::vec2 screen) {
    // Sideways, the HUD keeps its action buttons within this much of the right edge, its quick
    // slots and bag within this much of the bottom and the bag's right edge this far right of
    // the middle; upright, the action buttons stand on the bottom row and reach this high
    // (layout units, margins included).
    constexpr float RIGHT_BUTTONS = 172.0f, BOTTOM_ROW = 86.0f, BAG_RIGHT = 170.0f;
    constexpr float UPRIGHT_BUTTONS = 320.0f, UPRIGHT_MARGIN = 20.0f;
    constexpr float DEPTH = 0.88f;  // in front of the eye, on a screen wider than high
    constexpr float SPAN = 0.27f;   // the widest model's reach on screen, turned as it is held
    const glm::vec2 size = glm::max(screen, glm::vec2(1.0f));
    // Its size on screen follows the screen's shorter side: upright, it is held further off.
    const float depth = DEPTH * std::max(1.0f, size.y / size.x);
    const float per_unit = 2.0f * depth * std::tan(glm::radians(Camera::FOV_DEGREES) * 0.5f) /
                           size.y;  // camera units per layout unit at that depth
    const float span = SPAN / per_unit;
    glm::vec2 centre;
    if (size.y > size.x) {
        centre = {size.x - UPRIGHT_MARGIN - 0.5f * span, size.y - UPRIGHT_BUTTONS - 0.5f * span};
    } else {
        // Low in the hand, a quarter of it below the screen's edge, where the gap between the
        // bag and the buttons is wide enough; else above the bottom row.
        const float right = size.x - RIGHT_BUTTONS;
        const bool low = right - (0.5f * size.x + BAG_RIGHT) >= span;
        centre = {right - 0.5f * span,
                  low ? size.y - 0.25f * span : size.y - BOTTOM_ROW - 0.5f * span};
    }
    return {(centre.x - 0.5f * size.x) * per_unit, (0.5f * size.y - centre.y) * per_unit, -depth};
}

MeshData HeldItemModel::block_cube(const BlockDef& def, float edge) {
    MeshData mesh;
    float h = 0.5f * edge;
    float glow = def.glow;
    // Each side's corners run counter-clockwise seen from outside, its top edge first, so the
    // tile stands upright: top left, top right, bottom right, bottom left.
    struct Side {
        glm::vec3 normal, right, up;
        int tile;
    };
    const Side sides[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, def.side},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, def.side},
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, def.side},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, def.side},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, def.top},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, def.bottom},
    };
    for (const Side& s : sides) {
        glm::vec3 c = s.normal * h, r = s.right * h, u = s.up * h;
        // Seen from outside with `up` up, `right` runs to the right: top left, then clockwise
        // would be top right; counter-clockwise from the top left is bottom left first.
        add_quad(
            mesh, {c - r + u, c - r - u, c + r - u, c + r + u}, s.normal,
            [&] {
                std::array<glm::vec2, 4> t = tile_corners(s.tile);
                return std::array<glm::vec2, 4>{t[0], t[3], t[2], t[1]};
            }(),
            glow);
    }
    return mesh;
}

MeshData HeldItemModel::picture_slab(const Image& texture, glm::ivec2 origin, int cell_pixels,
                                     float edge) {
    MeshData mesh;
    if (texture.empty()) return mesh;
    auto filled = [&](int cx, int cy) {
        if (cx < 0 || cy < 0 || cx >= PICTURE_CELLS || cy >= PICTURE_CELLS) return false;
        int px = origin.x + cx * cell_pixels + cell_pixels / 2;
        int py = origin.y + cy * cell_pixels + cell_pixels / 2;
        return texture.get_pixel(px, py).a >= 0.5f;
    };
    const float cell = edge / static_cast<float>(PICTURE_CELLS);
    const float half_depth = 0.5f * cell;
    const glm::vec2 texel_size(1.0f / static_cast<float>(texture.width()),
                               1.0f / static_cast<float>(texture.height()));
    for (int cy = 0; cy < PICTURE_CELLS; ++cy)
        for (int cx = 0; cx < PICTURE_CELLS; ++cx) {
            if (!filled(cx, cy)) continue;
            // Every face of the cell's column reads the cell's middle texel.
            glm::vec2 middle =
                (glm::vec2(origin) + (glm::vec2(cx, cy) + 0.5f) * static_cast<float>(cell_pixels)) *
                texel_size;
            const std::array<glm::vec2, 4> uv{middle, middle, middle, middle};
            float x0 = (static_cast<float>(cx) - 0.5f * PICTURE_CELLS) * cell, x1 = x0 + cell;
            float y1 = (0.5f * PICTURE_CELLS - static_cast<float>(cy)) * cell, y0 = y1 - cell;
            float zf = half_depth, zb = -half_depth;
            add_quad(mesh, {glm::vec3(x0, y1, zf), {x0, y0, zf}, {x1, y0, zf}, {x1, y1, zf}},
                     {0, 0, 1}, uv, 1.0f);
            add_quad(mesh, {glm::vec3(x1, y1, zb), {x1, y0, zb}, {x0, y0, zb}, {x0, y1, zb}},
                     {0, 0, -1}, uv, 1.0f);
            // The column's walls only where the picture ends.
            if (!filled(cx - 1, cy))
                add_quad(mesh, {glm::vec3(x0, y1, zb), {x0, y0, zb}, {x0, y0, zf}, {x0, y1, zf}},
                         {-1, 0, 0}, uv, 1.0f);
            if (!filled(cx + 1, cy))
                add_quad(mesh, {glm::vec3(x1, y1, zf), {x1, y0, zf}, {x1, y0, zb}, {x1, y1, zb}},
                         {1, 0, 0}, uv, 1.0f);
            if (!filled(cx, cy - 1))
                add_quad(mesh, {glm::vec3(x0, y1, zb), {x0, y1, zf}, {x1, y1, zf}, {x1, y1, zb}},
                         {0, 1, 0}, uv, 1.0f);
            if (!filled(cx, cy + 1))
                add_quad(mesh, {glm::vec3(x0, y0, zf), {x0, y0, zb}, {x1, y0, zb}, {x1, y0, zf}},
                         {0, -1, 0}, uv, 1.0f);
        }
    return mesh;
}

void HeldItemModel::build(Node& root, int id, TextureAtlas& atlas) {
    root.clear_children();
    if (id == Blocks::AIR || !Blocks::has_def(id)) return;
    const BlockDef& def = Blocks::get_def(id);
    if (!Blocks::is_special(id) && def.shape == BlockShape::CUBE) {
        auto mesh = std::make_shared<MeshData>(block_cube(def, BLOCK_EDGE));
        auto transparency =
            def.blended ? Material::Transparency::AlphaBlend : Material::Transparency::AlphaCut;
        root.add_child(
            Node::make_mesh(std::move(mesh), held_material(atlas.texture, transparency)));
        return;
    }
    // A block that is not a cube shows its side tile; an item, its bag picture.
    TextureRef texture = atlas.texture;
    glm::ivec2 origin(TextureAtlas::tile_x(def.side), TextureAtlas::tile_y(def.side));
    int cell_pixels = TextureAtlas::TILE / PICTURE_CELLS;
    if (Blocks::is_special(id)) {
        texture = atlas.get_item_icon(id);
        origin = glm::ivec2(0);
        cell_pixels = TextureAtlas::ICON_SIZE / PICTURE_CELLS;
    }
    if (!texture) return;
    auto mesh =
        std::make_shared<MeshData>(picture_slab(texture->image, origin, cell_pixels, PICTURE_EDGE));
    Node* picture = root.add_child(
        Node::make_mesh(std::move(mesh), held_material(texture, Material::Transparency::None)));
    // Held up a little and turned towards the eye, so the picture reads rather than its edge.
    picture->position = PICTURE_LIFT;
    picture->rotation.y = PICTURE_TURN;
}
