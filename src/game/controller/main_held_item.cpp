#include "engine/node.h"
#include "game/world/blocks.h"
#include "game/controller/main.h"

namespace {

using B = Blocks;

struct HeldPart {
    glm::vec3 size;
    glm::vec3 at;
    std::uint32_t color;
    float glow;
};

std::vector<HeldPart> held_parts(int id) {
    switch (id) {
        case B::SWORD_ITEM:
            return {{{0.04f, 0.34f, 0.02f}, {0, 0.14f, 0}, 0xffd54f, 2.2f},
                    {{0.15f, 0.035f, 0.035f}, {0, -0.02f, 0}, 0xff8f00, 1.0f},
                    {{0.04f, 0.04f, 0.042f}, {0, -0.02f, 0}, 0x29b6f6, 2.5f},
                    {{0.03f, 0.11f, 0.03f}, {0, -0.09f, 0}, 0x6d4c41, 0.0f}};
        case B::AXE_ITEM:
            return {{{0.032f, 0.32f, 0.032f}, {0, 0.02f, 0}, 0x8d6e63, 0.0f},
                    {{0.13f, 0.1f, 0.036f}, {-0.05f, 0.12f, 0}, 0xcfd8dc, 0.3f}};
        case B::TORCH_ITEM:
            return {{{0.04f, 0.24f, 0.04f}, {0, -0.02f, 0}, 0x795548, 0.0f},
                    {{0.065f, 0.075f, 0.065f}, {0, 0.12f, 0}, 0xffb74d, 2.8f}};
        case B::DISC_11_ITEM:
        case B::DISC_13_ITEM: {
            bool eleven = id == B::DISC_11_ITEM;
            return {{{0.18f, 0.18f, 0.02f}, {0, 0, 0}, eleven ? 0x263238u : 0x37474fu, 0.2f},
                    {{0.07f, 0.07f, 0.026f}, {0, 0, 0}, eleven ? 0xb0bec5u : 0xffd54fu, 1.8f}};
        }
        case B::HIM_STAFF_ITEM:
            return {{{0.036f, 0.34f, 0.036f}, {0, -0.02f, 0}, 0x311b92, 0.8f},
                    {{0.11f, 0.11f, 0.11f}, {0, 0.16f, 0}, 0xffffff, 3.6f},
                    {{0.15f, 0.04f, 0.15f}, {0, 0.16f, 0}, 0xb388ff, 2.4f}};
        default: {
            const BlockDef& def = B::get_def(id);
            return {{{0.15f, 0.15f, 0.15f}, {0, 0, 0}, 0, def.emissive() ? 1.5f : 0.0f}};
        }
    }
}

}  // namespace

void Main::_refresh_held_mesh() {
    if (!held_root) return;
    held_root->clear_children();
    for (const HeldPart& part : held_parts(selected_item)) {
        Color color = part.color ? Color::hex(part.color) : B::get_def(selected_item).color;
        auto box = Node::make_box(part.size, color, part.glow, 1.0f, false);
        box->box()->material->roughness = 0.72f;
        box->position = part.at;
        held_root->add_child(std::move(box));
    }
}
