/*
 * Carries out a parent's requests on the children's worlds: exporting the active one, importing a
 * file, settling a name clash, renaming and removing. The active child's play is written through
 * the hooks where the request depends on it, the platform or the profile keeper does the work, and
 * the outcome becomes a line to show and hear. An import can stop halfway: a taken name leaves the
 * opened world in `_pending` until `answer_clash` sends it through `_bring_in` again with a
 * choice. A successful import, rename or removal ends by refreshing the list.
 */
#include "game/controller/world_moves.h"

#include "engine/text_format.h"
#include "game/save/profile_names.h"

using Clash = ProfileKeeper::Clash;
using Outcome = ProfileKeeper::Outcome;
using Refusal = WorldTransfer::Refusal;

namespace {

static_assert(WorldTransfer::MAX_BYTES <= platform::IncomingFile::MAX_BYTES,
              "every world the game would take is read in whole");

// Added to a failure line only on paths that leave the list and the worlds as they were.
constexpr const char* UNCHANGED = "什么都没有改。";

// Gives the reason alone, so callers add `UNCHANGED` themselves. A refusal without a case of its
// own is told as "not a world file".
std::string refusal_words(Refusal refusal) {
    switch (refusal) {
        case Refusal::TOO_LARGE:
            return "⚠️ 这个文件太大了，不是方块世界的存档。";
        case Refusal::NEWER_VERSION:
            return "⚠️ "
                   "这个世界是更新的游戏做的，请先把游戏更新一下再搬进来。";
        case Refusal::DAMAGED:
            return "⚠️ "
                   "这个世界文件在路上坏掉了，请在原来的设备上再导出一次。";
        case Refusal::UNREADABLE:
            return "⚠️ 这个世界文件里的存档读不出来。";
        case Refusal::BAD_NAME:
            return "⚠️ 这个世界文件里的名字不对。";
        default:
            return "⚠️ 这不是方块世界的文件。";
    }
}

}  // namespace

WorldMoves::WorldMoves(SaveMgr& saves, platform::Platform& platform, std::string game_version,
                       Hooks hooks)
    : _saves(saves),
      _platform(platform),
      _keeper(saves, platform),
      _game_version(std::move(game_version)),
      _hooks(std::move(hooks)) {}

// `record` stays empty both when the save fails and when the saved text can't be had, so one check
// covers both and an export never carries play older than the last successful save.
bool WorldMoves::export_active() {
    const std::string name = _saves.active_profile;
    std::optional<std::string> record;
    if (_hooks.save_now()) record = _saves.saved_text(name);
    if (!record) {
        _tell(format_text("⚠️ 现在存不了档（%s），先不导出。请稍后再试。",
                          _saves.failure_words().c_str()));
        return false;
    }
    std::string file = WorldTransfer::file_name(name, _platform.local_date());
    platform::Platform::HandOver handed =
        _platform.hand_over_file(file, WorldTransfer::pack(*record, _game_version));
    // An empty `where` is the sign of failure; `error` is looked at only then.
    if (handed.where.empty()) {
        _platform.log("could not export " + file + " (" + platform::describe(handed.error) + ")");
        _tell(format_text("⚠️ 没能导出 %s 的世界（%s）。", name.c_str(),
                          platform::describe(handed.error)));
        return false;
    }
    _last_export = handed.where;
    _platform.log("exported " + name + "'s world to " + handed.where);
    std::string done = format_text("📤 %s 的世界已经导出啦！", name.c_str());
    _hooks.tell(done + handed.where, done);  // a path is for reading, not for hearing
    return true;
}

// Two gates come before anything is changed: the bytes must have been read, then `open` must
// accept them. Only a world that passes both reaches `_bring_in`.
void WorldMoves::import_file(const platform::IncomingFile& file, Clash clash) {
    if (!file.bytes) {
        _platform.log("could not read " + file.name + " to import (" +
                      platform::describe(file.error) + ")");
        // A file too large to be read gets the same words as one refused for its size after
        // opening, so the parent hears one explanation for both.
        _tell(file.error == platform::FileError::TOO_LARGE
                  ? refusal_words(Refusal::TOO_LARGE) + UNCHANGED
                  : format_text("⚠️ 打不开这个文件（%s）。%s",
                                platform::describe(file.error), UNCHANGED));
        return;
    }
    WorldTransfer::Opened carried = WorldTransfer::open(*file.bytes);
    if (!carried.ok()) {
        _platform.log("refused " + file.name + " as a world to import");
        _tell_refusal(carried.refusal);
        return;
    }
    _bring_in(carried, clash);
}

// The waiting world is moved out and its name cleared before `_bring_in` runs, because that call
// may meet another taken name and fill both again. Clearing afterwards would lose the new
// question.
void WorldMoves::answer_clash(Clash clash) {
    WorldTransfer::Opened carried = std::exchange(_pending, {});
    _pending_clash.clear();
    if (clash != Clash::ASK && carried.ok()) _bring_in(carried, clash);
}

