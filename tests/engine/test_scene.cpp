// Sections:
//   Nodes and the camera     rotations, transforms, boxes, labels, the projection
//   The sun and its shadows  the light's direction and the shadow cascades
//   The draw list            passes, order, lights and camera-attached nodes
//   Fitting labels           a sign's size on screen, its fade and its turn

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/draw_list.h"
#include "engine/label_fit.h"
#include "engine/rotation.h"
#include "engine/scene.h"
#include "engine/shadow_cascades.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;

void expect_near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

glm::vec3 facing_of(glm::vec3 rotation) {
    return -rotation_basis(rotation)[2];
}

// ---------------------------------------------------------------------------------------------
// Nodes and the camera

TEST(Rotation, YawPitchAndRollTurnTheForwardAxisAsAViewExpects) {
    struct Case {
        glm::vec3 rotation;
        glm::vec3 forward;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, -1}},
        {{0, PI / 2, 0}, {-1, 0, 0}},  // forward is (−sin yaw, 0, −cos yaw)
        {{0, PI, 0}, {0, 0, 1}},
        {{PI / 2, 0, 0}, {0, 1, 0}},  // positive pitch looks up
        {{PI / 4, PI / 2, 0},
         {-std::sqrt(0.5f), std::sqrt(0.5f), 0}},  // pitch is about the turned x
        {{0, 0, PI / 2}, {0, 0, -1}},              // roll keeps the view direction
    };
    for (const Case& c : cases) expect_near(facing_of(c.rotation), c.forward);
    // Roll turns the image: x goes to y.
    expect_near(rotation_basis({0, 0, PI / 2})[0], {0, 1, 0});
}

TEST(Rotation, FacingPointsTheForwardAxisAtTheTarget) {
    const glm::vec3 targets[] = {{3, 0, 0}, {0, 0, 5}, {-2, 4, -2}, {0, -1, 0}, {1, 1, 1}};
    glm::vec3 from(1, 2, 3);
    for (glm::vec3 t : targets) {
        glm::vec3 rot = rotation_facing(from, from + t);
        expect_near(facing_of(rot), glm::normalize(t));
        EXPECT_FLOAT_EQ(rot.z, 0.0f);  // upright
    }
    expect_near(rotation_facing(from, from), {0, 0, 0});
}

TEST(Node, GlobalTransformComposesTranslationRotationAndNonUniformScale) {
    Node root;
    Node* arm = root.add_group("arm");
    arm->position = {10, 0, 0};
    arm->rotation = {0, PI / 2, 0};
    arm->scale = {2, 3, 4};
    Node* hand = arm->add_group("hand");
    hand->position = {0, 1, -1};

    // The hand's offset is scaled by the arm's scale, then turned by its yaw, then moved.
    expect_near(hand->global_position(), glm::vec3(10, 0, 0) + glm::vec3(-4, 3, 0));
    glm::mat4 m = hand->global_transform();
    expect_near(glm::vec3(m * glm::vec4(1, 0, 0, 0)), {0, 0, -2});  // x scaled 2, turned to −z
    EXPECT_EQ(hand->parent(), arm);
}

TEST(Node, RemovingAChildFreesItsSubtreeAndRefusesStrangers) {
    Node root, stranger;
    Node* a = root.add_group("a");
    a->add_group("a1");
    root.add_group("b");
    EXPECT_FALSE(root.remove_child(&stranger));
    EXPECT_FALSE(root.remove_child(a->children().front().get()));  // a grandchild is not a child
    EXPECT_TRUE(root.remove_child(a));
    ASSERT_EQ(root.children().size(), 1u);
    EXPECT_EQ(root.children().front()->name, "b");
    root.clear_children();
    EXPECT_TRUE(root.children().empty());
}

TEST(Node, VisibilityHidesTheWholeSubtree) {
    Node root;
    Node* body = root.add_group();
    Node* head = body->add_group();
    EXPECT_TRUE(head->is_visible_in_tree());
    body->visible = false;
    EXPECT_FALSE(head->is_visible_in_tree());
}

TEST(Node, LookAtTurnsTheNodeTowardsATargetInItsParentsSpace) {
    Node n;
    n.position = {5, 1, 5};
    n.look_at({5, 1, 0});
    expect_near(facing_of(n.rotation), {0, 0, -1});
    n.look_at({8, 5, 5});
    expect_near(facing_of(n.rotation), {0.6f, 0.8f, 0});
    glm::vec3 before = n.rotation;
    n.look_at(n.position);
    expect_near(n.rotation, before);
}

