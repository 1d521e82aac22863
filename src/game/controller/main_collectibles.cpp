#include <algorithm>

#include "engine/text_format.h"
#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/entities/entities.h"

// The controller's side of the villains: the break button's shoo, what it says, the cape the
// third friend earns and the progress the save keeps. The eggs and the plaza's props report
// through the game-event table (main_events.cpp).

bool Main::_try_shoo_villain() {
    int i = entities->find_nearby_villain(motion.state.feet);
    if (i < 0) return false;
    int shoos = entities->shoo_villain(i);
    progress.villains[static_cast<std::size_t>(i)] = shoos;
    audio->play_sfx("shoo");
    audio->buzz(30);
    mark_save_dirty();
    int reformed = entities->count_reformed_villains();
    if (shoos < 3) {
        _notify(format_text("🙌 赶跑一次捣蛋鬼！（再赶 %d 次收服）", 3 - shoos));
    } else if (reformed < 3) {
        _notify(format_text("💕 反派改邪归正变成好朋友啦！（%d/3）", reformed));
    } else {
        _rebuild_body_and_pet();
        audio->play_sfx("victory");
        _notify(
            "🦸 收服全部 3 "
            "个捣蛋反派！获得英雄红披风（点右上角👁️看看自己）！");
    }
    return true;
}
