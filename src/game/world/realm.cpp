#include "game/world/realm.h"

#include "game/world/aether.h"
#include "game/world/nether.h"
#include "game/world/world.h"

void generate_realm(WorldData& w, Realm r, int seed) {
    switch (r) {
        case Realm::OVERWORLD:
            return w.generate(seed);
        case Realm::NETHER:
            return nether::generate(w, seed);
        case Realm::AETHER:
            return aether::generate(w, seed);
        case Realm::ANCIENT:
        case Realm::END:
        case Realm::SHANHAI:
            break;
    }
    // LATER(realms): the ancient city, the end and the mountain-and-sea realm have no generator
    // yet; until they do they stand empty, and their saved edits are still replayed over them.
    w.clear();
    w.seed_val = seed;
    w.rebuild_surface();
    w.mark_all_dirty();
}