TEST(Node, MakeBoxGivesEachBoxItsOwnMaterial) {
    struct Case {
        float emissive, alpha;
        bool shadow;
        Material::Transparency transparency;
        float energy;
    };
    const Case cases[] = {
        {0.0f, 1.0f, true, Material::Transparency::None, 0.0f},
        {0.0f, 0.99f, true, Material::Transparency::None, 0.0f},
        {0.0f, 0.985f, false, Material::Transparency::AlphaBlend, 0.0f},
        {2.6f, 0.5f, false, Material::Transparency::AlphaBlend, 2.6f},
        {1.8f, 1.0f, true, Material::Transparency::None, 1.8f},
    };
    Color color = Color::hex(0xffd54f);
    for (const Case& c : cases) {
        auto node = Node::make_box({0.44f, 0.58f, 0.44f}, color, c.emissive, c.alpha, c.shadow);
        ASSERT_NE(node->box(), nullptr);
        const Material& m = *node->box()->material;
        expect_near(node->scale, {0.44f, 0.58f, 0.44f});
        EXPECT_EQ(m.albedo, color.with_alpha(c.alpha));
        EXPECT_EQ(m.transparency, c.transparency);
        EXPECT_EQ(m.casts_shadow, c.shadow);
        EXPECT_FLOAT_EQ(m.emission_energy, c.energy);
        EXPECT_FLOAT_EQ(m.roughness, 0.76f);
        if (c.energy > 0) {
            EXPECT_EQ(m.emission, color);
        }
    }
    auto a = Node::make_box({1, 1, 1}, color);
    auto b = Node::make_box({1, 1, 1}, color);
    EXPECT_NE(a->box()->material, b->box()->material);
}

TEST(Node, MakeLabelIsABillboardOnlyUnturnedAndSmall) {
    struct Case {
        float yaw;
        int size;
        bool billboard;
    };
    const Case cases[] = {{0, 48, true},  {0, 54, true},    {0, 55, false},
                          {0, 68, false}, {180, 48, false}, {90, 20, false}};
    for (const Case& c : cases) {
        auto node = Node::make_label("✨ 星星", {1, 2, 3}, c.yaw, Color::hex(0xfff59d), c.size);
        const Label3D* label = node->label();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->billboard, c.billboard) << c.yaw << " " << c.size;
        EXPECT_EQ(label->font_size, c.size);
        EXPECT_EQ(label->outline_size, 16);
        EXPECT_EQ(label->outline_color, Color::hex(0x2b1c14));
        EXPECT_FLOAT_EQ(label->pixel_size, 0.011f);
        expect_near(node->position, {1, 2, 3});
    }
    auto sign = Node::make_label("牌子", {}, 90, Color());
    EXPECT_EQ(sign->label()->font_size, 68);
}

TEST(Node, FixedLabelTextFacesTheDirectionOfItsYaw) {
    for (float yaw : {0.0f, 90.0f, 180.0f, -45.0f}) {
        auto node = Node::make_label("字", {}, yaw, Color(), 68);
        glm::vec3 text_normal = glm::vec3(node->local_transform() * glm::vec4(0, 0, 1, 0));
        float t = glm::radians(yaw);
        expect_near(text_normal, {std::sin(t), 0, std::cos(t)});
    }
}

TEST(Camera, ProjectsWithASeventyDegreeVerticalFieldOfView) {
    Camera cam;
    EXPECT_FLOAT_EQ(cam.fov_degrees, 70.0f);
    EXPECT_FLOAT_EQ(cam.near, 0.12f);
    EXPECT_FLOAT_EQ(cam.far, 260.0f);
    cam.position = {48.5f, 24.5f, 34.5f};
    cam.look_at({48.5f, 16.5f, 68.0f});
    glm::mat4 vp = cam.projection_matrix(16.0f / 9.0f) * cam.view_matrix();
    glm::vec4 centre = vp * glm::vec4(48.5f, 16.5f, 68.0f, 1);
    EXPECT_NEAR(centre.x / centre.w, 0.0f, 1e-5f);
    EXPECT_NEAR(centre.y / centre.w, 0.0f, 1e-5f);
    // A point 35° above the view axis lands on the top edge.
    glm::vec3 up_edge = cam.position + cam.forward() * 10.0f +
                        cam.basis[1] * (10.0f * std::tan(glm::radians(35.0f)));
    glm::vec4 top = vp * glm::vec4(up_edge, 1);
    EXPECT_NEAR(top.y / top.w, 1.0f, 1e-4f);
    // The camera's own transform undoes the view.
    expect_near(glm::vec3(cam.view_matrix() * cam.transform() * glm::vec4(1, 2, 3, 1)), {1, 2, 3},
                1e-4f);
}

