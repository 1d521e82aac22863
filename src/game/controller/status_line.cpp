/*
 * Turns one frame's facts into the text of the status banner. The realm is looked at first: some
 * realms have a fixed text, while the ancient city and the overworld each run through a chain of
 * tests that returns at the first match. The order of those tests is therefore the priority of the
 * messages, and moving one changes what the child sees when several facts hold at once. No state
 * is kept between calls.
 */
#include "game/controller/status_line.h"

#include <cmath>

#include "engine/text_format.h"

namespace {

std::string quiet_tag(const StatusFacts& f) {
    return f.quiet ? "🤫 静音中" : "🔊 注意脚步声";
}

std::string ancient_line(const StatusFacts& f) {
    // Danger comes before directions: with the warden awake and the alarm at 2, the warden's
    // health is shown and the alarm is not.
    if (f.warden_awake)
        return format_text(
            "👹 监守者已苏醒（血量 %d）！扔『雪球』声东击西或开启『潜行静音』躲开它！", f.warden_hp);
    if (f.alarm_level > 0)
        return format_text(
            "⚠️ 远古城市 · 尖啸警报 %d/3 · "
            "踩羊毛或开『潜行静音』避开监守者！",
            f.alarm_level);
    if (f.realm_portal_lit)
        return format_text(
            "⛰️ 山界传送门已激活 · "
            "走进巨口彩光直通『山海大陆』！（%s）",
            quiet_tag(f).c_str());
    // The temporary string from quiet_tag lives until the whole call ends, so its c_str() stays
    // valid while the text is formatted.
    return format_text(
        "🏛️ 远古城市 · 去巨口雕像点『激』开启山界传送门！（%s · "
        "碎片 "
        "%d）",
        quiet_tag(f).c_str(), f.echo_shards);
}

// Only the overworld reaches these.
std::string overworld_line(const StatusFacts& f) {
    // Rounded up, so 0.2 seconds left still reads as 1 and the count shows 0 only once the timer
    // has run out.
    if (f.lava_phase == 1)
        return format_text("🔥 地板马上变岩浆！快爬高处准备（%.0fs）！", std::ceil(f.lava_timer));
    if (f.lava_phase > 1)
        return format_text("🌋 地板变岩浆逃生中！坚持住还有 %.0fs 获胜！", std::ceil(f.lava_timer));
    if (f.riding_ghast) return "🎈 骑着快乐恶魂热气球飞天兜风中！按『跳』飞高，点『下』安全降落！";
    if (f.riding_coaster) return "🎢 青禾小镇高空过山车飞驰中！欣赏全镇美景，点『下』随时下车！";
    if (f.elytra_glide_t > 0.0f)
        return format_text("🪽 鞘翅烟花高空滑翔中！%.1fs", f.elytra_glide_t);
    // Held at zero because a fuse just past its end, say -0.03, would print as -0.0.
    if (f.temple_tnt_armed)
        return format_text("💣 TNT 倒计时 %.1fs · 快躲开！", f.tnt_fuse > 0.0f ? f.tnt_fuse : 0.0f);
    if (f.guardian_hp > 0)
        return format_text("👹 24 号神殿守卫来啦！血量 %d/8 · 点『打』打败它！", f.guardian_hp);
    if (f.him_hp > 0)
        return format_text("👁️ 白眼睛 HIM 来啦！血量 %d/6 · 快打败它！",
                           f.him_hp);
    if (f.in_temple_chamber)
        return format_text("🏜️ 24 号神殿·地下密室  宝箱 %d/4",
                           f.temple_chests_opened);
    // Once the temple is summoned this test fails even in the desert, which lets the temple's
    // chest count below come through.
    if (f.in_desert && !f.temple_summoned)
        return "🏜️ 黄金沙漠 · 晚上对着唱片机点两下『播』召唤 24 号神殿";
    if (f.in_temple)
        return format_text("🏜️ 24 号神殿  宝箱 %d/4", f.temple_chests_opened);
    // Rounded to the nearest second, unlike the lava countdown: 3.4 reads as 3 here, not 4.
    if (f.speed_boost_t > 0.0f)
        return format_text("🔥 哪吒风火轮超级加速中 %.0fs！", std::round(f.speed_boost_t));
    if (f.him_mode)
        return "⚡ 白眼睛 HIM 觉醒中 · 点『雷』劈天雷 · 点『闪』幽灵瞬移 · 点右上角⚡解除";
    return "";
}

}  // namespace

std::string StatusLine::build(const StatusFacts& f) {
    // The overworld case breaks out to the last return; a realm added without a case of its own
    // would end up there too.
    switch (f.realm) {
        case Realm::NETHER:
            return "🔥 下界（地狱） · 前方下界堡垒探险，走回紫色传送门返回主世界";
        case Realm::AETHER:
            return "☁️ 天境（天堂） · "
                   "黄金天境神殿与弹性云海浮空岛，走回天蓝传送门返回主世界";
        case Realm::END:
            if (f.dragon_fight_on)
                return format_text(
                    "🐉 末影龙血量 %d/24 · 剩余末影水晶 %d/4 · 用风弹/雪球打水晶再击龙！",
                    f.dragon_hp, f.crystals_left);
            return "🏆 末影龙已击败！点击中央『末影龙蛋』玩瞬移，跳进星空泉水凯旋回家！";
        case Realm::SHANHAI:
            return "⛰️ 山界 · 山海大陆 · 登昆仑仙山玉殿 · "
                   "赏蓬莱九尾白狐与北溟巨鲲，走回山界门回家";
        case Realm::ANCIENT:
            return ancient_line(f);
        case Realm::OVERWORLD:
            break;
    }
    return overworld_line(f);
}
