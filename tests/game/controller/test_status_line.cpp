/*
 * Checks which single line of text StatusLine::build picks for a set of facts, and how it prints
 * the numbers inside it. Each table case starts from default StatusFacts, changes the few fields
 * that matter and compares the whole text exactly. Several cases satisfy two rules at once, so
 * their expected text also fixes which rule comes first. A separate test looks only for the tag
 * that tells whether the player is quiet.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/controller/status_line.h"

namespace {

// Applies `set` to a default record and returns it by value, so a table row names only the facts
// its rule depends on.
StatusFacts with(const std::function<void(StatusFacts&)>& set) {
    StatusFacts f;
    set(f);
    return f;
}

}  // namespace

TEST(StatusLine, FirstCaseThatHoldsWins) {
    struct Case {
        const char* what;
        StatusFacts facts;
        std::string text;
    } cases[] = {
        {"nothing", StatusFacts{}, ""},
        {"nether beats HIM", with([](StatusFacts& f) {
             f.realm = Realm::NETHER;
             // The HIM rule would hold too; expecting the nether's text proves that the realm is
             // checked before it.
             f.him_mode = true;
         }),
         "🔥 下界（地狱） · 前方下界堡垒探险，走回紫色传送门返回主世界"},
        {"aether", with([](StatusFacts& f) { f.realm = Realm::AETHER; }),
         "☁️ 天境（天堂） · "
         "黄金天境神殿与弹性云海浮空岛，走回天蓝传送门返回主世界"},
        {"dragon fight", with([](StatusFacts& f) {
             f.realm = Realm::END;
             // This flag alone parts the fight from the victory text: the next case has the same
             // realm and leaves it at its default.
             f.dragon_fight_on = true;
             f.dragon_hp = 17;
             f.crystals_left = 2;
         }),
         "🐉 末影龙血量 17/24 · 剩余末影水晶 2/4 · 用风弹/雪球打水晶再击龙！"},
        {"dragon gone", with([](StatusFacts& f) { f.realm = Realm::END; }),
         "🏆 末影龙已击败！点击中央『末影龙蛋』玩瞬移，跳进星空泉水凯旋回家！"},
        {"shanhai", with([](StatusFacts& f) { f.realm = Realm::SHANHAI; }),
         "⛰️ 山界 · 山海大陆 · 登昆仑仙山玉殿 · "
         "赏蓬莱九尾白狐与北溟巨鲲，走回山界门回家"},
        {"warden awake", with([](StatusFacts& f) {
             f.realm = Realm::ANCIENT;
             f.warden_awake = true;
             f.warden_hp = 9;
             // The alarm is raised as well, but an awake warden must hide the alarm's line.
             f.alarm_level = 3;
         }),
         "👹 监守者已苏醒（血量 9）！扔『雪球』声东击西或开启『潜行静音』躲开它！"},
        {"alarm", with([](StatusFacts& f) {
             f.realm = Realm::ANCIENT;
             f.alarm_level = 2;
         }),
         "⚠️ 远古城市 · 尖啸警报 2/3 · "
         "踩羊毛或开『潜行静音』避开监守者！"},
        {"realm portal lit, quiet", with([](StatusFacts& f) {
             f.realm = Realm::ANCIENT;
             f.realm_portal_lit = f.quiet = true;
         }),
         "⛰️ 山界传送门已激活 · 走进巨口彩光直通『山海大陆』！（🤫 "
         "静音中）"},
        {"ancient city", with([](StatusFacts& f) {
             f.realm = Realm::ANCIENT;
             f.echo_shards = 4;
         }),
         "🏛️ 远古城市 · 去巨口雕像点『激』开启山界传送门！（🔊 "
         "注意脚步声 "
         "· "
         "碎片 "
         "4）"},
        {"lava get ready, rounded up", with([](StatusFacts& f) {
             f.lava_phase = 1;
             // 2.1 s must read as 3s; rounding to the nearest second would give 2s.
             f.lava_timer = 2.1f;
             f.him_mode = true;
         }),
         "🔥 地板马上变岩浆！快爬高处准备（3s）！"},
        {"lava running", with([](StatusFacts& f) {
             f.lava_phase = 2;
             f.lava_timer = 9.01f;
         }),
         "🌋 地板变岩浆逃生中！坚持住还有 10s 获胜！"},
        {"ghast", with([](StatusFacts& f) { f.riding_ghast = f.riding_coaster = true; }),
         "🎈 骑着快乐恶魂热气球飞天兜风中！按『跳』飞高，点『下』安全降落！"},
        {"coaster", with([](StatusFacts& f) { f.riding_coaster = true; }),
         "🎢 青禾小镇高空过山车飞驰中！欣赏全镇美景，点『下』随时下车！"},
        {"glide", with([](StatusFacts& f) { f.elytra_glide_t = 3.27f; }),
         "🪽 鞘翅烟花高空滑翔中！3.3s"},
        {"TNT fuse never below 0", with([](StatusFacts& f) {
             f.temple_tnt_armed = true;
             // A fuse that has run past its end is clamped, so -0.4 prints as 0.0 and not as a
             // negative time.
             f.tnt_fuse = -0.4f;
         }),
         "💣 TNT 倒计时 0.0s · 快躲开！"},
        {"chamber, two spaces", with([](StatusFacts& f) {
             f.in_temple_chamber = f.in_temple = true;
             f.temple_chests_opened = 3;
         }),
         "🏜️ 24 号神殿·地下密室  宝箱 3/4"},
        {"desert before the temple", with([](StatusFacts& f) { f.in_desert = true; }),
         "🏜️ 黄金沙漠 · 晚上对着唱片机点两下『播』召唤 24 号神殿"},
        {"in the summoned temple", with([](StatusFacts& f) {
             f.in_desert = f.temple_summoned = f.in_temple = true;
             f.temple_chests_opened = 1;
         }),
         "🏜️ 24 号神殿  宝箱 1/4"},
        {"speed boost, rounded to nearest", with([](StatusFacts& f) {
             // 4.4 prints as 4s; rounding up, as the lava countdown does, would give 5s.
             f.speed_boost_t = 4.4f;
             f.him_mode = true;
         }),
         "🔥 哪吒风火轮超级加速中 4s！"},
        {"HIM", with([](StatusFacts& f) { f.him_mode = true; }),
         "⚡ 白眼睛 HIM 觉醒中 · 点『雷』劈天雷 · 点『闪』幽灵瞬移 · 点右上角⚡解除"},
    };
    for (const Case& c : cases) EXPECT_EQ(StatusLine::build(c.facts), c.text) << c.what;
}

TEST(StatusLine, QuietTagFollowsSneakingOrWool) {
    StatusFacts f;
    f.realm = Realm::ANCIENT;
    // Searching for the tag alone keeps this check independent of the rest of the ancient city's
    // wording.
    EXPECT_NE(StatusLine::build(f).find("🔊 注意脚步声"), std::string::npos);
    f.quiet = true;
    EXPECT_NE(StatusLine::build(f).find("🤫 静音中"), std::string::npos);
}