TEST(Camera, LookAtKeepsTheOldBasisWhenTheTargetGivesNoDirection) {
    Camera cam;
    cam.set_rotation({-0.3f, 1.0f, 0});
    glm::mat3 before = cam.basis;
    cam.look_at(cam.position);
    cam.look_at(cam.position + glm::vec3(0, 5, 0));  // straight up: no way to keep +y up
    EXPECT_EQ(cam.basis, before);
    cam.look_at({0, 0, -10});
    expect_near(cam.forward(), {0, 0, -1});
    expect_near(cam.basis[1], {0, 1, 0});
}

// ---------------------------------------------------------------------------------------------
// The sun and its shadows

TEST(SunLight, DirectionFollowsTheRotationLikeEveryOtherNode) {
    SunLight sun;
    expect_near(sun.direction, facing_of({-0.92f, 0.58f, 0}));
    EXPECT_LT(sun.direction.y, -0.7f);  // high in the sky, shining down
    sun.set_rotation({-0.85f, 0.58f, 0});
    expect_near(sun.direction, facing_of({-0.85f, 0.58f, 0}));
}

// Corners of the camera's view between two distances along its forward axis.
std::vector<glm::vec3> slice_corners(const Camera& cam, float aspect, float begin, float end) {
    float ty = std::tan(glm::radians(cam.fov_degrees) * 0.5f), tx = ty * aspect;
    std::vector<glm::vec3> out;
    for (float d : {begin, end})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                out.push_back(cam.position + cam.forward() * d + cam.basis[0] * (sx * tx * d) +
                              cam.basis[1] * (sy * ty * d));
    return out;
}

bool inside_clip(const glm::mat4& view_proj, glm::vec3 p) {
    glm::vec4 clip = view_proj * glm::vec4(p, 1.0f);
    for (int axis = 0; axis < 3; ++axis)
        if (std::abs(clip[axis]) > 1.0f + 1e-4f) return false;
    return true;
}

TEST(ShadowCascades, TheNearCascadeHoldsItsSliceAndTheWideOneEverythingInReach) {
    struct Case {
        int splits;
        glm::vec3 camera_rotation;
        glm::vec3 sun_rotation;
    };
    const Case cases[] = {
        {2, {-0.05f, PI, 0}, {-0.92f, 0.58f, 0}},
        {2, {-1.2f, 0.3f, 0}, {-0.85f, 0.58f, 0}},
        {1, {0.4f, -2.0f, 0}, {-0.78f, 0.45f, 0}},
        {2, {0, 0, 0}, {-PI / 2, 0, 0}},  // sun straight overhead
    };
    for (const Case& c : cases) {
        Camera cam;
        cam.position = {48.5f, 17.6f, 48.5f};
        cam.set_rotation(c.camera_rotation);
        SunLight sun;
        sun.set_rotation(c.sun_rotation);
        sun.shadow_splits = c.splits;
        ShadowCascades cascades;
        cascades.fit(cam, 16.0f / 9.0f, sun, 2048);
        ASSERT_EQ(cascades.count(), c.splits);
        const ShadowCascade& wide = cascades[c.splits - 1];
        EXPECT_TRUE(wide.wide);
        EXPECT_FLOAT_EQ(wide.end, 52.0f);
        if (c.splits == 2) {
            const ShadowCascade& near = cascades[0];
            EXPECT_FALSE(near.wide);
            EXPECT_FLOAT_EQ(near.begin, cam.near);
            EXPECT_NEAR(near.end, 52.0f * 0.28f, 1e-4f);
            EXPECT_FLOAT_EQ(wide.begin, near.end);
            EXPECT_LT(near.texel_world, wide.texel_world);  // sharper near by
            for (glm::vec3 p : slice_corners(cam, 16.0f / 9.0f, near.begin, near.end))
                EXPECT_TRUE(inside_clip(near.view_proj, p));
            // A caster well towards the sun lies in front of the near plane and gets flattened.
            glm::vec4 high = near.view_proj * glm::vec4(cam.position - sun.direction * 150.0f, 1);
            EXPECT_LT(high.z, -1.0f);
        }
        // Every point within the shadow distance, in any direction, is in the wide map.
        for (int i = 0; i < 64; ++i) {
            float a = 0.7f * i, b = 0.37f * i;
            glm::vec3 dir(std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b));
            glm::vec3 p = cam.position + dir * 51.9f;
            p.y = std::clamp(p.y, -15.0f, 95.0f);  // the bounds of the depth range
            EXPECT_TRUE(inside_clip(wide.view_proj, p)) << i;
        }
    }
}

