#pragma once
#include <functional>
#include <string>

#include "game/save/profile_keeper.h"
#include "game/save/save_mgr.h"
#include "game/save/world_transfer.h"
#include "platform/platform.h"

// A child's world carried out of the game and into it, and the list tidied, as a parent asks
// for it: what the game around it must do first (write the active child's play) and after (read
// the active child's world again, show the new list), and what the parent hears, in words.
class WorldMoves {
  public:
    struct Hooks {
        std::function<bool()> save_now;       // the active child's play written, or false
        std::function<bool()> unsaved;        // the active child has played since the last save
        std::function<void()> reload_active;  // the active child's world read from its save
        std::function<void()> list_changed;   // the list on screen brought up to date
        // Shown, and read aloud (`said` when the shown line holds what is no use to hear).
        std::function<void(const std::string& shown, const std::string& said)> tell;
    };

    WorldMoves(SaveMgr& saves, platform::Platform& platform, std::string game_version, Hooks hooks);

    // The active child's world, written first, handed over as "<name>-<yyyy-mm-dd>.xtworld".
    bool export_active();
    // A carried file checked whole and, if it is a world, listed (see ProfileKeeper); a refused
    // file changes nothing. On a clash ASK keeps the world waiting for the parent's choice.
    void import_file(const platform::IncomingFile& file, ProfileKeeper::Clash clash);
    // The listed child whose name a waiting world has ("" none waits); `answer_clash` with
    // KEEP_BOTH or REPLACE brings it in, ASK drops it.
    const std::string& pending_clash() const { return _pending_clash; }
    void answer_clash(ProfileKeeper::Clash clash);
    bool rename_child(const std::string& name, const std::string& new_name);
    bool remove_child(const std::string& name);

    // Where the last export went ("" none yet this run).
    const std::string& last_export() const { return _last_export; }

  private:
    void _bring_in(const WorldTransfer::Opened& carried, ProfileKeeper::Clash clash);
    void _tell_refusal(WorldTransfer::Refusal refusal);
    void _tell(const std::string& line) { _hooks.tell(line, line); }

    SaveMgr& _saves;
    platform::Platform& _platform;
    ProfileKeeper _keeper;
    std::string _game_version;
    Hooks _hooks;
    std::string _last_export;
    WorldTransfer::Opened _pending;
    std::string _pending_clash;
};
