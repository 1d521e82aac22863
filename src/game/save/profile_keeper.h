#pragma once
#include <string>

#include "game/save/save_mgr.h"
#include "game/save/world_transfer.h"

// What a parent does to the list of children: bring in a carried world, rename a child, remove
// one. Every step is ordered so that a crash at any point loses no world: a file is written
// before the list names it (a save the list misses is listed again at the next start), the list
// is written before a file it no longer names goes, and a world that makes way is kept aside
// under a numbered "<save>.<n>.kept" name that nothing removes. The game's world in memory is
// not touched here: the caller saves the active child first.
class ProfileKeeper {
  public:
    enum class Outcome {
        DONE,
        NAME_TAKEN,  // import: a child of that name exists and no choice was made; rename: taken
        NO_NAME,     // the new name is empty after cleaning
        NOT_LISTED,  // no such child
        FULL,        // the list holds MAX_CHILDREN already
        LAST_CHILD,  // the list is never left empty
        NOT_SAVED,   // a file or the list could not be written; what was there is kept
    };
    // What an import does when a child of the carried world's name is listed.
    enum class Clash { ASK, KEEP_BOTH, REPLACE };

    struct Result {
        Outcome outcome = Outcome::NOT_SAVED;
        std::string name;  // the child's name afterwards (the free name of a second child)
        bool ok() const { return outcome == Outcome::DONE; }
    };

    ProfileKeeper(SaveMgr& saves, platform::Platform& platform)
        : _saves(saves), _platform(platform) {}

    // Lists the carried world's child with its world. A new name is added at the end, and a
    // listed child who has no world yet takes the carried one; on a clash with a child who has
    // one, KEEP_BOTH adds it under the first free "<name>2", "<name>3", … and REPLACE keeps the
    // listed child's world aside and puts the carried one in its place.
    Result import_world(const WorldTransfer::Opened& carried, Clash clash);
    // The child's name in the list and their save, moved to a new name.
    Result rename(const std::string& name, const std::string& raw_new_name);
    // Takes the child off the list (the active child becomes the first one left) and keeps
    // their world aside.
    Result remove(const std::string& name);

    // The first of name, "<name>2", "<name>3", … (cut so the number fits the name's length)
    // that the list would take as a new child; "" when none is free.
    std::string free_name(const std::string& name) const;

  private:
    // "<file>.<n>.kept" for one above the highest n kept for this file so far.
    std::string _backup_name(const std::string& file) const;
    // A copy of the child's save under its backup name; true when there was none to keep.
    bool _keep_copy_aside(const std::string& name);
    Result _add_carried(const std::string& name, const std::string& record);
    Result _replace_with(const std::string& listed, const std::string& record);
    // The list written with `profiles` and `active`; on failure the old ones are put back.
    bool _write_list(std::vector<std::string> profiles, const std::string& active);

    SaveMgr& _saves;
    platform::Platform& _platform;
};
