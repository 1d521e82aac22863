#include <cmath>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "game/entities/model_kit.h"
#include "game/entities/player_body.h"
#include "harness/game_harness.h"

namespace {

// The boxes of a model in world space, nearest the model's own −z side first.
std::vector<const Node*> boxes_under(const Node& n) {
    std::vector<const Node*> out;
    if (n.box()) out.push_back(&n);
    for (const auto& c : n.children())
        for (const Node* b : boxes_under(*c)) out.push_back(b);
    return out;
}

glm::vec3 eyes_centre(const Node& body) {
    // The eyes are the small dark boxes on the front of the head (height 1.58).
    glm::vec3 sum(0.0f);
    int n = 0;
    for (const Node* b : boxes_under(body)) {
        if (std::abs(b->position.y - 1.58f) < 1e-3f && b->scale.x < 0.11f) {
            sum += b->global_position();
            ++n;
        }
    }
    return n ? sum / static_cast<float>(n) : glm::vec3(0.0f);
}

}  // namespace

TEST(PlayerBody, TheModelFacesItsYaw) {
    Node root;
    PlayerBody body(root);
    body.rebuild("boy", false, false, false);
    for (float yaw : {0.0f, 1.0f, 3.14159265f, -2.2f}) {
        body.update(glm::vec3(10.0f, 5.0f, 10.0f), yaw, false, 0.0f, 0.0f, true);
        glm::vec3 eyes = eyes_centre(*body.node());
        glm::vec3 ahead = model_kit::forward_of(yaw);
        glm::vec3 from_neck = eyes - glm::vec3(10.0f, 6.58f, 10.0f);
        EXPECT_GT(glm::dot(glm::normalize(from_neck), ahead), 0.9f) << "yaw " << yaw;
    }
}

TEST(PlayerBody, LegsSwingOppositeWhileWalkingAndStandStraightAtRest) {
    Node root;
    PlayerBody body(root);
    body.rebuild("girl", false, false, false);
    std::vector<Node*> limbs;
    for (const auto& c : body.node()->children())
        if (c->name == "limb") limbs.push_back(c.get());
    ASSERT_EQ(limbs.size(), 4u);  // left leg, right leg, left arm, right arm
    body.update(glm::vec3(0.0f), 0.0f, true, 1.4f, 0.0f, true);
    EXPECT_GT(std::abs(limbs[0]->rotation.x), 0.3f);
    EXPECT_FLOAT_EQ(limbs[0]->rotation.x, -limbs[1]->rotation.x);
    EXPECT_LT(limbs[2]->rotation.x * limbs[0]->rotation.x, 0.0f);  // arms against the legs
    body.update(glm::vec3(0.0f), 0.0f, false, 1.4f, 0.0f, true);
    for (Node* limb : limbs) EXPECT_FLOAT_EQ(limb->rotation.x, 0.0f);
    body.update(glm::vec3(0.0f), 0.0f, false, 0.0f, 0.5f, true);  // mid-swing of an action
    EXPECT_LT(limbs[3]->rotation.x, -1.0f);
}

TEST(PlayerBody, CrownAndCapeAreEarnedButHimWearsNeither) {
    struct Case {
        const char* skin;
        bool powered;
        const char* built;
        bool crown, cape;
    };
    const Case cases[] = {
        {"boy", false, "boy", true, true},     {"girl", false, "girl", true, true},
        {"robot", false, "robot", true, true},  // an unknown skin is the boy's body
        {"him", false, "him", false, false},   {"girl", true, "him", false, false},
    };
    for (const Case& c : cases) {
        Node root;
        PlayerBody body(root);
        body.rebuild(c.skin, true, true, c.powered);
        EXPECT_EQ(body.skin(), c.built);
        EXPECT_EQ(body.has_crown(), c.crown) << c.skin;
        EXPECT_EQ(body.has_cape(), c.cape) << c.skin;
        EXPECT_FALSE(body.visible());  // shown only by the first update in a third-person view
    }
}

TEST(PlayerBody, OnlyThePoweredHimCarriesALight) {
    for (bool powered : {false, true}) {
        Node root;
        PlayerBody::build_him_body(root, powered);
        int lights = 0;
        for (const auto& c : root.children()) lights += c->light() ? 1 : 0;
        EXPECT_EQ(lights, powered ? 1 : 0);
    }
}

TEST(PlayerBodyInGame, ShowsInBothThirdPersonViewsWithTheEarnedCrown) {
    GameHarness h;
    h.game.progress.eggs.fill(true);
    h.action("appearance_changed", {"girl", "cat", "true"});
    h.start_playing();
    nlohmann::json model = h.dump()["player_model"];
    EXPECT_EQ(model["skin"], "girl");
    EXPECT_EQ(model["crown"], true);
    EXPECT_EQ(model["cape"], false);
    EXPECT_EQ(model["visible"], false);  // first person
    for (bool expect_visible : {true, true, false}) {
        h.action("toggle_view_pressed");
        h.frames(1);
        EXPECT_EQ(h.dump()["player_model"]["visible"], expect_visible);
    }
}

// The child's face is the avatar's: eyes with a light in each, cheeks, and a smile below the
// eyes whose corners sit higher than its middle, for the boy and the girl alike.
TEST(PlayerBody, TheChildsFaceHasTheAvatarsEyesCheeksAndSmile) {
    for (const char* skin : {"boy", "girl"}) {
        Node root;
        PlayerBody body(root);
        body.rebuild(skin, false, false, false);
        std::vector<const Node*> eyes, cheeks, smile;
        for (const Node* b : boxes_under(root)) {
            if (b->name == "eye") eyes.push_back(b);
            if (b->name == "cheek") cheeks.push_back(b);
            if (b->name == "smile") smile.push_back(b);
        }
        ASSERT_EQ(eyes.size(), 2u) << skin;
        EXPECT_EQ(cheeks.size(), 2u) << skin;
        ASSERT_EQ(smile.size(), 3u) << skin;
        float middle = 1e9f, corners = -1e9f;
        for (const Node* s : smile) {
            EXPECT_LT(s->position.y, eyes[0]->position.y - 0.08f) << skin;
            if (std::abs(s->position.x) < 1e-3f)
                middle = s->position.y;
            else
                corners = std::max(corners, s->position.y);
        }
        EXPECT_GT(corners, middle) << skin;  // it smiles
        // Everything of the face is on the front of the head, where the model looks (−z).
        for (const Node* n : {eyes[0], cheeks[0], smile[0]}) EXPECT_LT(n->position.z, -0.23f);
    }
}
