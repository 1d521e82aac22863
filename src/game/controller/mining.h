#pragma once
// game/controller/: mining, the break button's hold on one block, beside the break ladder that
// decides when the button digs at all.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/image.h"
#include "engine/texture.h"

class Node;

// What the break action did, which is what a hold of the button may still do: after mining,
// a melee hit or nothing it stays free; a door opened or shut may still be taken down by the
// long press; any other interaction, or a door taken, uses the hold up until it is released.
enum class BreakHold { Free, OnDoor, Spent };

// The hold of the break button and the block it is mining: how long it has dug and needs, the
// chips' rhythm, and the cracks drawn over the block. It lives for the whole run; the block
// mined is forgotten whenever the hold ends or moves off it. It breaks nothing itself: it says
// when a block is due, and Main breaks it.
class Mining {
  public:
    static constexpr int CRACK_STAGES = 6;
    static constexpr float INSTANT_BREAK = 0.05f;  // break times at or below need no mining

    // The crack texture of a stage, 0 (first chips) to CRACK_STAGES − 1 (about to break).
    static Image make_crack_image(int stage);
    // Paints the cracks once and hangs their box, hidden, under `root`.
    void setup_overlay(Node& root);

    bool button_held = false;
    BreakHold hold = BreakHold::Free;  // of the hold under way; free when released
    // The block mined, (−1, −1, −1) when none, and its seconds dug and needed.
    glm::ivec3 pos{-1, -1, -1};
    int id = 0;
    float elapsed = 0.0f, total = 0.0f;

    // What a tap or a frame of digging did: a chip flew off (a sound and a burst), and the
    // block is due to break now; `quick` for one that needs no mining, after whose break
    // `pause_after_quick_break` holds the next one back a little.
    struct Dig {
        bool chipped = false;
        bool breaks = false;
        bool quick = false;
    };

    // A tap on a block taking `seconds` to break: a quick block breaks at once, any other
    // starts being mined.
    Dig start(glm::ivec3 cell, int block, float seconds);
    // Every frame, first: runs down the pause after a quick break.
    void tick(float dt);
    // A frame of the hold on `cell`: a new block starts over, a quick one breaks after each
    // pause.
    Dig hold_on(glm::ivec3 cell, int block, float seconds, float dt);
    void pause_after_quick_break();
    // The share of the block dug, 0 to 1.
    float ratio() const { return total > 0.0f ? elapsed / total : 0.0f; }
    // The cracks over `cell` at the stage of `ratio`.
    void show_cracks(glm::ivec3 cell, float ratio);
    // Nothing mined any more: the cracks hidden.
    void reset();
    // The hint that a hold digs is given once a run, the first time a hold ends too soon; true
    // when it is to be given now.
    bool hint_hold_now();

  private:
    float _fx_cd = 0.0f, _instant_cd = 0.0f;
    bool _hold_hint_shown = false;
    std::vector<TextureRef> _crack_textures;
    Node* _crack_box = nullptr;
};
