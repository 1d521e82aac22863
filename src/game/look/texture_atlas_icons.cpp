#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/look/texture_atlas.h"
#include "game/world/blocks.h"

namespace {

constexpr int CELL = 4;  // prop pictures are drawn on a 16 × 16 grid of 4 × 4-pixel cells

// One step of a prop picture: a cell rectangle, or a diagonal run of 2 × 2-cell squares going up
// and to the right (handles and blades).
struct CellShape {
    bool step;
    int cx, cy, w, h;  // for a step, w is the number of squares
    Color color;
};

constexpr CellShape cells(int cx, int cy, int w, int h, std::uint32_t rgb) {
    return {false, cx, cy, w, h, Color::hex(rgb)};
}
constexpr CellShape hole(int cx, int cy, int w, int h) {
    return {false, cx, cy, w, h, Color(0, 0, 0, 0)};
}
constexpr CellShape step(int a, int b, int squares, std::uint32_t rgb) {
    return {true, a, b, squares, 2, Color::hex(rgb)};
}

const std::vector<CellShape>* prop_picture(int id) {
    static const std::unordered_map<int, std::vector<CellShape>> PICTURES = {
        {Blocks::DOOR_ITEM,
         {cells(4, 1, 8, 14, 0x6d4c2d), cells(5, 2, 6, 12, 0xa67343), cells(6, 3, 4, 4, 0x80d8ff),
          cells(9, 8, 2, 2, 0xffd54f)}},
        {Blocks::TORCH_ITEM,
         {cells(7, 6, 2, 9, 0x795548), cells(5, 2, 6, 5, 0xff9800), cells(6, 3, 4, 3, 0xffeb3b)}},
        {Blocks::BED_ITEM,
         {cells(1, 9, 14, 4, 0x795548), cells(5, 6, 10, 4, 0xe53935), cells(1, 6, 4, 4, 0xf5f5f5)}},
        {Blocks::AXE_ITEM,
         {step(3, 13, 9, 0x8d6e63), cells(8, 2, 6, 5, 0xcfd8dc), cells(9, 2, 5, 2, 0xffffff)}},
        {Blocks::FLINT_ITEM,
         {cells(3, 5, 5, 8, 0xb0bec5), cells(8, 7, 5, 5, 0x455a64), cells(9, 2, 2, 2, 0xffab00),
          cells(12, 4, 2, 2, 0xfff176)}},
        {Blocks::SWORD_ITEM,
         {step(6, 9, 8, 0xffd54f), cells(4, 9, 5, 3, 0xff8f00), cells(6, 10, 2, 2, 0x29b6f6),
          cells(2, 12, 3, 3, 0x6d4c41)}},
        {Blocks::DISC_11_ITEM,
         {cells(3, 3, 10, 10, 0x212121), hole(9, 3, 4, 4), cells(6, 6, 4, 4, 0xb0bec5),
          cells(7, 7, 2, 2, 0x111111)}},
        {Blocks::DISC_13_ITEM,
         {cells(3, 3, 10, 10, 0x263238), cells(5, 5, 6, 6, 0xffd54f), cells(7, 7, 2, 2, 0xffffff)}},
        {Blocks::WATER_BUCKET_ITEM,
         {cells(4, 3, 8, 2, 0xb0bec5), cells(3, 5, 10, 2, 0xcfd8dc), cells(4, 5, 8, 2, 0x29b6f6),
          cells(5, 5, 4, 1, 0x81d4fa), cells(4, 7, 8, 6, 0x90a4ae), cells(5, 7, 6, 5, 0xb0bec5),
          cells(5, 13, 6, 1, 0x607d8b)}},
        {Blocks::SNOWBALL_ITEM,
         {cells(5, 3, 6, 10, 0xcfd8dc), cells(3, 5, 10, 6, 0xcfd8dc), cells(4, 4, 8, 8, 0xeef7fc),
          cells(5, 5, 4, 4, 0xffffff)}},
        {Blocks::EYE_OF_ENDER_ITEM,
         {cells(4, 3, 8, 10, 0x00695c), cells(3, 4, 10, 8, 0x00897b), cells(5, 5, 6, 6, 0x64ffda),
          cells(7, 5, 2, 6, 0x111111)}},
        {Blocks::WIND_CHARGE_ITEM,
         {cells(4, 3, 8, 10, 0x80deea), cells(3, 4, 10, 8, 0xb2ebf2), cells(5, 5, 6, 6, 0xe0f7fa),
          cells(6, 6, 4, 4, 0xffffff), cells(2, 6, 3, 2, 0x4dd0e1), cells(11, 8, 3, 2, 0x4dd0e1)}},
        {Blocks::MACE_ITEM,
         {step(3, 12, 8, 0xb0bec5), cells(8, 2, 6, 6, 0x455a64), cells(9, 3, 4, 4, 0x78909c),
          cells(10, 4, 2, 2, 0x26e8f0)}},
        {Blocks::FIREWORK_ITEM,
         {cells(6, 3, 4, 10, 0xe53935), cells(6, 5, 4, 2, 0xffffff), cells(6, 9, 4, 2, 0xffffff),
          cells(7, 1, 2, 2, 0xffd54f), cells(7, 13, 2, 2, 0xffab00)}},
        {Blocks::TRIAL_KEY_ITEM,
         {cells(5, 2, 6, 5, 0xff9800), cells(7, 3, 2, 3, 0x37474f), cells(7, 7, 2, 7, 0xffb74d),
          cells(9, 10, 3, 2, 0xffd54f), cells(9, 13, 2, 1, 0xffd54f)}},
        {Blocks::HIM_STAFF_ITEM,
         {step(3, 13, 9, 0x311b92), cells(8, 2, 6, 6, 0x7c4dff), cells(9, 3, 4, 4, 0xffffff),
          cells(10, 1, 2, 2, 0xffd54f), cells(13, 4, 2, 2, 0xffd54f)}},
    };
    auto it = PICTURES.find(id);
    return it == PICTURES.end() ? nullptr : &it->second;
}

// Cell rectangles replace pixels, so a transparent colour cuts a hole in what lies below.
void paint_cells(Image& icon, int cx, int cy, int w, int h, Color c) {
    icon.fill_rect(cx * CELL, cy * CELL, w * CELL, h * CELL, c);
}

void paint_shape(Image& icon, const CellShape& s) {
    if (!s.step) {
        paint_cells(icon, s.cx, s.cy, s.w, s.h, s.color);
        return;
    }
    for (int i = 0; i < s.w; ++i) paint_cells(icon, s.cx + i, s.cy - i, 2, 2, s.color);
}

// Which face an icon pixel shows, and which pixel of that face's tile.
enum class Face : std::uint8_t { NONE, TOP, LEFT, RIGHT };
struct FootprintPixel {
    Face face = Face::NONE;
    std::uint8_t col = 0, row = 0;
};

constexpr int ICON_PIXELS = TextureAtlas::ICON_SIZE * TextureAtlas::ICON_SIZE;
constexpr int CUBE_CENTRE_X = 32, CUBE_TOP_Y = 20;
constexpr float HALF_W = 24.0f, HALF_H = 12.0f, SIDE_HEIGHT = 26.0f;

// The top is unshaded, the left face lit less and the right face less still.
float face_shade(Face face) {
    switch (face) {
        case Face::LEFT:
            return 0.88f;
        case Face::RIGHT:
            return 0.72f;
        default:
            return 1.0f;
    }
}

std::uint8_t tile_coord(float unit) {
    return static_cast<std::uint8_t>(TextureAtlas::TILE * std::clamp(unit, 0.0f, 0.999f));
}

// A cube seen from above: the top tile in a diamond 48 × 24 around (32, 20), the side tile on
// the two faces standing 26 pixels tall below its lower edges.
FootprintPixel footprint_at(int x, int y) {
    float dx = static_cast<float>(x - CUBE_CENTRE_X);
    float dy = static_cast<float>(y - CUBE_TOP_Y);
    if (std::abs(dx) / HALF_W + std::abs(dy) / HALF_H <= 1.0f) {
        float u = (dx / HALF_W + dy / HALF_H + 1.0f) / 2.0f;
        float v = (dy / HALF_H - dx / HALF_W + 1.0f) / 2.0f;
        return {Face::TOP, tile_coord(u), tile_coord(v)};
    }
    if (dx >= -HALF_W && dx < 0.0f) {
        float edge = CUBE_TOP_Y + (dx + HALF_W) / 2.0f;
        if (y < edge || y > edge + SIDE_HEIGHT) return {};
        return {Face::LEFT, tile_coord((dx + HALF_W) / HALF_W),
                tile_coord((y - edge) / SIDE_HEIGHT)};
    }
    if (dx >= 0.0f && dx <= HALF_W) {
        float edge = CUBE_TOP_Y + HALF_H - dx / 2.0f;
        if (y < edge || y > edge + SIDE_HEIGHT) return {};
        return {Face::RIGHT, tile_coord(dx / HALF_W), tile_coord((y - edge) / SIDE_HEIGHT)};
    }
    return {};
}

// The outline is the same for every block, so it is worked out once.
const std::array<FootprintPixel, ICON_PIXELS>& cube_footprint() {
    static const std::array<FootprintPixel, ICON_PIXELS> footprint = [] {
        std::array<FootprintPixel, ICON_PIXELS> table{};
        for (int i = 0; i < ICON_PIXELS; ++i) {
            table[i] = footprint_at(i % TextureAtlas::ICON_SIZE, i / TextureAtlas::ICON_SIZE);
        }
        return table;
    }();
    return footprint;
}

// A one-pixel light rim around the cube, so dark blocks (obsidian, deepslate, nether brick) keep
// their outline on the bag's dark panel.
void add_light_rim(Image& icon) {
    const Color RIM(1.0f, 1.0f, 1.0f, 0.6f);
    Image drawn = icon;
    auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < drawn.width() && y < drawn.height() &&
               drawn.get_pixel(x, y).a > 0.5f;
    };
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.get_pixel(x, y).a == 0.0f &&
                (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1)))
                icon.set_pixel(x, y, RIM);
}

}  // namespace

