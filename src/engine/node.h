#pragma once
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/color.h"
#include "engine/material.h"
#include "engine/mesh.h"

// The shared unit box (1 × 1 × 1, centred on the node), drawn with a material of its own; the
// node's scale is the box's size.
struct BoxShape {
    MaterialRef material;
};

// A triangle mesh in the node's space.
struct MeshShape {
    std::shared_ptr<const MeshData> mesh;
    MaterialRef material;
};

// Text on a quad, unlit and casting no shadow. A fixed label's text faces +z of its node; a
// billboard always faces the camera.
struct Label3D {
    static constexpr float PIXEL_SIZE = 0.011f;  // world units per texture pixel
    static constexpr int OUTLINE_SIZE = 16;
    static constexpr Color OUTLINE_COLOR = Color::hex(0x2b1c14);

    std::string text;
    Color color = Color(1, 1, 1, 1);
    int font_size = 68;
    int outline_size = OUTLINE_SIZE;
    Color outline_color = OUTLINE_COLOR;
    float pixel_size = PIXEL_SIZE;
    bool billboard = false;
};

// Light from the node's position, fading to nothing at `range`.
struct PointLight {
    Color color = Color(1, 1, 1, 1);
    float energy = 1.0f;
    float range = 5.0f;
};

// A node of the 3D world tree: a transform (position, rotation, non-uniform scale), a visibility
// that hides the whole subtree, owned children, and at most one thing it draws or emits. A node
// with no content is a plain group or pivot.
class Node {
  public:
    using Content = std::variant<std::monostate, BoxShape, MeshShape, Label3D, PointLight>;

    Node() = default;
    explicit Node(Content node_content) : content(std::move(node_content)) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // radians, see engine/rotation.h
    glm::vec3 scale{1.0f};
    bool visible = true;
    Content content;

    BoxShape* box() { return std::get_if<BoxShape>(&content); }
    const BoxShape* box() const { return std::get_if<BoxShape>(&content); }
    MeshShape* mesh() { return std::get_if<MeshShape>(&content); }
    const MeshShape* mesh() const { return std::get_if<MeshShape>(&content); }
    Label3D* label() { return std::get_if<Label3D>(&content); }
    const Label3D* label() const { return std::get_if<Label3D>(&content); }
    PointLight* light() { return std::get_if<PointLight>(&content); }
    const PointLight* light() const { return std::get_if<PointLight>(&content); }

    // Takes ownership and returns the child, which lives until removed or until this node dies.
    Node* add_child(std::unique_ptr<Node> child);
    Node* add_group(const std::string& group_name = "");
    // Frees the child and its subtree; false if it is not a child of this node.
    bool remove_child(const Node* child);
    void clear_children();
    Node* parent() const { return _parent; }
    const std::vector<std::unique_ptr<Node>>& children() const { return _children; }

    glm::mat4 local_transform() const;
    glm::mat4 global_transform() const;
    glm::vec3 global_position() const;
    // Visible itself and through every ancestor.
    bool is_visible_in_tree() const;
    // Turns the node upright so that its −z axis points at `target`, given in the parent's space.
    void look_at(glm::vec3 target);

    // A box of the given size in `color` with its own material: alpha blended when alpha is below
    // 0.99, glowing in its own colour when `emissive` is above 0.
    static std::unique_ptr<Node> make_box(glm::vec3 size, Color color, float emissive = 0.0f,
                                          float alpha = 1.0f, bool casts_shadow = true);
    // A label turned by `yaw_degrees` about the vertical axis; a billboard exactly when the yaw
    // is 0 and the font is smaller than 55.
    static std::unique_ptr<Node> make_label(const std::string& text, glm::vec3 at,
                                            float yaw_degrees, Color color, int font_size = 68);
    static std::unique_ptr<Node> make_light(Color color, float energy, float range);
    static std::unique_ptr<Node> make_mesh(std::shared_ptr<const MeshData> mesh,
                                           MaterialRef material);

  private:
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
};
