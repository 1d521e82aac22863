/*
 * Times the digging of one block and paints the cracks that show its progress. A tap enters
 * through start, held frames through tick and then hold_on, which adds to elapsed until it reaches
 * total; both answer with a Dig for the caller to act on. The block is remembered between calls,
 * so a new cell or id starts the count again, and reset forgets it.
 */
#include "game/controller/mining.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

namespace {

constexpr float INSTANT_COOLDOWN = 0.16f;  // so holding on plants clears about six a second
constexpr float MINING_FX_PERIOD = 0.2f;
constexpr float FIRST_CHIP = 0.05f;  // a tap's own share of the digging
// Slightly larger than a cell, so each face stands 0.006 outside the block's and doesn't flicker
// against it.
constexpr float CRACK_BOX_SIZE = 1.012f;

// The crack points of each stage; stage s draws lists 0 … s.
const std::vector<std::vector<glm::ivec2>>& crack_points() {
    static const std::vector<std::vector<glm::ivec2>> lists = {
        {{8, 8}, {7, 7}, {9, 7}, {8, 9}},
        {{6, 6}, {5, 7}, {10, 6}, {9, 10}, {7, 10}, {6, 8}},
        {{4, 5}, {5, 4}, {11, 5}, {10, 11}, {5, 11}, {4, 9}, {12, 8}, {8, 4}},
        {{3, 3}, {4, 4}, {12, 4}, {11, 12}, {4, 12}, {3, 10}, {13, 7}, {8, 2}, {8, 13}, {2, 7}},
        {{2, 2}, {13, 2}, {13, 13}, {2, 13}, {1, 6}, {14, 6}, {6, 1}, {10, 14}, {1, 10}, {14, 10}},
        {{1, 1},
         {14, 1},
         {14, 14},
         {1, 14},
         {3, 6},
         {12, 6},
         {6, 3},
         {6, 12},
         {10, 3},
         {10, 12},
         {1, 8},
         {14, 8},
         {8, 1},
         {8, 14}},
    };
    return lists;
}

void paint_edge(Image& img, int x, int y, Color edge) {
    // Callers only step right or down, so the upper bounds are enough; the alpha test keeps an
    // edge from covering a crack point already painted.
    if (x < 16 && y < 16 && img.get_pixel(x, y).a < 0.1f) img.set_pixel(x, y, edge);
}

}  // namespace

Image Mining::make_crack_image(int stage) {
    Image img(16, 16);
    // Runs from 0.42 at stage 0 to 0.87 at stage 5.
    float strength = 0.42f + 0.09f * static_cast<float>(stage);
    Color dark(0.05f, 0.05f, 0.05f, std::clamp(strength, 0.4f, 0.88f));
    Color edge(0.18f, 0.18f, 0.18f, std::clamp(strength * 0.65f, 0.25f, 0.65f));
    for (int list = 0; list <= stage; ++list) {
        for (glm::ivec2 p : crack_points()[list]) {
            img.set_pixel(p.x, p.y, dark);
            paint_edge(img, p.x + 1, p.y, edge);
            if (list >= 2) paint_edge(img, p.x, p.y + 1, edge);
        }
    }
    return img;
}

void Mining::setup_overlay(Node& root) {
    for (int s = 0; s < CRACK_STAGES; ++s)
        _crack_textures.push_back(std::make_shared<Texture>(make_crack_image(s)));
    auto box = Node::make_box(glm::vec3(CRACK_BOX_SIZE), Color(1, 1, 1, 1), 0.0f, 0.999f, false);
    Material& m = *box->box()->material;
    m.transparency = Material::Transparency::AlphaBlend;
    m.unshaded = true;
    m.texture = _crack_textures[0];
    box->visible = false;
    _crack_box = root.add_child(std::move(box));
}

Mining::Dig Mining::start(glm::ivec3 cell, int block, float seconds) {
    // Returns before touching pos or elapsed, so a quick block leaves the remembered one as it
    // was.
    if (seconds <= INSTANT_BREAK) return {.breaks = true, .quick = true};
    pos = cell;
    id = block;
    elapsed = FIRST_CHIP;
    total = seconds;
    _fx_cd = 0.0f;
    return {.chipped = true};
}

void Mining::tick(float dt) {
    _instant_cd -= dt;
}

Mining::Dig Mining::hold_on(glm::ivec3 cell, int block, float seconds, float dt) {
    if (seconds <= INSTANT_BREAK) {
        // Compared with "at or below 0": subtracting dt never lands exactly on it.
        if (_instant_cd > 0.0f) return {.quick = true};
        return {.breaks = true, .quick = true};
    }
    // The id counts too: another block appearing in the same cell starts from zero, without the
    // tap's FIRST_CHIP.
    if (cell != pos || block != id) {
        pos = cell;
        id = block;
        elapsed = 0.0f;
        _fx_cd = 0.0f;
    }
    // Taken afresh each frame, so a changed break time applies at once while the seconds already
    // dug are kept.
    total = seconds;
    elapsed += dt;
    _fx_cd += dt;
    Dig dig;
    if (_fx_cd >= MINING_FX_PERIOD) {
        _fx_cd = 0.0f;
        dig.chipped = true;
    }
    dig.breaks = elapsed >= total;
    return dig;
}

void Mining::pause_after_quick_break() {
    _instant_cd = INSTANT_COOLDOWN;
}

void Mining::show_cracks(glm::ivec3 cell, float share) {
    share = std::clamp(share, 0.0f, 1.0f);
    // Half dug gives floor(0.5 × 6) = stage 3; a full share gives 6, which the clamp brings back
    // to 5.
    int stage = std::clamp(static_cast<int>(std::floor(share * CRACK_STAGES)), 0, CRACK_STAGES - 1);
    if (!_crack_box) return;
    _crack_box->position = glm::vec3(cell) + glm::vec3(0.5f);
    _crack_box->visible = true;
    _crack_box->box()->material->texture = _crack_textures[stage];
}

void Mining::reset() {
    pos = glm::ivec3(-1, -1, -1);
    id = 0;
    elapsed = total = 0.0f;
    // Clearing the pause lets the next hold break a quick block without waiting.
    _fx_cd = _instant_cd = 0.0f;
    if (_crack_box) _crack_box->visible = false;
}

bool Mining::hint_hold_now() {
    // Must be asked before reset, which sets pos.x to −1 and so rules the hint out.
    bool now = pos.x >= 0 && elapsed > 0.02f && elapsed < total && !_hold_hint_shown;
    if (now) _hold_hint_shown = true;
    return now;
}