TEST(ShadowCascades, ShadowMapsDoNotSwimWhileTheViewTurnsOrSlides) {
    SunLight sun;
    Camera cam;
    cam.position = {40.0f, 17.0f, 40.0f};
    ShadowCascades a, b, c;
    a.fit(cam, 1.5f, sun, 2048);
    cam.set_rotation({-0.3f, 1.7f, 0});             // turning keeps the cascade size
    cam.position += glm::vec3(0.013f, 0, -0.004f);  // sliding moves it by whole texels
    b.fit(cam, 1.5f, sun, 2048);
    EXPECT_FLOAT_EQ(a[0].texel_world, b[0].texel_world);
    // The same world point lands on the same sub-texel position in both near maps.
    glm::vec4 pa = a[0].view_proj * glm::vec4(12.3f, 4.5f, 6.7f, 1);
    glm::vec4 pb = b[0].view_proj * glm::vec4(12.3f, 4.5f, 6.7f, 1);
    for (int axis = 0; axis < 2; ++axis) {
        double texels = (pa[axis] - pb[axis]) * 0.5 * 2048.0;
        EXPECT_NEAR(texels, std::round(texels), 2e-2) << axis;
    }
    // The wide map ignores turning and small steps, and moves only by its step.
    EXPECT_EQ(a[1].view_proj, b[1].view_proj);
    cam.position += glm::vec3(3 * ShadowCascades::WIDE_STEP, 5.0f, 0);
    c.fit(cam, 1.5f, sun, 2048);
    EXPECT_NE(a[1].view_proj, c[1].view_proj);
    EXPECT_FLOAT_EQ(a[1].view_proj[2][2], c[1].view_proj[2][2]);  // same depth scale
    glm::vec4 qa = a[1].view_proj * glm::vec4(12.3f, 4.5f, 6.7f, 1);
    glm::vec4 qc = c[1].view_proj * glm::vec4(12.3f, 4.5f, 6.7f, 1);
    EXPECT_NEAR(qa.z, qc.z, 1e-5f);  // depth is measured across the fixed bounds
}

// ---------------------------------------------------------------------------------------------
// The draw list

class DrawListTest : public ::testing::Test {
  protected:
    static std::shared_ptr<const MeshData> quad() {
        auto m = std::make_shared<MeshData>();
        m->vertices.resize(3);
        m->indices = {0, 1, 2};
        return m;
    }
    static MaterialRef material(Material::Transparency t) {
        auto m = std::make_shared<Material>();
        m->transparency = t;
        return m;
    }

    Scene scene;
    DrawList list;
};

TEST_F(DrawListTest, HiddenSubtreesAndEmptyContentDrawNothing) {
    Node* shown = scene.root.add_child(Node::make_box({1, 1, 1}, Color()));
    Node* hidden = scene.root.add_group();
    hidden->visible = false;
    hidden->add_child(Node::make_box({1, 1, 1}, Color()));
    hidden->add_child(Node::make_light(Color(), 1, 5));
    scene.root.add_child(Node::make_label("", {}, 0, Color()));
    scene.root.add_child(Node::make_mesh(std::make_shared<MeshData>(), material({})));
    list.collect(scene);
    ASSERT_EQ(list.opaque_boxes.size(), 1u);
    EXPECT_EQ(list.opaque_boxes[0].material, shown->box()->material.get());
    EXPECT_TRUE(list.lights.empty());
    EXPECT_TRUE(list.labels.empty());
    EXPECT_TRUE(list.opaque_meshes.empty());
}

