#include "game/entities/entities.h"

#include "engine/node.h"
#include "game/world/world.h"

namespace {

constexpr float QUARTER_TURN = 1.5707963f;
constexpr float DOOR_OPEN_TURN = 0.46f * 3.14159265f;

Node* add_box(Node& to, glm::vec3 size, glm::vec3 at, Color color, float emissive = 0.0f,
              bool casts_shadow = true) {
    Node* box = to.add_child(EntityMgr::_make_box(size, color, emissive, 1.0f, casts_shadow));
    box->position = at;
    return box;
}

}  // namespace

EntityMgr::EntityMgr(Node& parent) : _root(parent.add_group("entities")) {
    _props = _root->add_group("props");
}

void EntityMgr::setup(WorldData* w) {
    _world = w;
    _root->clear_children();
    _props = _root->add_group("props");
    sync_props();
}

std::unique_ptr<Node> EntityMgr::_make_box(glm::vec3 size, Color color, float emissive, float alpha,
                                           bool casts_shadow) {
    return Node::make_box(size, color, emissive, alpha, casts_shadow);
}

std::unique_ptr<Node> EntityMgr::_make_label(const std::string& text, glm::vec3 at,
                                             float yaw_degrees, Color color, int font_size) {
    return Node::make_label(text, at, yaw_degrees, color, font_size);
}

Node* EntityMgr::_add_sign(const std::string& text, glm::vec3 at, float yaw_degrees, Color color) {
    return _root->add_child(_make_label(text, at, yaw_degrees, color, 68));
}

void EntityMgr::sync_props() {
    _props->clear_children();
    chest_nodes.clear();
    if (!_world) return;
    _build_torches();
    _build_doors();
    _build_beds();
    _build_chests();
}

void EntityMgr::_build_torches() {
    int lit = 0;
    for (const TorchRecord& t : _world->torches) {
        Node* torch = _props->add_group("torch");
        torch->position = glm::vec3(t.x + 0.5f, static_cast<float>(t.y), t.z + 0.5f);
        add_box(*torch, {0.14f, 0.64f, 0.14f}, {0, 0.32f, 0}, Color::hex(0x795548), 0.0f, false);
        add_box(*torch, {0.2f, 0.22f, 0.2f}, {0, 0.72f, 0}, Color::hex(0xffb74d), 3.0f, false);
        // Only the first few torches light their surroundings: lights are the costly part.
        if (lit++ < MAX_TORCH_LIGHTS) {
            Node* light = torch->add_child(Node::make_light(Color::hex(0xffab40), 1.7f, 6.5f));
            light->position = glm::vec3(0, 0.85f, 0);
        }
    }
}

void EntityMgr::_build_doors() {
    for (const DoorRecord& d : _world->doors) {
        Node* door = _props->add_group("door");
        door->position = glm::vec3(d.x + 0.5f, d.y + 1.0f, d.z + 0.5f);
        door->rotation.y = d.dir * QUARTER_TURN + (d.open ? DOOR_OPEN_TURN : 0.0f);
        add_box(*door, {0.88f, 1.96f, 0.11f}, {0, 0, 0}, Color::hex(0x9b6a3e));
        add_box(*door, {0.08f, 0.08f, 0.16f}, {0.3f, -0.05f, 0}, Color::hex(0xffd54f), 0.6f);
    }
}

void EntityMgr::_build_beds() {
    for (const BedRecord& b : _world->beds) {
        Node* bed = _props->add_group("bed");
        bed->position = glm::vec3(b.x + 1.0f, b.y + 0.25f, b.z + 0.5f);
        add_box(*bed, {1.9f, 0.42f, 0.9f}, {0, 0, 0}, Color::hex(0xe53935));
        add_box(*bed, {0.36f, 0.14f, 0.7f}, {-0.7f, 0.27f, 0}, Color::hex(0xffffff));
    }
}

void EntityMgr::_build_chests() {
    for (const ChestRecord& c : _world->chests) {
        Node* chest = _props->add_group("chest");
        chest->position = glm::vec3(c.x + 0.5f, static_cast<float>(c.y), c.z + 0.5f);
        Color body = c.opened ? Color::hex(0x795548) : Color::hex(0xb87333);
        add_box(*chest, {0.76f, 0.56f, 0.62f}, {0, 0.34f, 0}, body, c.opened ? 0.0f : 0.4f);
        Node* lid = add_box(*chest, {0.8f, 0.16f, 0.66f}, {0, 0.68f, c.opened ? 0.18f : 0.0f},
                            Color::hex(0xffd54f), c.opened ? 0.2f : 1.8f);
        if (c.opened) lid->rotation.x = -0.55f;
        chest_nodes.push_back(chest);
    }
}
