#include "app/core/asset_export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <span>

#include "game/hud/hud.h"
#include "game/look/texture_atlas.h"
#include "game/world/blocks.h"

namespace {

constexpr int SHEET_COLUMNS = 12;
constexpr int SHEET_GAP = 8;  // between icons, and the extra space between the two tabs
constexpr int SHEET_PITCH = TextureAtlas::ICON_SIZE + SHEET_GAP;
const Color SHEET_BACKGROUND = Color::hex(0x808080);

int rows_for(std::size_t count) {
    return static_cast<int>((count + SHEET_COLUMNS - 1) / SHEET_COLUMNS);
}

std::string icon_file_name(int id) {
    char name[32];
    std::snprintf(name, sizeof name, "icon_%03d.png", id);
    return name;
}

// Composites `icon` onto `sheet` at (x, y), so transparent icon pixels show the grey behind.
void draw_icon(Image& sheet, const Image& icon, int x, int y) {
    for (int iy = 0; iy < icon.height(); ++iy) {
        for (int ix = 0; ix < icon.width(); ++ix) {
            sheet.blend_pixel(x + ix, y + iy, icon.get_pixel(ix, iy));
        }
    }
}

// Lays out one tab in rows of SHEET_COLUMNS from the pixel row `top` down.
void draw_tab(Image& sheet, TextureAtlas& atlas, std::span<const int> ids, int top) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
        int col = static_cast<int>(i % SHEET_COLUMNS), row = static_cast<int>(i / SHEET_COLUMNS);
        draw_icon(sheet, atlas.get_item_icon(ids[i])->image, SHEET_GAP + col * SHEET_PITCH,
                  top + row * SHEET_PITCH);
    }
}

Image contact_sheet(TextureAtlas& atlas) {
    int block_rows = rows_for(Blocks::BLOCK_SLOTS.size());
    int prop_rows = rows_for(Blocks::PROP_SLOTS.size());
    int props_top = SHEET_GAP + block_rows * SHEET_PITCH + SHEET_GAP;
    Image sheet(SHEET_GAP + SHEET_COLUMNS * SHEET_PITCH, props_top + prop_rows * SHEET_PITCH);
    sheet.fill(SHEET_BACKGROUND);
    draw_tab(sheet, atlas, Blocks::BLOCK_SLOTS, SHEET_GAP);
    draw_tab(sheet, atlas, Blocks::PROP_SLOTS, props_top);
    return sheet;
}

// A maskable icon is cut to any shape that holds the circle of 40 % of its edge around its
// centre: the art is a square inside that circle, on the page's sky filling the whole icon.
constexpr float MASKABLE_SAFE_RADIUS = 0.4f;
const Color ICON_SKY = Color::hex(0x8fd3ff);

// The title's smiling grass block, scaled up by a whole number of pixels to at most `art_edge`
// and centred on an `edge` × `edge` icon of `background`, so its pixels stay crisp.
Image app_icon(const Image& logo, int edge, int art_edge, Color background) {
    Image icon(edge, edge);
    icon.fill(background);
    const int scale = std::max(1, art_edge / logo.width());
    const int left = (edge - logo.width() * scale) / 2;
    const int top = (edge - logo.height() * scale) / 2;
    for (int y = 0; y < logo.height() * scale; ++y) {
        for (int x = 0; x < logo.width() * scale; ++x) {
            icon.blend_pixel(left + x, top + y, logo.get_pixel(x / scale, y / scale));
        }
    }
    return icon;
}

}  // namespace

bool export_atlas(const std::string& png_path) {
    TextureAtlas atlas;
    atlas.build();
    return atlas.image.write_png(png_path);
}

bool export_icons(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    TextureAtlas atlas;
    atlas.build();
    const std::filesystem::path folder(dir);
    std::set<int> ids(Blocks::BLOCK_SLOTS.begin(), Blocks::BLOCK_SLOTS.end());
    ids.insert(Blocks::PROP_SLOTS.begin(), Blocks::PROP_SLOTS.end());
    bool ok = true;
    for (int id : ids) {
        ok = atlas.get_item_icon(id)->image.write_png((folder / icon_file_name(id)).string()) && ok;
    }
    return contact_sheet(atlas).write_png((folder / "icons_sheet.png").string()) && ok;
}

bool export_app_icons(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const Image logo = GameHUD::paint_logo();
    const std::filesystem::path folder(dir);
    bool ok = true;
    for (int edge : {192, 512}) {
        const std::string size = std::to_string(edge) + ".png";
        const Image plain = app_icon(logo, edge, edge, Color(0, 0, 0, 0));
        const int safe_art = static_cast<int>(2.0f * MASKABLE_SAFE_RADIUS * edge / std::sqrt(2.0f));
        const Image maskable = app_icon(logo, edge, safe_art, ICON_SKY);
        ok = plain.write_png((folder / ("icon-" + size)).string()) && ok;
        ok = maskable.write_png((folder / ("icon-maskable-" + size)).string()) && ok;
    }
    return ok;
}