TEST_F(DrawListTest, SortsEachThingIntoItsPass) {
    using T = Material::Transparency;
    scene.root.add_child(Node::make_box({1, 1, 1}, Color(), 0, 0.5f));
    scene.root.add_child(Node::make_mesh(quad(), material(T::None)));
    scene.root.add_child(Node::make_mesh(quad(), material(T::AlphaCut)));
    scene.root.add_child(Node::make_mesh(quad(), material(T::AlphaBlend)));
    MeshHolder opaque{quad(), material(T::None), 1, {8, 0, 8}};
    MeshHolder plant{quad(), material(T::AlphaCut), 1, {8, 0, 8}};
    MeshHolder water{quad(), material(T::AlphaBlend), 1, {8, 0, 8}};
    MeshHolder cleared{nullptr, material(T::None), 2, {24, 0, 8}};
    scene.opaque_meshes = {&opaque, &cleared, nullptr};
    scene.plant_meshes = {&plant};
    scene.blended_meshes = {&water};
    list.collect(scene);
    EXPECT_EQ(list.blended_boxes.size(), 1u);
    EXPECT_TRUE(list.opaque_boxes.empty());
    EXPECT_EQ(list.opaque_meshes.size(), 2u);
    EXPECT_EQ(list.cut_meshes.size(), 2u);
    EXPECT_EQ(list.blended_meshes.size(), 2u);
    int world = 0;
    for (const auto* pass : {&list.opaque_meshes, &list.cut_meshes, &list.blended_meshes})
        for (const MeshDraw& m : *pass) world += m.world ? 1 : 0;
    EXPECT_EQ(world, 3);  // the chunk holders, not the node meshes
}

// While a panel covers the world its labels are left out; everything else is drawn as before.
TEST_F(DrawListTest, LabelsAreLeftOutWhileTheSceneHidesThem) {
    scene.root.add_child(Node::make_label("🏫 青禾小学", {0, 1, 0}, 0.0f, Color(1, 1, 1)));
    scene.root.add_child(Node::make_box({1, 1, 1}, Color()));
    list.collect(scene);
    EXPECT_EQ(list.labels.size(), 1u);
    scene.labels_shown = false;
    list.collect(scene);
    EXPECT_TRUE(list.labels.empty());
    EXPECT_EQ(list.opaque_boxes.size(), 1u);
    scene.labels_shown = true;
    list.collect(scene);
    EXPECT_EQ(list.labels.size(), 1u);
}

TEST_F(DrawListTest, OrdersBlendedThingsBackToFrontAndOpaqueOnesFrontToBack) {
    using T = Material::Transparency;
    scene.camera.position = {0, 0, 0};
    std::vector<MeshHolder> chunks;
    for (T t : {T::AlphaBlend, T::None, T::AlphaCut})
        for (float x : {24.0f, 120.0f, 8.0f, 56.0f})
            chunks.push_back({quad(), material(t), 1, {x, 5, 8}});
    for (std::size_t i = 0; i < chunks.size(); ++i)
        (i < 4   ? scene.blended_meshes
         : i < 8 ? scene.opaque_meshes
                 : scene.plant_meshes)
            .push_back(&chunks[i]);
    for (float z : {-3.0f, -30.0f, -9.0f}) {
        scene.root.add_child(Node::make_box({1, 1, 1}, Color(), 0, 0.4f))->position = {0, 0, z};
        scene.root.add_child(Node::make_label("字", {0, 1, z}, 0, Color(), 40));
    }
    list.collect(scene);
    auto distances = [](const auto& draws, auto where) {
        std::vector<float> d;
        for (const auto& draw : draws) d.push_back(glm::length(where(draw)));
        return d;
    };
    auto centre = [](const MeshDraw& m) { return m.center; };
    auto origin = [](const auto& draw) { return glm::vec3(draw.transform[3]); };
    auto far_first = [](const std::vector<float>& d) {
        return std::is_sorted(d.rbegin(), d.rend());
    };
    auto near_first = [](const std::vector<float>& d) {
        return std::is_sorted(d.begin(), d.end());
    };
    EXPECT_TRUE(far_first(distances(list.blended_meshes, centre)));
    EXPECT_TRUE(far_first(distances(list.blended_boxes, origin)));
    EXPECT_TRUE(far_first(distances(list.labels, origin)));
    EXPECT_TRUE(near_first(distances(list.opaque_meshes, centre)));
    EXPECT_TRUE(near_first(distances(list.cut_meshes, centre)));
    EXPECT_FLOAT_EQ(list.blended_meshes.front().center.x, 120.0f);
    EXPECT_FLOAT_EQ(list.opaque_meshes.front().center.x, 8.0f);
}

