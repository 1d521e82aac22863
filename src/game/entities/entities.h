#pragma once
// game/entities/: every moving or decorative model of the current realm. The entity manager
// (this file, its definitions spread over entities_*.cpp by topic) and one file pair per kind of
// creature or effect: player_body, pet, animals, zombies, bosses, collectibles (eggs, villains,
// signs and the plaza's props), projectiles, primed_tnt, lightning, particles, warden,
// ender_dragon, and the realms' own: blazes and piglins (the nether), breezes (the overworld's
// trial chamber), shanhai_beasts (the mountain-and-sea realm); creature_kinds holds the table of
// what a swing and a strike do to each kind, and model_kit.h the helpers the models build with.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/color.h"
#include "game/entities/animals.h"
#include "game/entities/blazes.h"
#include "game/entities/bosses.h"
#include "game/entities/breezes.h"
#include "game/entities/collectibles.h"
#include "game/entities/creature_kinds.h"
#include "game/entities/ender_dragon.h"
#include "game/entities/lightning.h"
#include "game/entities/particles.h"
#include "game/entities/pet.h"
#include "game/entities/piglins.h"
#include "game/entities/player_body.h"
#include "game/entities/primed_tnt.h"
#include "game/entities/projectiles.h"
#include "game/entities/shanhai_beasts.h"
#include "game/entities/warden.h"
#include "game/entities/zombies.h"
#include "game/world/realm.h"

class Node;
class Rng;
class WorldData;

// What the controller hands in whenever a realm is built: the progress the models show.
struct EntitySetup {
    std::vector<bool> eggs;     // up to six; missing ones are not collected
    std::vector<int> villains;  // up to three, each 0..3 (3 is reformed)
    bool dragon_hatched = false;
    std::string skin_id = "boy";
    std::string pet_id = "dog";
    bool pet_visible = true;
    bool end_dragon_dead = false;
};

// One creature or effect as the script runner's dump shows it; `hp` is −1 where it has none.
struct EntityView {
    std::string kind;
    glm::vec3 pos{0.0f};
    float yaw = 0.0f;
    int hp = -1;
    std::string state;
};

// The portal glows: a light and a burst of sparkles at a portal's centre, one row each.
enum class PortalGlow { Nether, Aether, Ancient, Realm };

// Every 3D model of the current realm that is not a block: the player's body and the pet, the
// star egg, the props that stand for the grid's door, torch, bed and chest records, animals and
// zombies, thrown things, primed TNT, lightning and particles.
class EntityMgr {
    // First, so they are set before the kinds below are built under them.
    Node* _root = nullptr;  // everything the entity manager shows
    WorldData* _world = nullptr;
    Rng& _rng;

  public:
    static constexpr int MAX_TORCH_LIGHTS = 8;
    static constexpr float ZOMBIE_REACH = 4.8f;
    static constexpr float PET_ASSIST_REACH = 5.5f;
    static constexpr float PET_ASSIST_PERIOD = 3.5f;

    using BoomFn = std::function<void()>;
    using HurtFn = std::function<void(int damage)>;
    using EventFn = std::function<void(const std::string& name, int data)>;

    // Models hang under `parent` (the scene's root) for the whole run; `rng` is the game's
    // unseeded randomness (wander timers, zombie spawns, particles).
    EntityMgr(Node& parent, Rng& rng);

    // A new realm: every model goes and the realm's population is built afresh, with the
    // player's body, the pet and the props of the grid's records.
    void setup(WorldData* w, Realm realm, const EntitySetup& state);
    // Once a frame in play; the callbacks report explosions, bites and named events.
    void update_all(float dt, glm::vec3 ppos, float pvel_y, bool is_survival, bool is_night,
                    bool temple_summoned, const BoomFn& on_boom, const HurtFn& on_hurt,
                    const EventFn& on_event);
    void update_player_visual(glm::vec3 ppos, float pyaw, bool moving, float walk_bob,
                              float swing_anim, bool visible_3p);
    void rebuild_player_model(const std::string& skin_id, bool has_crown, bool has_cape,
                              bool him_powered = false);
    void rebuild_pet(const std::string& p_type, bool vis, bool hatched, glm::vec3 at);
    bool can_hatch_star_egg(glm::vec3 ppos) const;
    bool hatch_star_egg(glm::vec3 ppos);
    // The bosses (entities_creatures.cpp): the temple's events wake the guardian, flint on a
    // gold altar calls HIM (true when it did).
    void awaken_guardian();
    bool check_him_altar(int x, int y, int z);
    // Villains (entities_creatures.cpp): how many are friends now, for the cape; a villain near
    // enough to shoo (−1 for none) and one more shoo, which returns its count.
    int count_reformed_villains() const;
    int find_nearby_villain(glm::vec3 ppos) const;
    int shoo_villain(int index);
    // Rebuilds every prop from the current grid's records; called after each record change.
    void sync_props();