TextureRef TextureAtlas::get_item_icon(int id) {
    auto cached = icon_cache.find(id);
    if (cached != icon_cache.end()) return cached->second;
    Image icon = Blocks::is_special(id) ? _draw_prop_icon(id) : _draw_block_icon(id);
    TextureRef texture_ref = std::make_shared<Texture>(std::move(icon), true);
    icon_cache.emplace(id, texture_ref);
    return texture_ref;
}

Image TextureAtlas::_draw_block_icon(int id) const {
    Image icon(ICON_SIZE, ICON_SIZE);
    // Air and unassigned ids would otherwise read as air's grass-top tiles; they show nothing.
    // An unbuilt atlas has nothing to sample.
    if (id == Blocks::AIR || !Blocks::has_def(id) || image.empty()) return icon;
    const BlockDef& def = Blocks::get_def(id);
    const std::array<FootprintPixel, ICON_PIXELS>& footprint = cube_footprint();
    std::uint8_t* dst = icon.data();
    for (int i = 0; i < ICON_PIXELS; ++i, dst += 4) {
        const FootprintPixel& f = footprint[i];
        if (f.face == Face::NONE) continue;
        int tile = f.face == Face::TOP ? def.top : def.side;
        const std::uint8_t* src =
            image.data() +
            (static_cast<std::size_t>(tile_y(tile) + f.row) * SIZE + tile_x(tile) + f.col) * 4;
        float shade = face_shade(f.face);
        // Rounds half up; channels are never negative.
        for (int ch = 0; ch < 3; ++ch) dst[ch] = static_cast<std::uint8_t>(src[ch] * shade + 0.5f);
        dst[3] = src[3];
    }
    add_light_rim(icon);
    return icon;
}

Image TextureAtlas::_draw_prop_icon(int id) {
    Image icon(ICON_SIZE, ICON_SIZE);
    if (const std::vector<CellShape>* picture = prop_picture(id)) {
        for (const CellShape& shape : *picture) paint_shape(icon, shape);
    }
    return icon;
}