TEST_F(DrawListTest, KeepsTheEightPointLightsNearestTheCamera) {
    scene.camera.position = {50, 10, 50};
    for (int i = 0; i < 12; ++i) {
        Node* torch = scene.root.add_group();
        torch->position = {50.0f + (i % 2 ? 1 : -1) * (12 - i), 10, 50};  // nearer as i grows
        torch->add_child(Node::make_light(Color::hex(0xffab40), 1.7f, 6.5f))->position = {0, 0.85f,
                                                                                          0};
    }
    list.collect(scene);
    ASSERT_EQ(list.lights.size(), 8u);
    for (std::size_t i = 0; i < list.lights.size(); ++i) {
        EXPECT_NEAR(std::abs(list.lights[i].position.x - 50.0f), static_cast<float>(i + 1), 1e-4f);
        EXPECT_NEAR(list.lights[i].position.y, 10.85f, 1e-4f);
    }
    EXPECT_FLOAT_EQ(list.lights[0].light.range, 6.5f);
}

TEST_F(DrawListTest, CameraAttachedNodesFollowTheCamera) {
    scene.camera.position = {10, 20, 30};
    scene.camera.set_rotation({0, PI / 2, 0});  // looking along −x
    Node* held = scene.camera_attached.add_child(Node::make_box({0.2f, 0.2f, 0.2f}, Color()));
    held->position = {0.56f, -0.44f, -0.88f};
    list.collect(scene);
    ASSERT_EQ(list.opaque_boxes.size(), 1u);
    // Camera right is −z, forward −x.
    expect_near(glm::vec3(list.opaque_boxes[0].transform[3]), {10 - 0.88f, 20 - 0.44f, 30 - 0.56f});
}

// ---------------------------------------------------------------------------------------------
// Fitting labels

// A sign 3 cells wide and 0.8 high, its text facing +z, seen by a camera at `eye` looking at it.
struct SignView {
    glm::vec3 eye;
    float aspect = 16.0f / 9.0f;
    LabelFit fit(bool billboard = false) const {
        Camera camera;
        camera.position = eye;
        camera.look_at({0, 0, 0});
        return LabelFit::fit(glm::mat4(1.0f), {3.0f, 0.8f}, billboard, camera, aspect);
    }
};

float screen_height_share(const LabelFit& fit, const SignView& view) {
    float depth = glm::length(view.eye);
    float view_height = 2.0f * depth * std::tan(glm::radians(Camera::FOV_DEGREES) * 0.5f);
    return glm::length(glm::vec3(fit.model[1])) / view_height;
}

TEST(LabelFit, FarSignsKeepTheirSizeAndNearOnesAreCappedToAModestShareOfTheScreen) {
    // Far away the sign is small and drawn as it is.
    SignView far{{0, 0, 30}};
    LabelFit f = far.fit();
    EXPECT_FLOAT_EQ(f.alpha, 1.0f);
    expect_near(glm::vec3(f.model[0]), {3, 0, 0});
    expect_near(glm::vec3(f.model[1]), {0, 0.8f, 0});
    // Three cells away it would cover a fifth of the screen's height: capped, about its centre.
    for (float distance : {3.0f, 4.0f, 6.0f}) {
        SignView near{{0, 0, distance}};
        LabelFit n = near.fit();
        EXPECT_LE(screen_height_share(n, near), LabelFit::MAX_SCREEN_HEIGHT + 1e-4f) << distance;
        EXPECT_GT(screen_height_share(n, near), 0.5f * LabelFit::MAX_SCREEN_HEIGHT) << distance;
        expect_near(glm::vec3(n.model[3]), {0, 0, 0});
        // Shrunk alike in both directions: the text keeps its shape.
        EXPECT_NEAR(glm::length(glm::vec3(n.model[0])) / glm::length(glm::vec3(n.model[1])),
                    3.0f / 0.8f, 1e-3f);
    }
    // On a narrow upright screen a long sign is held to a share of the width instead.
    SignView upright{{0, 0, 8}, 390.0f / 844.0f};
    LabelFit u = upright.fit();
    float view_width =
        2.0f * 8.0f * std::tan(glm::radians(Camera::FOV_DEGREES) * 0.5f) * upright.aspect;
    EXPECT_LE(glm::length(glm::vec3(u.model[0])) / view_width, LabelFit::MAX_SCREEN_WIDTH + 1e-4f);
}