    // Animals (entities_creatures.cpp).
    int find_nearby_animal(glm::vec3 ppos) const;
    std::string pet_animal(int index);
    void spawn_rainbow_sheep(glm::vec3 at);
    // Melee, over the kinds of creature_kinds.h in their order: the kind the player would hit
    // ("zombie", "blaze"), or "" for none.
    std::string find_attack_target(glm::vec3 ppos, glm::vec3 look) const;
    // Hits the creature find_attack_target names, the latest of its kind: its kind's hit or
    // dead result, or NONE when nothing was in reach.
    MeleeResult attack_target(glm::vec3 ppos, glm::vec3 look, int damage);
    static bool in_attack_cone(glm::vec3 ppos, glm::vec3 look, glm::vec3 target, float reach);
    // The pet bites a zombie near the hurt player; false when it cannot help.
    bool trigger_pet_assist(glm::vec3 ppos);

    // The warden (the ancient city only): the alarm's third shriek raises it near `at`, and
    // every noise it hears sends it there; `decoy` is a snowball's, which lures it.
    bool summon_warden(glm::vec3 at);
    void alert_warden(glm::vec3 at, bool decoy);

    // Effects (entities_effects.cpp).
    void throw_snowball(glm::vec3 origin, glm::vec3 direction);
    void throw_wind_charge(glm::vec3 origin, glm::vec3 direction);
    bool ignite_tnt(int x, int y, int z, float fuse = PrimedTnt::DEFAULT_FUSE);
    void spawn_lightning(glm::vec3 at);
    // The damage of a lightning strike around `at`: one result name per creature it killed
    // (and the dragon's hit, when it only hurt it), kind by kind in the table's order.
    std::vector<MeleeResult> strike_lightning_aoe(glm::vec3 at, int damage = 8);
    void spawn_particles(glm::vec3 at, Color color, int count);
    void spawn_portal_fx(PortalGlow glow, glm::vec3 centre);

    // What the dump and the save read.
    std::vector<EntityView> describe() const;
    int particle_count() const { return particles.count(); }
    int light_count() const;
    glm::vec3 last_snowball_pos() const;
    glm::vec3 last_wind_pos() const;

    std::vector<Node*> chest_nodes;
    std::vector<bool> eggs_collected = std::vector<bool>(6, false);
    std::vector<int> villains_shoo = std::vector<int>(3, 0);
    Realm realm = Realm::OVERWORLD;  // the one `setup` built

    // Each kind keeps its own list and models; the manager walks them in the frame's order.
    Particles particles;
    PlayerBody player_body;
    Pet pet;
    Animals animals;
    Zombies zombies;
    Bosses bosses;
    Collectibles collectibles;
    Projectiles projectiles;
    PrimedTnt primed_tnt;
    Lightning lightning;
    Warden warden;
    EnderDragon dragon;            // the end only
    Blazes blazes;                 // the nether's fortress
    Piglins piglins;               // the nether
    Breezes breezes;               // the overworld's trial chamber
    ShanhaiBeasts shanhai_beasts;  // the mountain-and-sea realm

    static std::unique_ptr<Node> _make_label(const std::string& text, glm::vec3 at,
                                             float yaw_degrees, Color color, int font_size = 68);
    // A fixed sign (font size 68), owned by the entity manager.
    Node* _add_sign(const std::string& text, glm::vec3 at, float yaw_degrees, Color color);

  private:
    struct Sign;
    template <std::size_t N>
    void _add_signs(const Sign (&signs)[N]);
    void _clear_all();
    void _build_realm_population(const EntitySetup& state);
    glm::vec3 _arrival_point() const;
    void _build_torches();
    void _build_doors();
    void _build_beds();
    void _build_chests();
    void _build_nether();
    void _build_aether();
    void _build_trial_breezes();
    void _build_ancient_city();
    void _build_realm_altar();
    void _build_end(bool dragon_already_dead);
    void _build_shanhai();

    Node* _props = nullptr;      // door, torch, bed and chest models, rebuilt together
    Node* _signs = nullptr;      // signs of the realm
    Node* _portals = nullptr;    // portal glows, until the next realm
    Node* _landmarks = nullptr;  // models that stand for a place: the ancient city's altar
    float _anim_t = 0.0f;        // grows every update, never reset
};