// A failed save stops only REPLACE, the choice that puts a world aside; ASK and KEEP_BOTH carry
// on. `unsaved` is asked first, so nothing is written when there is no new play.
void WorldMoves::_bring_in(const WorldTransfer::Opened& carried, Clash clash) {
    // The active child's play is written first: a world that makes way is kept aside with it,
    // and a child who has begun playing is no longer one without a world to lose.
    if (_hooks.unsaved() && !_hooks.save_now() && clash == Clash::REPLACE) {
        _tell(format_text("⚠️ 现在存不了档（%s），先不换世界。%s",
                          _saves.failure_words().c_str(), UNCHANGED));
        return;
    }
    // Worked out before the import, which changes the list and saves being asked about. On CLASH
    // the owner is the listed child in `clash`, otherwise the checked name itself; a NEW name has
    // no world to make way. The result only chooses the words told below.
    ProfileNames::Check listed = ProfileNames(_saves.profiles).check(carried.name);
    std::string owner = listed.verdict == ProfileNames::Verdict::CLASH ? listed.clash : listed.name;
    bool makes_way = listed.verdict != ProfileNames::Verdict::NEW && _saves.has_profile_save(owner);
    ProfileKeeper::Result r = _keeper.import_world(carried, clash);
    switch (r.outcome) {
        case Outcome::DONE:
            // The imported world now sits under the active child's name, so it is read again;
            // otherwise the game would play on in the old world and later save that over the new
            // one.
            if (r.name == _saves.active_profile) _hooks.reload_active();
            if (clash == Clash::REPLACE && makes_way) {
                _tell(format_text("📥 %s 的世界换成搬来的了，原来的世界收在一边留给大人。",
                                  r.name.c_str()));
            } else if (clash == Clash::KEEP_BOTH && makes_way) {
                _tell(format_text("📥 搬来了 %s 的世界！已经有一个 %s，新来的叫 %s。",
                                  carried.name.c_str(), carried.name.c_str(), r.name.c_str()));
            } else {
                // Also reached after REPLACE or KEEP_BOTH when the listed child had no saved
                // world, since nothing was put aside or doubled.
                _tell(format_text("📥 搬来了 %s 的世界！", r.name.c_str()));
            }
            _hooks.list_changed();
            return;
        case Outcome::NAME_TAKEN:
            // Copied, because `carried` belongs to the caller and is gone before the parent
            // answers. `pending_clash` then reports the name until `answer_clash` is called.
            _pending = carried;
            _pending_clash = r.name;
            _tell(format_text("🤔 已经有 %s 了：两个都留着，还是换掉原来的？",
                              r.name.c_str()));
            return;
        case Outcome::FULL:
            _tell(std::string("😮 名单已经满啦，先删掉一个玩家再搬进来吧。") + UNCHANGED);
            return;
        default:
            _tell(format_text("⚠️ 没能存下搬来的世界（%s）。%s",
                              _saves.failure_words().c_str(), UNCHANGED));
            return;
    }
}

void WorldMoves::_tell_refusal(Refusal refusal) {
    _tell(refusal_words(refusal) + UNCHANGED);
}

// Only the active child can have play not yet written, so renaming another child needs no save
// first.
bool WorldMoves::rename_child(const std::string& name, const std::string& new_name) {
    // The active child's latest play moves along with the name.
    if (name == _saves.active_profile && !_hooks.save_now()) {
        _tell(format_text("⚠️ 现在存不了档（%s），先不改名字。",
                          _saves.failure_words().c_str()));
        return false;
    }
    ProfileKeeper::Result r = _keeper.rename(name, new_name);
    switch (r.outcome) {
        case Outcome::DONE:
            // Uses the name the keeper reports in its result, not the text that was asked for.
            _tell(format_text("✏️ %s 现在叫 %s 啦！", name.c_str(), r.name.c_str()));
            _hooks.list_changed();
            return true;
        case Outcome::NAME_TAKEN:
            _tell("😮 这个名字已经有人用了，换一个吧！");
            return false;
        case Outcome::NO_NAME:
            _tell("😮 名字不能是空的哦！");
            return false;
        default:
            _tell(format_text("⚠️ 没能改名字（%s）。%s", _saves.failure_words().c_str(),
                              UNCHANGED));
            return false;
    }
}

bool WorldMoves::remove_child(const std::string& name) {
    // Noted before the removal, after which another child may be the active one and the comparison
    // would give a different answer.
    bool was_active = name == _saves.active_profile;
    // What the child played last goes aside with the rest of their world.
    if (was_active && _saves.is_listed(name) && _saves.profiles.size() > 1 && !_hooks.save_now()) {
        _tell(format_text("⚠️ 现在存不了档（%s），先不拿掉。",
                          _saves.failure_words().c_str()));
        return false;
    }
    // An unlisted name or an only child arrives here without a save having been made, and the
    // keeper's outcome decides what is told.
    ProfileKeeper::Result r = _keeper.remove(name);
    switch (r.outcome) {
        case Outcome::DONE:
            _tell(format_text("👋 %s 已经从名单里拿掉了，世界收在一边留给大人。", name.c_str()));
            // The removed child's play is not written back: their world is already kept aside.
            if (was_active) _hooks.reload_active();
            _hooks.list_changed();
            return true;
        case Outcome::LAST_CHILD:
            _tell("😮 至少要留下一个玩家哦！");
            return false;
        default:
            _tell(format_text("⚠️ 没能拿掉 %s（%s）。%s", name.c_str(),
                              _saves.failure_words().c_str(), UNCHANGED));
            return false;
    }
}
