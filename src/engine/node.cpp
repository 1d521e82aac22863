/*
 * Builds and queries a tree of scene nodes in which a parent owns its children and a child keeps a
 * plain pointer back up. World transforms and visibility are not cached but worked out by walking
 * those parent pointers on request, so a change to an ancestor shows at once. The factories return
 * unattached nodes, which join a tree through `add_child`.
 */
#include "engine/node.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/rotation.h"

namespace {

constexpr float BOX_ROUGHNESS = 0.76f;
constexpr float BLEND_BELOW_ALPHA = 0.99f;
constexpr int BILLBOARD_BELOW_FONT_SIZE = 55;

}  // namespace

Node* Node::add_child(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    // The returned pointer stays good while siblings are added, because the vector moves only the
    // owning pointers and not the nodes. It ends when the child is removed.
    child->_parent = this;
    _children.push_back(std::move(child));
    return _children.back().get();
}

Node* Node::add_group(const std::string& group_name) {
    auto group = std::make_unique<Node>();
    group->name = group_name;
    return add_child(std::move(group));
}

// Searches direct children only. A match is destroyed along with its whole subtree, so pointers
// into it must be dropped.
bool Node::remove_child(const Node* child) {
    auto it = std::find_if(_children.begin(), _children.end(),
                           [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == _children.end()) return false;
    _children.erase(it);
    return true;
}

void Node::clear_children() {
    _children.clear();
}

glm::mat4 Node::local_transform() const {
    glm::mat3 basis = rotation_basis(rotation);
    glm::mat4 m(1.0f);
    // Scaling the rotated columns applies scale first, then rotation, then position, so size
    // follows the node's own axes.
    for (int c = 0; c < 3; ++c) m[c] = glm::vec4(basis[c] * scale[c], 0.0f);
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

glm::mat4 Node::global_transform() const {
    glm::mat4 m = local_transform();
    // Each ancestor multiplies from the left, making the root's transform the last to act on a
    // point.
    for (const Node* p = _parent; p; p = p->_parent) m = p->local_transform() * m;
    return m;
}

glm::vec3 Node::global_position() const {
    return glm::vec3(global_transform()[3]);
}

bool Node::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->visible) return false;
    return true;
}

void Node::look_at(glm::vec3 target) {
    // The target is in the parent's space, like `position`. One equal to it gives no direction, so
    // the old rotation stays.
    if (target != position) rotation = rotation_facing(position, target);
}

std::unique_ptr<Node> Node::make_box(glm::vec3 size, Color color, float emissive, float alpha,
                                     bool casts_shadow) {
    auto material = std::make_shared<Material>();
    material->albedo = color.with_alpha(alpha);
    material->roughness = BOX_ROUGHNESS;
    // An alpha of 0.98 blends, while 0.99 and above is drawn as opaque.
    if (alpha < BLEND_BELOW_ALPHA) material->transparency = Material::Transparency::AlphaBlend;
    if (emissive > 0.0f) {
        material->emission = color.with_alpha(1.0f);
        material->emission_energy = emissive;
    }
    material->casts_shadow = casts_shadow;
    auto node = std::make_unique<Node>(BoxShape{std::move(material)});
    // Size is carried as the node's scale, so children added to a box are stretched with it.
    node->scale = size;
    return node;
}

std::unique_ptr<Node> Node::make_label(const std::string& text, glm::vec3 at, float yaw_degrees,
                                       Color color, int font_size) {
    Label3D label;
    label.text = text;
    label.color = color;
    label.font_size = font_size;
    // Size 54 with no yaw turns to face the camera; size 55, or a yaw of 90, stays fixed in the
    // world.
    label.billboard = yaw_degrees == 0.0f && font_size < BILLBOARD_BELOW_FONT_SIZE;
    auto node = std::make_unique<Node>(std::move(label));
    node->position = at;
    node->rotation.y = glm::radians(yaw_degrees);
    return node;
}

std::unique_ptr<Node> Node::make_light(Color color, float energy, float range) {
    return std::make_unique<Node>(PointLight{color, energy, range});
}

std::unique_ptr<Node> Node::make_mesh(std::shared_ptr<const MeshData> mesh, MaterialRef material) {
    return std::make_unique<Node>(MeshShape{std::move(mesh), std::move(material)});
}
