#pragma once
// The player arena with its surface maps brought up to date and the entity manager's herd,
// zombies and bursts cleared, so creature tests see only what they put there. The floor is
// stone, which counts as natural ground: animals walk on it and zombies may rise from it.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/entities/entities.h"
#include "game/entities/model_kit.h"
#include "harness/player_arena.h"

class CreatureField : public PlayerArena {
  protected:
    void SetUp() override {
        PlayerArena::SetUp();
        h.game.world->rebuild_surface();
        e().animals.clear();
        e().zombies.clear();
        e().particles.clear();
        h.frames(1);
    }

    EntityMgr& e() { return *h.game.entities; }

    // The dump's entities of one kind.
    std::vector<nlohmann::json> dumped(const std::string& kind) {
        std::vector<nlohmann::json> out;
        nlohmann::json d = h.dump();
        for (const nlohmann::json& v : d["entities"])
            if (v["kind"] == kind) out.push_back(v);
        return out;
    }

    static glm::vec3 pos_of(const nlohmann::json& v) {
        return glm::vec3(v["pos"][0].get<float>(), v["pos"][1].get<float>(),
                         v["pos"][2].get<float>());
    }

    static float ground_gap(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    void step_seconds(float s) {
        h.frames(static_cast<int>(s / GameHarness::FRAME_SECONDS + 0.5f));
    }
};
