#pragma once
// game/controller/: the player's motion. It reads the current realm's grid and nothing else:
// Main hands it the stick and the buttons, reads back what happened (a jump, a splash, a bounce)
// and turns that into sounds, noises and the camera.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class WorldData;

// The player's body: a 0.6 × 1.76 × 0.6 box standing on its feet. It moves axis by axis against
// solid cells and closed doors, so sliding along a wall keeps the free axis, walks up and down
// one-cell steps in stride, swims, flies and glides. Its state lives for the whole run; every
// trip, teleport and load puts the body somewhere new (`put`).
class PlayerMotion {
  public:
    struct State {
        glm::vec3 feet{48.5f, 16.0f, 48.5f};
        glm::vec3 velocity{0.0f};  // cells per second
        float yaw = 3.14159265f;   // the way the body faces, 0 towards −z
        // Cells the eye and the drawn body still trail the feet after a step up (below 0: down);
        // back to 0 within a few frames, and at once when the body is put somewhere.
        float step_ease = 0.0f;
        bool on_ground = false, in_water = false, in_lava = false;
        bool flying = false, sneaking = false;
    };

    // What changes the way the body moves besides the stick and the buttons; Main sets them
    // every frame from the player's powers and rides.
    struct Powers {
        bool speed_boost = false;           // the boost's seconds still run
        bool him = false;                   // HIM mode: faster, and a higher jump
        bool swift_sneak = false;           // the ancient city's boots
        bool riding_ghast = false;          // rides the air as flying does
        bool gliding = false;               // the elytra carries the body this frame
        glm::vec3 look{0.0f, 0.0f, -1.0f};  // the view a glide follows
    };

    State state;

    // Whether a body standing at `feet` overlaps a solid cell or a closed door of `grid`.
    static bool collides(const WorldData& grid, glm::vec3 feet);
    // Whether a block placed at `cell` would overlap a body at `feet`. The box tested is a little
    // smaller than the body, so a block can go right beside or under the feet.
    static bool overlaps(glm::ivec3 cell, glm::vec3 feet);

    // `move`: the wanted horizontal way in the world, at most 1 long; `jump` and `descend`: the
    // buttons, held (up and down while flying, swimming up).
    void set_input(glm::vec3 move, bool jump, bool descend);
    void set_powers(const Powers& powers);
    // Looks at the cell at the feet for water and lava; first in every frame, and on its own
    // while a ride carries the body.
    void probe_liquids(const WorldData& grid);
    // One frame of moving, after `probe_liquids`.
    void update(const WorldData& grid, float dt);
    // Puts the body somewhere at rest, in the air until the next frame says otherwise.
    void put(glm::vec3 at);

    // What the last frame did.
    bool entered_water() const { return _entered_water; }
    bool has_jumped() const { return _jumped; }
    glm::vec3 jumped_from() const { return _jumped_from; }
    bool bounced() const { return _bounced; }  // off an aercloud

  private:
    float _move_speed(const WorldData& grid, bool air_ride) const;
    // The velocity of each way of moving: riding the air, gliding, swimming, walking.
    void _air_ride_move();
    void _glide_move(float dt);
    void _swim_move(float dt);
    void _walk_move(float dt);
    // Moves along x, then z, taking a one-cell step up in stride when walking on the ground;
    // true when an axis stayed blocked.
    bool _move_horizontally(const WorldData& grid, float dt);
    void _step_down(const WorldData& grid);
    void _ease_step(float dt);
    void _move_vertically(const WorldData& grid, float dt);

    glm::vec3 _move{0.0f};
    bool _jump = false, _descend = false;
    Powers _powers;
    bool _entered_water = false, _jumped = false, _bounced = false;
    glm::vec3 _jumped_from{0.0f};
};
