#include "app/core/asset_export.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <span>

#include "game/look/texture_atlas.h"
#include "game/world/blocks.h"

namespace {

constexpr int SHEET_COLUMNS = 12;
constexpr int SHEET_GAP = 8;  // between icons, and the extra space between the two tabs
constexpr int SHEET_PITCH = TextureAtlas::ICON_SIZE + SHEET_GAP;
const Color SHEET_BACKGROUND = Color::hex(0x808080);
const Color APP_ICON_SKY = Color::hex(0x8fd3ff);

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

// Sky blue with rounded corners (a fifth of the edge), the block filling the middle three quarters;
// a launcher that cuts its own shape still finds the block inside its safe circle.
Image app_icon(const Image& block, int edge) {
    Image icon(edge, edge);
    const float radius = edge * 0.2f;
    for (int y = 0; y < edge; ++y) {
        for (int x = 0; x < edge; ++x) {
            float dx = std::max({radius - x - 0.5f, x + 0.5f - (edge - radius), 0.0f});
            float dy = std::max({radius - y - 0.5f, y + 0.5f - (edge - radius), 0.0f});
            if (dx * dx + dy * dy <= radius * radius) icon.set_pixel(x, y, APP_ICON_SKY);
        }
    }
    const int inner = edge * 3 / 4, left = (edge - inner) / 2;
    for (int y = 0; y < inner; ++y) {
        for (int x = 0; x < inner; ++x) {
            icon.blend_pixel(left + x, left + y,
                             block.get_pixel(x * block.width() / inner, y * block.height() / inner));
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
    TextureAtlas atlas;
    atlas.build();
    const Image& grass = atlas.get_item_icon(Blocks::GRASS)->image;
    const std::filesystem::path folder(dir);
    bool ok = true;
    for (int edge : {192, 512}) {
        std::string name = "icon-" + std::to_string(edge) + ".png";
        ok = app_icon(grass, edge).write_png((folder / name).string()) && ok;
    }
    return ok;
}