TEST(LabelFit, ASignFadesAsTheCameraComesCloseAndIsGoneAtArmsLength) {
    struct Case {
        float distance;
        float min_alpha, max_alpha;
    };
    const Case cases[] = {
        {LabelFit::FADE_FROM + 0.1f, 1.0f, 1.0f},
        {0.5f * (LabelFit::FADE_FROM + LabelFit::GONE_AT), 0.3f, 0.7f},
        {LabelFit::GONE_AT - 0.1f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        LabelFit f = SignView{{0, 0, c.distance}}.fit();
        EXPECT_GE(f.alpha, c.min_alpha) << c.distance;
        EXPECT_LE(f.alpha, c.max_alpha) << c.distance;
    }
    // Behind the camera nothing is drawn.
    Camera camera;
    camera.position = {0, 0, 10};
    camera.look_at({0, 0, 20});
    EXPECT_EQ(LabelFit::fit(glm::mat4(1.0f), {3, 0.8f}, false, camera, 1.0f).alpha, 0.0f);
}

// A sign that runs off an edge of the view fades as it leaves instead of being cut in half: whole
// on screen it is drawn, half off it is gone, up or sideways alike.
TEST(LabelFit, ASignRunningOffAnEdgeOfTheViewFadesAsItLeaves) {
    Camera camera;  // at the origin, looking along −z
    camera.look_at({0, 0, -1});
    const float aspect = 16.0f / 9.0f;
    const float half_h = 10.0f * std::tan(glm::radians(Camera::FOV_DEGREES) * 0.5f);
    const float half_w = half_h * aspect;
    struct Case {
        const char* name;
        glm::vec2 at;  // the sign's centre across the view, 10 cells ahead
        float min_alpha, max_alpha;
    };
    const Case cases[] = {
        {"in the middle", {0, 0}, 1, 1},
        {"its top on the top edge", {0, half_h - 0.4f}, 1, 1},
        {"a third of it over the top", {0, half_h - 0.4f + 0.27f}, 0.3f, 0.7f},
        {"half over the top", {0, half_h}, 0, 1e-3f},
        {"half off the left", {-half_w, 0}, 0, 1e-3f},
        {"a little off the right", {half_w - 1.5f + 0.1f, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        glm::mat4 at = glm::translate(glm::mat4(1.0f), glm::vec3(c.at, -10.0f));
        LabelFit f = LabelFit::fit(at, {3.0f, 0.8f}, false, camera, aspect);
        EXPECT_GE(f.alpha, c.min_alpha) << c.name;
        EXPECT_LE(f.alpha, c.max_alpha) << c.name;
    }
}

TEST(LabelFit, AFixedSignSeenFromBehindIsTurnedOverSoItReadsLeftToRight) {
    // From the front the text runs along +x, which is the camera's right.
    LabelFit front = SignView{{0, 0, 20}}.fit();
    EXPECT_GT(glm::vec3(front.model[0]).x, 0.0f);
    // From behind, the camera's right is −x: the text must run that way.
    LabelFit back = SignView{{0, 0, -20}}.fit();
    EXPECT_LT(glm::vec3(back.model[0]).x, 0.0f);
    expect_near(glm::vec3(back.model[1]), {0, 0.8f, 0});
    // A billboard turns with the camera's own right, wherever it stands.
    for (glm::vec3 eye : {glm::vec3(20, 0, 0), glm::vec3(-20, 5, 0), glm::vec3(0, 0, -20)}) {
        Camera camera;
        camera.position = eye;
        camera.look_at({0, 0, 0});
        LabelFit b = SignView{eye}.fit(true);
        EXPECT_GT(glm::dot(glm::vec3(b.model[0]), camera.basis[0]), 2.9f);
    }
}

}  // namespace
