// Picture checks of the desktop build, run under Xvfb with Mesa's software rasteriser: the game's
// own screenshots through its command line, and small scenes drawn in-process. Every picture is
// written to the shots folder so it can be looked at.
//
// Sections:
//   The game's own pictures   screenshots of the program itself, through its command line
//   Scenes drawn in-process   the renderer on small scenes: boxes, labels, lights, shadows, the
//                             interface, the quality ladder
//   Input                     what SDL reports becomes the game's touches, keys and notices
//   Text rasterising          which face draws each code point, outlines, emoji colours
//   The desktop GL fallback   the same shaders behind the GL 3.3 core header

#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/label_fit.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/shader_sources.h"
#include "engine/renderer/ui_renderer.h"
#include "engine/scene.h"
#include "engine/ui/draw_list.h"
#include "game/controller/main.h"
#include "game/entities/entities.h"
#include "game/look/chunk_mesher.h"
#include "game/look/coarse_mesher.h"
#include "game/look/texture_atlas.h"
#include "game/world/ancient_city.h"
#include "game/world/blocks.h"
#include "game/world/world.h"
#include "harness/scene_search.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/sdl_platform.h"
#include "reference_mesher.h"

namespace fs = std::filesystem;

namespace {

const std::string OUT = BW_RENDER_OUT;
constexpr int WIDTH = 640, HEIGHT = 360;

// A part of a picture in fractions of its size.
struct Region {
    float x0, y0, x1, y1;
};

float luma(Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Share of the pixels in `r` for which `pred` holds.
float share(const Image& img, Region r, const std::function<bool(Color)>& pred) {
    int hits = 0, total = 0;
    for (int y = int(r.y0 * img.height()); y < int(r.y1 * img.height()); ++y)
        for (int x = int(r.x0 * img.width()); x < int(r.x1 * img.width()); ++x, ++total)
            hits += pred(img.get_pixel(x, y)) ? 1 : 0;
    return total ? float(hits) / float(total) : 0.0f;
}

// Standard deviation of the brightness: near 0 for a blank or flat frame.
float luma_spread(const Image& img, Region r) {
    double sum = 0, sq = 0;
    int n = 0;
    for (int y = int(r.y0 * img.height()); y < int(r.y1 * img.height()); ++y)
        for (int x = int(r.x0 * img.width()); x < int(r.x1 * img.width()); ++x, ++n) {
            double l = luma(img.get_pixel(x, y));
            sum += l;
            sq += l * l;
        }
    return n ? float(std::sqrt(std::max(0.0, sq / n - (sum / n) * (sum / n)))) : 0.0f;
}

bool sky_like(Color c) {
    return c.b > c.r + 0.12f && c.b >= c.g && c.b > 0.35f;
}

// The target highlight's pale yellow bars.
bool highlight_like(Color c) {
    return c.r > 0.9f && c.g > 0.82f && c.b < 0.75f && c.r - c.b > 0.25f;
}

const Region TOP_BAND{0.0f, 0.0f, 1.0f, 0.12f};
const Region LOWER_HALF{0.0f, 0.5f, 1.0f, 1.0f};
const Region WHOLE{0.0f, 0.0f, 1.0f, 1.0f};

void expect_sky_over_ground(const Image& shot) {
    EXPECT_GT(share(shot, TOP_BAND, sky_like), 0.9f);
    EXPECT_LT(share(shot, LOWER_HALF, sky_like), 0.25f);
    EXPECT_GT(luma_spread(shot, WHOLE), 0.05f);  // not blank
}

// ---------------------------------------------------------------------------------------------
// The game's own pictures.

Image game_screenshot(const std::string& name, const std::string& script, int frames) {
    fs::create_directories(OUT);
    fs::path data = fs::path(OUT) / (name + "_data");
    fs::remove_all(data);
    std::string command = std::string(BW_BLOCKWORLD_EXE) + " --size 1280x720 --seed 7" +
                          " --data-dir " + data.string() + " --frames " + std::to_string(frames) +
                          " --screenshot " + OUT + "/" + name + ".png";
    if (!script.empty()) {
        std::string path = OUT + "/" + name + ".txt";
        std::ofstream(path) << script;
        command += " --script " + path;
    }
    EXPECT_EQ(std::system((command + " > " + OUT + "/" + name + ".log 2>&1").c_str()), 0)
        << command;
    return Image::load_png(OUT + "/" + name + ".png");
}

TEST(GameScreenshots, StartScreenShowsTheSkyOverTheDistrict) {
    Image shot = game_screenshot("start_screen", "", 30);
    ASSERT_EQ(shot.width(), 1280);
    ASSERT_EQ(shot.height(), 720);
    expect_sky_over_ground(shot);
}

TEST(GameScreenshots, PlayViewShowsTheHighlightedBlock) {
    // Start playing and look down at the paving in front of the spawn.
    Image shot =
        game_screenshot("play_view", "event start_game_pressed\nset ppitch -0.75\nframes 30\n", 30);
    ASSERT_FALSE(shot.empty());
    EXPECT_GT(luma_spread(shot, WHOLE), 0.05f);
    Region middle{0.3f, 0.3f, 0.7f, 0.9f};
    EXPECT_GT(share(shot, middle, highlight_like), 0.004f);
    // The same view without aiming at anything close has no such bars: straight up, above the
    // coaster's gold rails that pass over the square's edge.
    Image sky = game_screenshot("play_view_up",
                                "event start_game_pressed\nset ppitch 1.3\nframes 30\n", 30);
    EXPECT_LT(share(sky, middle, highlight_like), 0.0005f);
}

// One step of the start as BLOCKWORLD_FPS prints it, found by its name; `thread` is empty when
// the step is missing.
struct StartStep {
    double from = 0, to = 0;
    std::string thread;
};

StartStep start_step(const std::string& log, const std::string& name) {
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        StartStep step;
        char thread[16] = {};
        int name_at = 0;
        if (std::sscanf(line.c_str(), " %lf -> %lf s (%*f s) %15s %n", &step.from, &step.to, thread,
                        &name_at) == 3 &&
            line.substr(static_cast<std::size_t>(name_at)) == name) {
            step.thread = thread;
            return step;
        }
    }
    return {};
}

// Play's start: the game is made, its start screen laid out and its text rasterised beside the
// window's opening, and the first frame follows both.
TEST(GameStart, TheGameIsMadeBesideTheWindowAndTheFirstFrameFollowsBoth) {
    fs::create_directories(OUT);
    fs::path data = fs::path(OUT) / "start_timeline_data";
    fs::remove_all(data);
    const std::string script = OUT + "/start_timeline.txt", log = OUT + "/start_timeline.log";
    std::ofstream(script) << "frames 2\n";
    std::string command = "BLOCKWORLD_FPS=1 BLOCKWORLD_FIT=1 " + std::string(BW_BLOCKWORLD_EXE) +
                          " --size 1280x720 --data-dir " + data.string() + " --script " + script +
                          " > " + log + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    const std::string out = text.str();
    EXPECT_NE(out.find("first frame shown "), std::string::npos) << out;
    StartStep window = start_step(out, "window and GL context");
    StartStep game = start_step(out, "game: world, profile, interface");
    StartStep text_made = start_step(out, "start screen's text");
    StartStep shown = start_step(out, "first frame: present");
    EXPECT_EQ(window.thread, "main") << out;
    EXPECT_EQ(game.thread, "beside") << out;
    EXPECT_EQ(text_made.thread, "beside") << out;
    EXPECT_EQ(shown.thread, "main") << out;
    EXPECT_LT(game.from, window.to) << out;  // the two overlap
    EXPECT_GE(shown.from, std::max(window.to, text_made.to)) << out;
}

// ---------------------------------------------------------------------------------------------
// Scenes drawn in-process.

class RendererTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        fs::create_directories(OUT);
        platform::SdlPlatform::Options o;
        o.width = WIDTH;
        o.height = HEIGHT;
        o.data_dir = OUT + "/device_data";
        o.desktop_gl = desktop_gl;
        device = new platform::SdlPlatform(o);
        ASSERT_TRUE(device->open_window()) << device->error();
        renderer = new Renderer;
        ASSERT_TRUE(renderer->init(&platform::SdlPlatform::gl_proc, device->is_gles()))
            << renderer->error();
        renderer->set_text_rasterizer(
            [](const std::string& text, int size, Color color, int outline, Color outline_color) {
                auto rgba = [](Color c) {
                    auto b = [](float v) {
                        return std::uint32_t(std::lround(std::clamp(v, 0.f, 1.f) * 255));
                    };
                    return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
                };
                return device->render_text(text, {size, rgba(color), outline, rgba(outline_color)});
            });
    }
    static void TearDownTestSuite() {
        delete renderer;
        delete device;
        renderer = nullptr;
        device = nullptr;
    }

    Image draw(const Scene& scene, const std::string& name) {
        renderer->render(scene, WIDTH, HEIGHT);
        Image shot = renderer->read_pixels();
        shot.write_png(OUT + "/" + name + (desktop_gl ? "_gl33" : "") + ".png");
        return shot;
    }

    // Where a world point lands in the picture, in pixels from the top left.
    static glm::vec2 on_screen(const Scene& scene, glm::vec3 p) {
        glm::mat4 vp =
            scene.camera.projection_matrix(float(WIDTH) / HEIGHT) * scene.camera.view_matrix();
        glm::vec4 c = vp * glm::vec4(p, 1.0f);
        return {(c.x / c.w * 0.5f + 0.5f) * WIDTH, (0.5f - c.y / c.w * 0.5f) * HEIGHT};
    }

    static Color pixel_at(const Image& img, glm::vec2 p) {
        return img.get_pixel(int(p.x), int(p.y));
    }

    // The mean colour of the square of pixels within `r` of p: textures vary pixel to pixel.
    static Color mean_around(const Image& img, glm::vec2 p, int r) {
        glm::vec3 sum(0.0f);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                Color c = img.get_pixel(int(p.x) + dx, int(p.y) + dy);
                sum += glm::vec3(c.r, c.g, c.b);
            }
        sum /= float((2 * r + 1) * (2 * r + 1));
        return Color(sum.x, sum.y, sum.z);
    }
    // Two pictures of the same view look alike: the mean colour over a coarse grid moves by at
    // most `tolerance` in brightness.
    static void expect_alike_on_grid(const Image& a, const Image& b, float tolerance) {
        for (float y : {0.3f, 0.5f, 0.7f, 0.9f})
            for (float x : {0.2f, 0.5f, 0.8f}) {
                glm::vec2 p(x * WIDTH, y * HEIGHT);
                EXPECT_LT(std::abs(luma(mean_around(a, p, 12)) - luma(mean_around(b, p, 12))),
                          tolerance)
                    << x << ", " << y;
            }
    }

    // A grey floor with the camera a few steps back, looking at the origin.
    static void plain_stage(Scene& scene) {
        scene.camera.position = {0, 2.0f, 7.0f};
        scene.camera.look_at({0, 0.8f, 0});
        scene.environment.fog_enabled = false;
        Node* floor = scene.root.add_child(Node::make_box({40, 1, 40}, Color::hex(0x8a8a8a)));
        floor->position = {0, -0.5f, 0};
    }

    static inline platform::SdlPlatform* device = nullptr;
    static inline Renderer* renderer = nullptr;
    static inline bool desktop_gl = false;
};

// The generated overworld meshed into a scene, seen from the start screen's camera.
struct Overworld {
    WorldData world;
    TextureAtlas atlas;
    ChunkMesher mesher;
    Scene scene;

    Overworld() {
        world.generate(WorldData::DEFAULT_SEED);
        atlas.build();
        mesher.setup(&world, &atlas);
        mesher.rebuild_dirty(ChunkMesher::COLUMNS);
        for (const MeshHolder& h : mesher.opaque_nodes) scene.opaque_meshes.push_back(&h);
        for (const MeshHolder& h : mesher.plant_nodes) scene.plant_meshes.push_back(&h);
        for (const MeshHolder& h : mesher.trans_nodes) scene.blended_meshes.push_back(&h);
        scene.camera.position = {48.5f, 24.5f, 34.5f};
        scene.camera.look_at({48.5f, 16.5f, 68.0f});
    }
};

// The busiest creature view of a survival night: the whole herd, a pack of zombies, snowballs in
// the air and a full particle pool in front of the camera. Boxes are drawn instanced, so the
// crowd costs a few draws, not one per box.
TEST_F(RendererTest, ACrowdOfCreaturesStaysWithinTheDrawCallBudget) {
    Overworld ow;
    Rng rng(9);
    EntityMgr entities(ow.scene.root, rng);
    entities.setup(&ow.world, Realm::OVERWORLD, EntitySetup{});
    glm::vec3 centre(48.5f, 15.0f, 52.0f);
    while (entities.animals.records().size() < 40)
        entities.spawn_rainbow_sheep(
            centre + glm::vec3(rng.randi_range(-8, 8), 0.0f, rng.randi_range(-4, 10)));
    for (int i = 0; i < 20; ++i)
        entities.zombies.add(centre +
                             glm::vec3(rng.randi_range(-8, 8), 0.0f, rng.randi_range(0, 12)));
    for (int i = 0; i < 30; ++i)
        entities.throw_snowball(centre + glm::vec3(0.0f, 2.0f, 0.0f),
                                glm::vec3(rng.randf_range(-1.0, 1.0), 0.5f, 1.0f));
    entities.spawn_particles(centre + glm::vec3(0.0f, 1.0f, 4.0f), Color::hex(0xffd54f), 120);
    entities.update_player_visual(centre, 3.14159265f, true, 0.7f, 0.0f, true);
    ow.scene.camera.position = centre + glm::vec3(0.0f, 3.0f, -5.0f);
    ow.scene.camera.look_at(centre + glm::vec3(0.0f, 0.5f, 6.0f));
    draw(ow.scene, "creature_crowd");
    EXPECT_LE(renderer->stats().draw_calls, 200);
}

TEST_F(RendererTest, OverworldStartViewStaysWithinTheDrawCallBudget) {
    Overworld ow;
    Image shot = draw(ow.scene, "overworld_start");
    expect_sky_over_ground(shot);
    EXPECT_LE(renderer->stats().draw_calls, 200);
    EXPECT_GT(renderer->stats().meshes_culled, 0);  // chunk columns behind the camera are skipped
    EXPECT_EQ(renderer->stats().shadow_cascades, 2);
    EXPECT_TRUE(renderer->hdr_float_target());  // Mesa renders to half floats
    // A smaller drawable (a resized window) gets a picture of its own size.
    renderer->render(ow.scene, WIDTH / 2, HEIGHT / 2);
    Image half = renderer->read_pixels();
    EXPECT_EQ(half.width(), WIDTH / 2);
    EXPECT_EQ(half.height(), HEIGHT / 2);
    expect_sky_over_ground(half);
}

TEST_F(RendererTest, ALostContextIsRebuiltFromTheCpuCopies) {
    Overworld ow;
    ow.scene.root.add_child(
        Node::make_label("🌙 晚上好", {48.5f, 19.0f, 48.5f}, 0, Color::hex(0xfff59d), 48));
    Image before = draw(ow.scene, "context_before");
    renderer->context_lost();
    ASSERT_TRUE(renderer->init(&platform::SdlPlatform::gl_proc, device->is_gles()));
    Image after = draw(ow.scene, "context_after");
    ASSERT_EQ(before.byte_size(), after.byte_size());
    int differing = 0;
    for (std::size_t i = 0; i < before.byte_size(); ++i)
        differing += std::abs(int(before.data()[i]) - int(after.data()[i])) > 2 ? 1 : 0;
    EXPECT_LT(differing, 50);
}

TEST_F(RendererTest, BoxesShowTheirColourTheirTranslucencyAndTheirGlow) {
    Scene scene;
    plain_stage(scene);
    auto add = [&](glm::vec3 size, Color color, float emissive, float alpha, glm::vec3 at) {
        Node* n = scene.root.add_child(Node::make_box(size, color, emissive, alpha));
        n->position = at;
        return n;
    };
    Node* red = add({1, 1, 1}, Color::hex(0xe53935), 0, 1, {-3.0f, 0.5f, 0});
    add({1, 1, 1}, Color::hex(0x1e88e5), 0, 1, {-1.0f, 0.5f, -0.6f});
    add({1.2f, 1.2f, 0.1f}, Color(1, 1, 1), 0, 0.5f, {-1.0f, 0.6f, 0.4f});  // glass in front
    add({1, 1, 1}, Color::hex(0x1e88e5), 0, 1, {1.0f, 0.5f, -0.6f});        // bare twin
    Node* lamp = add({0.6f, 0.6f, 0.6f}, Color::hex(0xffb74d), 3.0f, 1, {3.0f, 0.6f, 0});
    Image shot = draw(scene, "boxes");

    Color r = pixel_at(shot, on_screen(scene, red->position + glm::vec3(0, 0, 0.5f)));
    EXPECT_GT(r.r, r.g + 0.3f);
    EXPECT_GT(r.r, r.b + 0.3f);
    // Blue seen through half-clear white glass: still bluish, but paler than its bare twin.
    Color through = pixel_at(shot, on_screen(scene, {-1.0f, 0.5f, -0.1f}));
    Color bare = pixel_at(shot, on_screen(scene, {1.0f, 0.5f, -0.1f}));
    EXPECT_GT(through.b, through.r);
    EXPECT_GT(luma(through), luma(bare) + 0.05f);
    EXPECT_GT(bare.b - bare.r, through.b - through.r);
    // The lamp glows: it is brighter than its colour alone and lights the air beside it.
    glm::vec2 lamp_px = on_screen(scene, lamp->position + glm::vec3(0, 0, 0.3f));
    Color lamp_c = pixel_at(shot, lamp_px);
    EXPECT_GT(lamp_c.g, 0.85f);  // pushed towards white, where the plain orange is darker
    float half = on_screen(scene, lamp->position + glm::vec3(0.3f, 0, 0.3f)).x - lamp_px.x;
    Color beside = pixel_at(shot, lamp_px + glm::vec2(half * 1.5f, 0));
    Color floor = pixel_at(shot, lamp_px + glm::vec2(-half * 6.0f, 0));
    EXPECT_GT(luma(beside), luma(floor) + 0.03f);
}

TEST_F(RendererTest, GlowAgainstTheSkyOnlyBrightensInTheLampsOwnHue) {
    // A torch flame seen against a clear day sky: its halo may lighten the sky towards the
    // flame's orange, but never darken a channel nor push it towards red alone (magenta on blue).
    Scene scene;
    scene.camera.position = {0, 0, 4.0f};
    scene.camera.look_at({0, 0, 0});
    scene.environment.fog_enabled = false;
    scene.sun.shadows = false;
    Image sky_only = draw(scene, "glow_sky_only");
    Node* flame =
        scene.root.add_child(Node::make_box({0.4f, 0.4f, 0.4f}, Color::hex(0xffb74d), 3.0f));
    Image shot = draw(scene, "glow_against_sky");
    glm::vec2 centre = on_screen(scene, flame->position);
    float half = on_screen(scene, flame->position + glm::vec3(0.2f, 0, 0.2f)).x - centre.x;
    int halo_pixels = 0;
    for (float k : {1.3f, 1.6f, 2.0f, 2.5f}) {
        for (glm::vec2 dir :
             {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)}) {
            glm::vec2 p = centre + dir * (half * k);
            Color before = pixel_at(sky_only, p), after = pixel_at(shot, p);
            float dr = after.r - before.r, dg = after.g - before.g, db = after.b - before.b;
            EXPECT_GT(dr, -0.02f) << k;
            EXPECT_GT(dg, -0.02f) << k;
            EXPECT_GT(db, -0.02f) << k;
            if (dr < 0.03f) continue;  // too far out to judge the hue
            ++halo_pixels;
            // Lightened, not tinted: green rises nearly as much as red (a red-only halo has none).
            EXPECT_GT(dg, 0.4f * dr)
                << "at " << k << " half sizes: " << dr << " " << dg << " " << db;
        }
    }
    EXPECT_GT(halo_pixels, 3);  // there is a halo to judge
}

// Flat unlit colours come out of the final pass on the exact curves, from the darkest steps to
// white, and the picture stretched from the cheapest rung's smaller size keeps them: the
// encoding's shortcut and the stretch's own filter stay within a step of 1/255.
TEST_F(RendererTest, FlatColoursComeOutOnTheExactCurvesAtEveryDrawingSize) {
    Scene scene;
    scene.camera.position = {0, 0, 4.0f};
    scene.camera.look_at({0, 0, 0});
    scene.environment.fog_enabled = false;
    scene.environment.glow_enabled = false;
    scene.environment.adjustment_enabled = false;
    scene.sun.shadows = false;
    Node* wall = scene.root.add_child(Node::make_box({40, 40, 0.1f}, Color(1, 1, 1)));
    Material& paint = *wall->box()->material;
    paint.unshaded = true;
    auto filmic = [](float x) {
        const float A = 0.22f, B = 0.30f, C = 0.10f, D = 0.20f, E = 0.01f, F = 0.30f;
        return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
    };
    auto expected = [&](float painted) {
        const Environment& env = scene.environment;
        float c = linear_rgb(Color(painted, painted, painted)).r;
        c = std::clamp(filmic(c * env.tonemap_exposure) / filmic(env.tonemap_white), 0.0f, 1.0f);
        return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
    };
    const int bottom = int(QualityLadder::rungs().size()) - 1;
    for (int rung : {0, bottom}) {
        renderer->pin_quality(rung);
        for (float painted : {0.02f, 0.08f, 0.2f, 0.35f, 0.5f, 0.65f, 0.8f, 0.95f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << "rung " << rung << ", painted " << painted);
            paint.albedo = Color(painted, painted, painted);
            renderer->render(scene, WIDTH, HEIGHT);
            Image shot = renderer->read_pixels();
            for (glm::vec2 p : {glm::vec2(WIDTH / 2, HEIGHT / 2), glm::vec2(37, 23),
                                glm::vec2(WIDTH - 2, HEIGHT - 2)}) {
                Color got = pixel_at(shot, p);
                EXPECT_NEAR(got.r, expected(painted), 1.5f / 255.0f) << p.x << ", " << p.y;
                EXPECT_NEAR(got.b, got.r, 0.5f / 255.0f);
            }
        }
    }
    renderer->pin_quality(0);
    renderer->pin_quality(-1);
}

TEST_F(RendererTest, WhiteWoolAtNoonIsLightGreyInShadeAndWhiteInTheSun) {
    // The game's own noon light on a white wool tower standing in open air: the faces turned
    // from the sun see only the sky's light, the others the sun as well.
    platform::HeadlessPlatform headless(OUT + "/noon_data", WIDTH, HEIGHT);
    Main game(headless, Rng(1));
    game.start();
    game.handle_action("start_game_pressed");
    game.time_auto = false;
    game.world_time = 0.5f;
    const glm::ivec3 base(64, 30, 64);
    for (int y = 0; y < 3; ++y)
        game.overworld.set_block(base.x, base.y + y, base.z, Blocks::WOOL_WHITE);
    for (int i = 0; i < 20; ++i) game.frame(1.0 / 60.0);
    glm::vec3 middle = glm::vec3(base) + glm::vec3(0.5f, 1.5f, 0.5f);
    glm::vec3 to_sun = -game.scene.sun.direction;
    ASSERT_GT(to_sun.x, 0.0f);  // the faces towards +x, +z and the top are lit, the others not
    ASSERT_GT(to_sun.z, 0.0f);
    struct View {
        const char* name;
        glm::vec3 eye;
        glm::vec3 face_centre;
        float min_luma, max_spread;
    };
    const View views[] = {
        {"wool_shade", middle + glm::vec3(-4.0f, 0.0f, -4.0f), middle + glm::vec3(-0.5f, 0, 0),
         0.62f, 0.05f},
        {"wool_sun", middle + glm::vec3(4.0f, 4.0f, 4.0f), middle + glm::vec3(0, 1.5f, 0), 0.86f,
         0.1f},
    };
    for (const View& v : views) {
        game.scene.camera.position = v.eye;
        game.scene.camera.look_at(middle);
        Image shot = draw(game.scene, v.name);
        Color c = mean_around(shot, on_screen(game.scene, v.face_centre), 6);
        EXPECT_GT(luma(c), v.min_luma) << v.name;
        // Grey, not slate: no channel far from the others (the wool's own cream shows in sun).
        EXPECT_LT(std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}), v.max_spread) << v.name;
    }
}

// What a creature looks like where it lives in the dark: the overworld's animals at midnight,
// the warden in the ancient city, the dragon under the end's sky. The creature's pixels are
// those that change when it is hidden; their middle brightness is what a child makes out.
TEST_F(RendererTest, CreaturesStayReadableInTheDark) {
    platform::HeadlessPlatform headless(OUT + "/night_data", WIDTH, HEIGHT);
    Main game(headless, Rng(1));
    game.start();
    game.handle_action("start_game_pressed");
    game.time_auto = false;
    game.world_time = 0.0f;
    struct Case {
        const char* name;
        const char* realm;  // where it lives
        const char* node;   // the model's node, hidden for the picture without it
        float min_luma;
    };
    const Case cases[] = {
        {"night_cow", "overworld", "animals", 0.1f},  // dark brown, the farm's darkest
        {"ancient_warden", "ancient", "warden", 0.17f},
        {"end_dragon", "end", "dragon", 0.1f},  // a black dragon
    };
    for (const Case& c : cases) {
        game.handle_action("realm_selected", {c.realm});
        for (int i = 0; i < 10; ++i) game.frame(1.0 / 60.0);
        glm::vec3 at, eye;
        if (std::string(c.realm) == "ancient") {
            ASSERT_TRUE(game.entities->warden.summon(ancient_city::ARRIVAL_POS + glm::vec3(0, 0, 5),
                                                     *game.world, game.entities->particles));
            for (int i = 0; i < 90; ++i) game.frame(1.0 / 60.0);  // risen out of the floor
            at = game.entities->warden.pos + glm::vec3(0, 1.6f, 0);
            eye = at + glm::vec3(0.0f, 0.3f, -4.0f);
        } else if (std::string(c.realm) == "end") {
            at = game.entities->dragon.pos;
            eye = at + glm::vec3(0.0f, -3.0f, 9.0f);
        } else {
            auto cow = std::find_if(game.entities->animals.records().begin(),
                                    game.entities->animals.records().end(),
                                    [](const Animals::Record& a) { return a.type == "cow"; });
            ASSERT_NE(cow, game.entities->animals.records().end());
            at = cow->pos + glm::vec3(0, 0.55f, 0);
            eye = at + glm::vec3(2.5f, 0.8f, 0.0f);
        }
        game.scene.camera.position = eye;
        game.scene.camera.look_at(at);
        Node* model = const_cast<Node*>(find_named(game.scene.root, c.node));
        ASSERT_NE(model, nullptr) << c.name;
        Image with = draw(game.scene, c.name);
        model->visible = false;
        Image without = draw(game.scene, std::string(c.name) + "_hidden");
        model->visible = true;
        std::vector<float> lumas;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                Color a = with.get_pixel(x, y), b = without.get_pixel(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.06f)
                    lumas.push_back(luma(a));
            }
        ASSERT_GT(lumas.size(), 400u) << c.name;  // it is in the picture
        std::nth_element(lumas.begin(), lumas.begin() + lumas.size() / 2, lumas.end());
        EXPECT_GT(lumas[lumas.size() / 2], c.min_luma) << c.name;
    }
}

// Each portal realm receives the child a couple of steps in front of its return portal, so the
// behind view's camera would stand in the sheet. It stops short of it: the picture shows the
// child, and around the child the same world the eyes see, not the world through the sheet's
// tint as from a camera sunk into the portal.
TEST_F(RendererTest, TheBehindViewAtEachPortalArrivalShowsTheChildNotTheSheet) {
    platform::HeadlessPlatform headless(OUT + "/portal_data", WIDTH, HEIGHT);
    Main game(headless, Rng(1));
    game.start();
    game.handle_action("start_game_pressed");
    struct Case {
        const char* realm;
        glm::vec3 at_sheet;  // just behind the return portal's sheet, in its frame
    };
    const Case cases[] = {
        {"nether", {65.0f, 17.5f, 59.9f}},
        {"aether", {65.0f, 25.5f, 59.9f}},
        {"ancient", {64.5f, 17.5f, 43.9f}},
    };
    auto apart = [](Color a, Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    // How far the picture is from the eyes' picture of the same place, beside the child: the
    // middle one of twelve patches, as a creature may walk into some.
    auto off_the_eyes = [&](const Image& img, const Image& eyes) {
        std::vector<float> offs;
        for (float x : {0.1f, 0.28f, 0.72f, 0.9f})
            for (float y : {0.2f, 0.45f, 0.72f}) {
                glm::vec2 at(WIDTH * x, HEIGHT * y);
                offs.push_back(apart(mean_around(img, at, 24), mean_around(eyes, at, 24)));
            }
        std::nth_element(offs.begin(), offs.begin() + offs.size() / 2, offs.end());
        return offs[offs.size() / 2];
    };
    for (const Case& c : cases) {
        std::string name = std::string("arrival_") + c.realm;
        game.handle_action("realm_selected", {c.realm});
        game.cam_mode = CamMode::Eye;
        for (int i = 0; i < 90; ++i) game.frame(1.0 / 60.0);  // the arrival's sparks gone
        Image eyes = draw(game.scene, name + "_eyes");
        game.cam_mode = CamMode::Behind;
        game.frame(1.0 / 60.0);
        Image behind = draw(game.scene, name + "_behind");
        Node* body = const_cast<Node*>(game.entities->player_body.node());
        ASSERT_TRUE(body && body->visible) << c.realm;
        body->visible = false;
        Image unseen = draw(game.scene, name + "_behind_no_body");
        body->visible = true;
        int child = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                child += apart(behind.get_pixel(x, y), unseen.get_pixel(x, y)) > 0.12f ? 1 : 0;
        EXPECT_GT(float(child) / (WIDTH * HEIGHT), 0.04f) << c.realm;
        game.scene.camera.position = c.at_sheet;
        game.scene.camera.look_at(c.at_sheet + glm::vec3(0, 0, 2));
        Image sunk = draw(game.scene, name + "_sunk_into_the_portal");
        float behind_off = off_the_eyes(behind, eyes), sunk_off = off_the_eyes(sunk, eyes);
        std::printf("%s: %.3f off the eyes' picture behind, %.3f from in the portal\n", c.realm,
                    behind_off, sunk_off);
        EXPECT_LT(behind_off, 0.25f) << c.realm;
        EXPECT_GT(sunk_off, 2.0f * behind_off) << c.realm;  // the measure sees the fault
    }
}

// The held grass block wears its tiles: the green top and the earthy side, each with the
// texture's own speckles, not one flat colour.
TEST_F(RendererTest, TheHeldBlockShowsItsTexture) {
    platform::HeadlessPlatform headless(OUT + "/held_data", WIDTH, HEIGHT);
    Main game(headless, Rng(1));
    game.start();
    game.handle_action("start_game_pressed");
    game.handle_action("item_selected", {std::to_string(Blocks::GRASS)});
    for (int i = 0; i < 5; ++i) game.frame(1.0 / 60.0);
    ASSERT_TRUE(game.scene.camera_attached.visible);
    Image with = draw(game.scene, "held_grass");
    game.scene.camera_attached.visible = false;
    Image without = draw(game.scene, "held_grass_hidden");
    game.scene.camera_attached.visible = true;
    int green = 0, earth = 0, pixels = 0;
    std::map<int, int> shades;  // colours to a step of 1/32, so the texture's speckles count
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            Color a = with.get_pixel(x, y), b = without.get_pixel(x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.06f) continue;
            ++pixels;
            green += a.g > a.r * 1.2f && a.g > a.b * 1.2f ? 1 : 0;
            earth += a.r > a.g && a.g > a.b ? 1 : 0;
            ++shades[int(a.r * 31) * 1024 + int(a.g * 31) * 32 + int(a.b * 31)];
        }
    ASSERT_GT(pixels, 300);
    EXPECT_GT(green, pixels / 10);
    EXPECT_GT(earth, pixels / 10);
    EXPECT_GE(shades.size(), 12u);
}

TEST_F(RendererTest, LabelsFaceTheirYawAndBillboardsFaceTheCamera) {
    Scene scene;
    plain_stage(scene);
    scene.camera.position = {0, 1.0f, 7.0f};
    scene.camera.look_at({0, 1.0f, 0});
    struct Case {
        float x, yaw;
        int size;
        bool readable;  // seen from in front, not edge-on
    };
    const Case cases[] = {
        {-2.5f, 0.0f, 68, true},   // fixed, facing +z: towards the camera
        {0.0f, 90.0f, 68, false},  // fixed, turned to +x: edge-on
        {2.5f, 0.0f, 40, true},    // small and unturned: a billboard
    };
    for (const Case& c : cases)
        scene.root.add_child(
            Node::make_label("牌子", {c.x, 1.0f, 0}, c.yaw, Color(1, 1, 1), c.size));
    Image shot = draw(scene, "labels");
    auto outline = [](Color c) { return c.r < 0.3f && c.g < 0.25f && c.b < 0.2f; };
    auto white = [](Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; };
    for (const Case& c : cases) {
        // A strip as tall as a sign this near is drawn (its size on screen is capped).
        glm::vec2 p = on_screen(scene, {c.x, 1.0f, 0});
        Region around{(p.x - 50) / WIDTH, (p.y - 14) / HEIGHT, (p.x + 50) / WIDTH,
                      (p.y + 14) / HEIGHT};
        float ink = share(shot, around, outline) + share(shot, around, white);
        if (c.readable)
            EXPECT_GT(ink, 0.08f) << c.x;
        else
            EXPECT_LT(ink, 0.02f) << c.x;
    }
}

// A label never shows through the interface's buttons: where a round button lies (given in the
// interface's units, here half the window's pixels) the label is left out, and beside it drawn.
TEST_F(RendererTest, ALabelLeavesOutTheButtonsLyingOverIt) {
    Scene scene;
    plain_stage(scene);
    scene.camera.position = {0, 1.0f, 7.0f};
    scene.camera.look_at({0, 1.0f, 0});
    scene.root.add_child(Node::make_label("牌子牌子牌子", {0, 1.0f, 0}, 0.0f, Color(1, 1, 1), 68));
    auto ink = [](Color c) {
        return luma(c) < 0.1f || (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f);
    };
    glm::vec2 at = on_screen(scene, {0, 1.0f, 0});
    const float r = 12.0f;  // the button's radius in window pixels
    Region button{(at.x - 0.7f * r) / WIDTH, (at.y - 0.7f * r) / HEIGHT, (at.x + 0.7f * r) / WIDTH,
                  (at.y + 0.7f * r) / HEIGHT};
    Region beside{(at.x + 2.0f * r) / WIDTH, (at.y - r) / HEIGHT, (at.x + 6.0f * r) / WIDTH,
                  (at.y + r) / HEIGHT};
    Image open = draw(scene, "label_no_button");
    ASSERT_GT(share(open, button, ink), 0.1f);  // the letters are under where the button goes
    scene.interface_size = {WIDTH / 2.0f, HEIGHT / 2.0f};
    scene.label_holes.push_back({(at - r) / 2.0f, glm::vec2(r), r / 2.0f});
    Image covered = draw(scene, "label_under_a_button");
    EXPECT_EQ(share(covered, button, ink), 0.0f);
    EXPECT_NEAR(share(covered, beside, ink), share(open, beside, ink), 0.02f);
}

// A sign a child walks up to stays a modest strip of the screen, the size its fit allows, and
// is gone at arm's length; far away it is drawn at its own size.
TEST_F(RendererTest, ANearSignIsCappedToAStripOfTheScreenAndGoneAtArmsLength) {
    auto rows_inked = [&](float distance, const std::string& name) {
        Scene scene;
        plain_stage(scene);
        scene.root.add_child(
            Node::make_label("🏜️ 24 号神殿", {0, 1.0f, 0}, 0.0f, Color(1, 1, 1), 68));
        scene.camera.position = {0, 1.0f, distance};
        scene.camera.look_at({0, 1.0f, 0});
        Image shot = draw(scene, name);
        // The letters' fill and their dark outline; the floor and the sky are neither.
        auto ink = [](Color c) {
            return luma(c) < 0.1f || (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f);
        };
        int rows = 0;
        for (int y = 0; y < HEIGHT; ++y) {
            int hits = 0;
            for (int x = 0; x < WIDTH; ++x) hits += ink(shot.get_pixel(x, y)) ? 1 : 0;
            rows += hits > 2 ? 1 : 0;
        }
        return float(rows) / HEIGHT;
    };
    // Uncapped, at three cells this sign would be about a fifth of the screen's height.
    for (float distance : {3.0f, 5.0f}) {
        float near = rows_inked(distance, "label_near_" + std::to_string(int(distance)));
        EXPECT_GT(near, 0.4f * LabelFit::MAX_SCREEN_HEIGHT) << distance;
        EXPECT_LT(near, 1.15f * LabelFit::MAX_SCREEN_HEIGHT) << distance;
    }
    EXPECT_EQ(rows_inked(LabelFit::GONE_AT - 0.2f, "label_at_arms_length"), 0.0f);
    float far = rows_inked(12.0f, "label_far");
    EXPECT_GT(far, 0.02f);
    EXPECT_LT(far, LabelFit::MAX_SCREEN_HEIGHT);
}

// Play starts gently: the first frame is the sky alone, so it shows at once; the world waits
// behind the sky while the driver makes its programs ready, then comes whole, and its labels,
// which take a slow device tens of milliseconds each, one a frame, the nearest first. (The rung
// is held at the richest, so the letters are large enough to count; where a gentle start begins
// on the ladder is the ladder's own test.)
TEST_F(RendererTest, AGentleStartShowsTheFirstFrameAtOnceAndTheLabelsNearestFirst) {
    Renderer gentle;
    ASSERT_TRUE(gentle.init(&platform::SdlPlatform::gl_proc, device->is_gles())) << gentle.error();
    gentle.set_text_rasterizer([](const std::string& text, int size, Color, int outline, Color) {
        return device->render_text(text, {size, 0xffffffffu, outline, 0x000000ffu});
    });
    gentle.pin_quality(0);
    gentle.start_gently();
    Scene scene;
    plain_stage(scene);
    scene.camera.position = {0, 1.0f, 7.0f};
    scene.camera.look_at({0, 1.0f, 0});
    const glm::vec3 near_place{-1.5f, 1.0f, 3.0f}, far_place{1.5f, 1.0f, -3.0f};
    scene.root.add_child(Node::make_label("近", near_place, 0.0f, Color(1, 1, 1), 68));
    scene.root.add_child(Node::make_label("远", far_place, 0.0f, Color(1, 1, 1), 68));
    // The letters' black outline: neither the grey floor nor the sky is that dark.
    auto outline = [](Color c) { return luma(c) < 0.12f; };
    auto ink_at = [&](const Image& shot, glm::vec3 place) {
        // A strip as tall as a sign this near is drawn (its size on screen is capped).
        glm::vec2 p = on_screen(scene, place);
        return share(
            shot,
            {(p.x - 30) / WIDTH, (p.y - 14) / HEIGHT, (p.x + 30) / WIDTH, (p.y + 14) / HEIGHT},
            outline);
    };
    std::vector<Image> shots;
    auto frame = [&] {
        gentle.render(scene, WIDTH, HEIGHT);
        shots.push_back(gentle.read_pixels());
        shots.back().write_png(OUT + "/gentle_start_" + std::to_string(shots.size() - 1) + ".png");
        gentle.note_frame_time(0.02);
    };
    // The grey floor under the labels is the world too.
    auto floor_grey = [](Color c) {
        return std::abs(c.r - c.g) < 0.04f && std::abs(c.g - c.b) < 0.04f && luma(c) > 0.2f;
    };
    const Region under_labels{0.3f, 0.8f, 0.7f, 0.95f};
    frame();
    EXPECT_TRUE(gentle.holding_world());
    // Every frame makes at least one program ready, and there are at most a few dozen.
    for (int held = 0; held < 100 && gentle.holding_world(); ++held) frame();
    ASSERT_FALSE(gentle.holding_world());
    // Until then only the sky showed; the first frame with none of its programs left to make
    // shows the world whole with its nearest label, and the next frame the far one.
    for (std::size_t i = 0; i + 1 < shots.size(); ++i) {
        EXPECT_LT(share(shots[i], under_labels, floor_grey), 0.05f) << i;
        EXPECT_LT(ink_at(shots[i], near_place), 0.01f) << i;
    }
    const Image shown = shots.back();
    EXPECT_GT(share(shown, under_labels, floor_grey), 0.9f);
    EXPECT_GT(ink_at(shown, near_place), 0.05f);
    EXPECT_LT(ink_at(shown, far_place), 0.01f);
    frame();
    EXPECT_GT(ink_at(shots.back(), far_place), 0.02f);
}

// Signs rasterised beside the frames (with a text engine of their own): no frame waits for one,
// it shows from the frame after its picture is made, and it looks the same as one made in the
// frame that draws it.
TEST_F(RendererTest, ASignRasterisedBesideShowsOnceMadeAndNoFrameWaitsForIt) {
    Scene scene;
    plain_stage(scene);
    const glm::vec3 place{0.0f, 1.0f, 2.0f};
    scene.root.add_child(Node::make_label("🏰 下界堡垒", place, 0.0f, Color(1, 1, 1), 68));
    auto render_sign = [](const std::string& text, int size, Color color, int outline,
                          Color outline_color, platform::SdlText& fonts) {
        return fonts.render(
            text, {size, platform::pack_rgba(color), outline, platform::pack_rgba(outline_color)});
    };
    platform::SdlText here_fonts, beside_fonts;
    Renderer usual;
    ASSERT_TRUE(usual.init(&platform::SdlPlatform::gl_proc, device->is_gles())) << usual.error();
    usual.set_text_rasterizer([&](const std::string& t, int s, Color c, int o, Color oc) {
        return render_sign(t, s, c, o, oc, here_fonts);
    });
    usual.render(scene, WIDTH, HEIGHT);
    const Image drawn_in_frame = usual.read_pixels();

    std::mutex gate;
    std::unique_lock<std::mutex> closed(gate);
    std::thread::id rasterised_on;
    Renderer beside;
    ASSERT_TRUE(beside.init(&platform::SdlPlatform::gl_proc, device->is_gles())) << beside.error();
    beside.rasterise_world_labels_beside(
        [&](const std::string& t, int s, Color c, int o, Color oc) {
            std::lock_guard<std::mutex> wait_for_the_gate(gate);
            rasterised_on = std::this_thread::get_id();
            return render_sign(t, s, c, o, oc, beside_fonts);
        });
    // While its rasteriser is held up, frames go on without the sign.
    for (int i = 0; i < 3; ++i) beside.render(scene, WIDTH, HEIGHT);
    const Image waiting = beside.read_pixels();
    closed.unlock();
    int frames = 0;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        beside.render(scene, WIDTH, HEIGHT);
    } while (!(beside.read_pixels() == drawn_in_frame) && ++frames < 500);
    EXPECT_FALSE(waiting == drawn_in_frame);
    EXPECT_TRUE(beside.read_pixels() == drawn_in_frame) << frames << " frames";
    EXPECT_NE(rasterised_on, std::this_thread::get_id());
}

// A scene that becomes another place is held behind its sky only while the driver makes the
// programs its new kinds of draw want: a place with nothing new shows in its first frame, one
// with a see-through box (a kind the first place had none of) once its programs are ready.
TEST_F(RendererTest, ANewPlaceWaitsOnlyForTheProgramsItsKindsOfDrawWant) {
    Renderer gentle;
    ASSERT_TRUE(gentle.init(&platform::SdlPlatform::gl_proc, device->is_gles())) << gentle.error();
    gentle.pin_quality(0);
    gentle.start_gently();
    Scene scene;
    plain_stage(scene);
    auto floor_shown = [&] {
        auto grey = [](Color c) {
            return std::abs(c.r - c.g) < 0.04f && std::abs(c.g - c.b) < 0.04f && luma(c) > 0.2f;
        };
        return share(gentle.read_pixels(), {0.3f, 0.8f, 0.7f, 0.95f}, grey) > 0.9f;
    };
    auto render_until_shown = [&] {
        int frames = 0;
        do {
            gentle.render(scene, WIDTH, HEIGHT);
            ++frames;
        } while (gentle.holding_world() && frames < 100);
        return frames;
    };
    render_until_shown();  // the start's first frame, the sky alone
    render_until_shown();
    ASSERT_FALSE(gentle.holding_world());
    ++scene.place;
    EXPECT_EQ(render_until_shown(), 1);
    EXPECT_TRUE(floor_shown());
    Node* glass = scene.root.add_child(
        Node::make_box({1.0f, 1.0f, 1.0f}, Color(0.2f, 0.4f, 1.0f), 0.0f, 0.5f));
    glass->position = {0, 1.0f, 3.0f};
    ++scene.place;
    EXPECT_LT(render_until_shown(), 100);
    EXPECT_TRUE(floor_shown());
    Color seen = pixel_at(gentle.read_pixels(), on_screen(scene, {0, 1.0f, 3.0f}));
    EXPECT_GT(seen.b, seen.r + 0.1f);
}

// The world of a gentle start shows once the programs its view asks for are ready; those its kinds
// of draw may ask for later (every count of lights) follow while it shows, so a torch lit after
// the start draws with programs made already.
TEST_F(RendererTest, AGentleStartMakesTheProgramsOfLaterLightsWhileTheWorldShows) {
    Renderer gentle;
    ASSERT_TRUE(gentle.init(&platform::SdlPlatform::gl_proc, device->is_gles())) << gentle.error();
    gentle.pin_quality(0);
    gentle.start_gently();
    Scene scene;
    plain_stage(scene);
    int frames = 0;
    do {
        gentle.render(scene, WIDTH, HEIGHT);
    } while (gentle.holding_world() && ++frames < 100);
    ASSERT_FALSE(gentle.holding_world());
    for (frames = 0; gentle.stats().programs_first_drawn > 0 && frames < 100; ++frames)
        gentle.render(scene, WIDTH, HEIGHT);
    ASSERT_EQ(gentle.stats().programs_first_drawn, 0);
    // One torch, then two, four and eight: each a light loop of its own.
    for (int torches = 1; torches <= 8; torches *= 2) {
        for (int i = torches / 2; i < torches; ++i) {
            Node* torch = scene.root.add_child(Node::make_light(Color::hex(0xffab40), 1.7f, 1.2f));
            torch->position = {-3.0f + 0.8f * float(i), 0.6f, 0.0f};
        }
        gentle.render(scene, WIDTH, HEIGHT);
        EXPECT_EQ(gentle.stats().programs_first_drawn, 0) << torches << " torches";
    }
}

// The floor is drawn with a light loop unrolled only as far as the lights that reach it need:
// one, three or five torches, every one of them warms the floor under it, and a spot out of
// every torch's reach stays as the sun leaves it.
TEST_F(RendererTest, EveryTorchThatReachesTheFloorWarmsIt) {
    for (int torches : {1, 3, 5}) {
        Scene scene;
        plain_stage(scene);
        std::vector<glm::vec3> spots;
        for (int i = 0; i < torches; ++i) {
            glm::vec3 spot{-3.0f + 1.5f * float(i), 0.0f, 0.0f};
            Node* torch = scene.root.add_child(Node::make_light(Color::hex(0xffab40), 1.7f, 1.2f));
            torch->position = spot + glm::vec3(0, 0.6f, 0);
            spots.push_back(spot);
        }
        Image shot = draw(scene, "torches_" + std::to_string(torches));
        Color open = pixel_at(shot, on_screen(scene, {0.0f, 0.0f, 3.5f}));
        for (glm::vec3 spot : spots) {
            Color lit = pixel_at(shot, on_screen(scene, spot));
            EXPECT_GT(lit.r - lit.b, open.r - open.b + 0.05f) << torches << " at " << spot.x;
        }
    }
}

// A variant of the world's program is built only when a draw first needs it, so one that did not
// compile in a dialect would leave its draws out unseen: every one is built here.
void expect_every_world_program_builds(bool gles) {
    WorldPrograms programs;
    programs.set_header(shaders::header(gles));
    for (int bits = 0; bits < 16; ++bits)
        for (int lights : {0, 1, 2, 4, 8}) {
            const WorldPrograms::Features f{(bits & 1) != 0, (bits & 2) != 0, lights,
                                            (bits & 4) != 0, (bits & 8) != 0};
            EXPECT_NE(programs.get(f), nullptr)
                << "cut " << f.cut << ", shadows " << f.shadows << ", lights " << lights
                << ", tiled " << f.tiled << ", shiny " << f.shiny << ": " << programs.error();
        }
    programs.release();
}

TEST_F(RendererTest, EveryWorldProgramBuilds) {
    expect_every_world_program_builds(device->is_gles());
}

// A white quad around `centre` reaching `right` and `up` each way, its front towards right × up
// (clockwise seen from the front, as the chunk meshes are).
std::shared_ptr<MeshData> white_quad(glm::vec3 centre, glm::vec3 right, glm::vec3 up) {
    auto mesh = std::make_shared<MeshData>();
    glm::vec3 n = glm::normalize(glm::cross(right, up));
    const glm::vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (glm::vec2 c : corners) {
        glm::vec3 p = centre + c.x * right + c.y * up;
        mesh->vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {0, 0}, {1, 1, 1}});
    }
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

MaterialRef surface(float roughness, float metallic, bool unshaded, bool two_sided = false) {
    auto m = std::make_shared<Material>();
    m->roughness = roughness;
    m->metallic = metallic;
    m->unshaded = unshaded;
    m->cull_back = !two_sided;
    m->albedo = Color::hex(0x7a7a7a);
    return m;
}

TEST_F(RendererTest, SmoothSurfacesShowTheSunsGlintAndMirrorTheSky) {
    // A wide floor seen where it mirrors the sun: water's smoothness shows the sun there and the
    // sky further off; a rough floor shows neither, and an unshaded one only its own colour.
    struct Case {
        const char* name;
        float roughness, metallic;
        bool unshaded;
    };
    const Case cases[] = {{"rough", 0.88f, 0.0f, false},
                          {"smooth", 0.14f, 0.0f, false},
                          {"mirror", 0.14f, 0.25f, false},
                          {"unshaded_rough", 0.88f, 0, true},
                          {"unshaded_mirror", 0.14f, 0.25f, true}};
    std::map<std::string, std::pair<Color, Color>> seen;  // at the glint and off it
    for (const Case& c : cases) {
        Scene scene;
        scene.environment.fog_enabled = false;
        scene.sun.shadows = false;
        const glm::vec3 to_sun = -scene.sun.direction;
        // The sun's mirror image in the floor lies at the origin.
        scene.camera.position = 6.0f * glm::vec3(-to_sun.x, to_sun.y, -to_sun.z);
        scene.camera.look_at({0, 0, 0});
        scene.root.add_child(Node::make_mesh(white_quad({0, 0, 0}, {0, 0, 30}, {30, 0, 0}),
                                             surface(c.roughness, c.metallic, c.unshaded)));
        Image shot = draw(scene, std::string("surface_") + c.name);
        const glm::vec2 off_glint(0.06f * WIDTH, 0.5f * HEIGHT);  // beyond the glint's halo
        seen[c.name] = {mean_around(shot, on_screen(scene, {0, 0, 0}), 1),
                        mean_around(shot, off_glint, 1)};
    }
    auto blueness = [](Color c) { return c.b - c.r; };
    EXPECT_GT(luma(seen["smooth"].first), luma(seen["rough"].first) + 0.15f);  // the glint
    EXPECT_NEAR(luma(seen["smooth"].second), luma(seen["rough"].second), 0.02f);
    // The mirrored sky is lighter and bluer than the floor's own grey.
    EXPECT_GT(luma(seen["mirror"].second), luma(seen["smooth"].second) + 0.02f);
    EXPECT_GT(blueness(seen["mirror"].second), blueness(seen["smooth"].second) + 0.02f);
    for (int at : {0, 1}) {
        auto pick = [at](const std::pair<Color, Color>& p) { return at ? p.second : p.first; };
        EXPECT_NEAR(luma(pick(seen["unshaded_mirror"])), luma(pick(seen["unshaded_rough"])), 0.01f);
    }
}

TEST_F(RendererTest, TwoSidedSurfacesAreLitOnTheSideSeen) {
    // An upright two-sided quad between the sun and the shade: from the sun's side it is as
    // bright as a one-sided quad facing the sun, whichever way its own front faces; from the
    // other side it is darker.
    const glm::vec3 to_sun = -SunLight().direction;
    const glm::vec3 sunward = glm::normalize(glm::vec3(to_sun.x, 0, to_sun.z));
    const glm::vec3 across = glm::cross(glm::vec3(0, 1, 0), sunward);  // its front faces the sun
    struct Case {
        const char* name;
        bool two_sided, front_to_sun, seen_from_sun;
    };
    const Case cases[] = {{"one_sided_sunny", false, true, true},
                          {"two_sided_front_sunny", true, true, true},
                          {"two_sided_back_sunny", true, false, true},
                          {"two_sided_back_shade", true, true, false}};
    std::map<std::string, float> brightness;
    for (const Case& c : cases) {
        Scene scene;
        scene.environment.fog_enabled = false;
        scene.sun.shadows = false;
        scene.camera.position = (c.seen_from_sun ? 5.0f : -5.0f) * sunward + glm::vec3(0, 1, 0);
        scene.camera.look_at({0, 1, 0});
        glm::vec3 right = c.front_to_sun ? across : -across;
        scene.root.add_child(Node::make_mesh(white_quad({0, 1, 0}, right, {0, 1, 0}),
                                             surface(0.9f, 0.0f, false, c.two_sided)));
        Image shot = draw(scene, std::string("quad_") + c.name);
        brightness[c.name] = luma(mean_around(shot, on_screen(scene, {0, 1, 0}), 3));
    }
    EXPECT_NEAR(brightness["two_sided_front_sunny"], brightness["one_sided_sunny"], 0.02f);
    EXPECT_NEAR(brightness["two_sided_back_sunny"], brightness["one_sided_sunny"], 0.02f);
    EXPECT_LT(brightness["two_sided_back_shade"], brightness["one_sided_sunny"] - 0.1f);
}

TEST_F(RendererTest, SunShadowsAndPointLightsShadeTheFloor) {
    // Moving things cast in both cascades: drawn fresh in the near one, over the kept picture
    // of the world in the wide one (here the only one).
    for (int splits : {2, 1}) {
        Scene scene;
        plain_stage(scene);
        scene.sun.shadow_splits = splits;
        scene.sun.set_rotation({-0.92f, 3.14159f, 0});  // high up, behind the pillar
        Node* pillar =
            scene.root.add_child(Node::make_box({0.8f, 3.0f, 0.8f}, Color::hex(0x9e9e9e)));
        pillar->position = {-1.5f, 1.5f, -2.0f};
        Node* torch = scene.root.add_child(Node::make_light(Color::hex(0xffab40), 1.7f, 6.5f));
        torch->position = {2.0f, 0.6f, 1.0f};
        Image shot = draw(scene, "shadow_and_light_" + std::to_string(splits));
        EXPECT_EQ(renderer->stats().shadow_cascades, splits);
        // The shadow falls towards +z (away from the sun), in front of the pillar.
        Color shaded = pixel_at(shot, on_screen(scene, {-1.5f, 0.0f, -0.6f}));
        Color open = pixel_at(shot, on_screen(scene, {0.0f, 0.0f, -0.6f}));
        EXPECT_LT(luma(shaded), luma(open) - 0.05f) << splits;
        EXPECT_GT(luma(shaded), 0.05f);  // shadows take away only part of the sun
        Color lit = pixel_at(shot, on_screen(scene, {2.0f, 0.0f, 1.0f}));
        EXPECT_GT(lit.r - lit.b, open.r - open.b + 0.05f);  // warmed by the torch
    }
}

TEST_F(RendererTest, TheWideShadowKeepsItsPictureOfTheWorldUntilItMovesOrChanges) {
    Overworld ow;
    auto frame = [&]() {
        renderer->render(ow.scene, WIDTH, HEIGHT);
        return renderer->stats().shadow_static_redraws;
    };
    frame();
    Image kept_before = renderer->read_pixels();
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(renderer->read_pixels(), kept_before);
    ow.scene.camera.look_at({20.0f, 10.0f, 90.0f});  // turning keeps it
    EXPECT_EQ(frame(), 0);
    ow.scene.camera.position.x += 3 * ShadowCascades::WIDE_STEP;  // walking off its step does not
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(frame(), 0);
    ow.world.set_block(40, 20, 60, 3);  // nor does a changed chunk
    ow.mesher.rebuild_dirty();
    EXPECT_EQ(frame(), 1);
}

TEST_F(RendererTest, OneShadowSplitDrawsFewerCallsThanTwo) {
    Overworld ow;
    renderer->render(ow.scene, WIDTH, HEIGHT);
    int two = renderer->stats().draw_calls;
    ow.scene.sun.shadow_splits = 1;
    renderer->render(ow.scene, WIDTH, HEIGHT);
    EXPECT_EQ(renderer->stats().shadow_cascades, 1);
    EXPECT_LT(renderer->stats().draw_calls, two);
    ow.scene.sun.shadows = false;
    renderer->render(ow.scene, WIDTH, HEIGHT);
    EXPECT_EQ(renderer->stats().shadow_cascades, 0);
}

TEST_F(RendererTest, InterfaceBoxesPicturesTextAndClipsLandWhereTheListSays) {
    Scene scene;
    plain_stage(scene);
    renderer->render(scene, WIDTH, HEIGHT);
    Image behind = renderer->read_pixels();
    // The interface is half the window's size, as on a screen of density 2.
    ui::DrawList list;
    list.size = {WIDTH / 2.0f, HEIGHT / 2.0f};
    auto add = [&](auto item, std::optional<ui::Rect> clip = std::nullopt) {
        list.commands.push_back({std::move(item), clip});
    };
    add(ui::BoxCmd{ui::Rect(20, 20, 100, 60), Color(0.9f, 0.1f, 0.1f), Color(1, 1, 1),
                   glm::vec4(4.0f), 16.0f, 1.0f});
    Image pixels(2, 2);
    pixels.fill(Color(0.1f, 0.8f, 0.2f));
    add(ui::ImageCmd{ui::Rect(150, 20, 40, 40), std::make_shared<Texture>(pixels, true)});
    ui::FontStyle font{24, Color(1, 1, 1), 0, Color(0, 0, 0)};
    add(ui::TextCmd{{20, 100}, "字字", font});
    add(ui::TextCmd{{120, 100}, "字字", font}, ui::Rect(0, 0, 100, 300));  // clipped away
    add(ui::TrianglesCmd{{{250, 100}, {300, 100}, {250, 150}}, Color(0.1f, 0.2f, 0.9f)});
    renderer->render_ui(list);
    Image shot = renderer->read_pixels();
    shot.write_png(OUT + "/interface.png");

    auto at = [&](float x, float y) { return shot.get_pixel(int(x * 2), int(y * 2)); };
    auto near = [](Color a, Color b) {
        return std::abs(a.r - b.r) < 0.06f && std::abs(a.g - b.g) < 0.06f &&
               std::abs(a.b - b.b) < 0.06f;
    };
    EXPECT_TRUE(near(at(70, 50), Color(0.9f, 0.1f, 0.1f)));    // fill
    EXPECT_TRUE(near(at(22, 50), Color(1, 1, 1)));             // border band
    EXPECT_TRUE(near(at(21, 21), behind.get_pixel(42, 42)));   // outside the rounded corner
    EXPECT_TRUE(near(at(170, 40), Color(0.1f, 0.8f, 0.2f)));   // picture
    EXPECT_TRUE(near(at(260, 110), Color(0.1f, 0.2f, 0.9f)));  // triangle
    auto white = [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    Region drawn{40.0f / WIDTH, 200.0f / HEIGHT, 140.0f / WIDTH, 270.0f / HEIGHT};
    Region clipped{240.0f / WIDTH, 200.0f / HEIGHT, 340.0f / WIDTH, 270.0f / HEIGHT};
    EXPECT_GT(share(shot, drawn, white), 0.05f);
    EXPECT_EQ(share(shot, clipped, white), 0.0f);
}

// Interface text rasterised ahead (beside the window's opening) is what its first draw shows:
// that draw asks the rasteriser for nothing more, and the picture is the one drawn the usual
// way. Text made for another density is not taken; the draw rasterises its own.
TEST_F(RendererTest, InterfaceTextMadeAheadIsWhatItsFirstDrawShows) {
    ui::DrawList list;
    list.size = {WIDTH / 2.0f, HEIGHT / 2.0f};  // a screen of density 2
    const ui::FontStyle plain{24, Color(1, 1, 1), 0, Color(0, 0, 0)};
    const ui::FontStyle outlined{18, Color(1, 0.85f, 0.3f), 3, Color::hex(0x1b4d18)};
    list.commands.push_back({ui::TextCmd{{20, 40}, "开始游戏", plain}, std::nullopt});
    list.commands.push_back({ui::TextCmd{{20, 110}, "开始游戏", plain}, std::nullopt});
    list.commands.push_back({ui::TextCmd{{180, 40}, "小棠", outlined}, std::nullopt});

    std::vector<Label3D> labels = UiRenderer::labels_of(list, WIDTH);
    ASSERT_EQ(labels.size(), 2u);  // the repeated text is one picture
    EXPECT_EQ(labels[0].font_size, 48);
    EXPECT_EQ(labels[1].font_size, 36);
    EXPECT_EQ(labels[1].outline_size, 6);

    auto rasteriser = [](int& asked) -> TextRasterizer {
        return [&asked](const std::string& text, int size, Color color, int outline,
                        Color outline_color) {
            ++asked;
            return device->render_text(text, {size, platform::pack_rgba(color), outline,
                                              platform::pack_rgba(outline_color)});
        };
    };
    Scene scene;
    plain_stage(scene);
    // The frame's first draw of `list` by a fresh renderer, given the text made for `ahead_width`
    // pixels across (none for 0); `asked` counts what the draw itself rasterised.
    auto first_draw = [&](int ahead_width, int& asked) {
        Renderer fresh;
        EXPECT_TRUE(fresh.init(&platform::SdlPlatform::gl_proc, device->is_gles()));
        int made_ahead = 0;
        if (ahead_width > 0)
            fresh.adopt_ui_text(
                Renderer::prepare_ui_text(list, ahead_width, rasteriser(made_ahead)));
        fresh.set_text_rasterizer(rasteriser(asked));
        fresh.render(scene, WIDTH, HEIGHT);
        fresh.render_ui(list);
        return fresh.read_pixels();
    };
    int usual_asked = 0, ahead_asked = 0, other_density_asked = 0;
    Image usual = first_draw(0, usual_asked);
    Image ahead = first_draw(WIDTH, ahead_asked);
    Image other_density = first_draw(WIDTH / 2, other_density_asked);
    ahead.write_png(OUT + "/interface_text_made_ahead.png");
    EXPECT_EQ(usual_asked, 2);
    EXPECT_EQ(ahead_asked, 0);
    EXPECT_EQ(other_density_asked, 2);
    EXPECT_TRUE(ahead == usual);
    EXPECT_TRUE(other_density == usual);
    auto white = [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    EXPECT_GT(share(ahead, {40.0f / WIDTH, 80.0f / HEIGHT, 200.0f / WIDTH, 140.0f / HEIGHT}, white),
              0.05f);
}

// The first frame's passes drawn ahead, one pixel large, leave nothing of themselves in it: the
// first frame is the usual picture, for a gentle start (the sky and the interface) as for a
// scripted one (the world as well).
TEST_F(RendererTest, AFirstFrameWithItsPassesMadeReadyAheadIsTheUsualPicture) {
    Scene scene;
    plain_stage(scene);
    ui::DrawList list;
    list.size = {WIDTH, HEIGHT};
    ui::BoxCmd box;
    box.rect = {20, 20, 120, 60};
    box.fill = Color(0.9f, 0.4f, 0.2f);
    box.radius = 12.0f;
    list.commands.push_back({box, std::nullopt});
    auto first_frame = [&](bool gentle, bool ahead) {
        Renderer fresh;
        EXPECT_TRUE(fresh.init(&platform::SdlPlatform::gl_proc, device->is_gles()));
        if (gentle) fresh.start_gently();
        if (ahead) fresh.prepare_first_frame(WIDTH, HEIGHT);
        fresh.render(scene, WIDTH, HEIGHT);
        fresh.render_ui(list);
        return fresh.read_pixels();
    };
    for (bool gentle : {true, false}) {
        const Image usual = first_frame(gentle, false);
        EXPECT_TRUE(first_frame(gentle, true) == usual) << "gentle " << gentle;
        EXPECT_GT(share(usual, {0.0f, 0.0f, 1.0f, 0.1f}, [](Color c) { return c.b > c.r; }),
                  0.9f);  // the sky, and no pixel of it left dark by the passes drawn ahead
    }
}

// The device opens in steps: before its window it already stores, measures text and tells the
// size it was asked for, and it stays silent until its sound opens.
TEST(SdlPlatformSteps, BeforeItsWindowTheDeviceStoresMeasuresAndStaysSilent) {
    platform::SdlPlatform::Options o;
    o.width = 844;
    o.height = 390;
    o.data_dir = OUT + "/early_device_data";
    fs::remove_all(o.data_dir);
    platform::SdlPlatform early(o);
    EXPECT_FALSE(early.ok());
    EXPECT_FALSE(early.error().empty());
    EXPECT_EQ(early.screen_width(), 844);
    EXPECT_EQ(early.screen_height(), 390);
    EXPECT_TRUE(early.store().write("early.txt", "写好了"));
    EXPECT_EQ(early.store().read("early.txt"), std::optional<std::string>("写好了"));
    EXPECT_NEAR(early.measure_text("开始游戏", {32, 0xffffffffu, 0, 0x000000ffu}).width, 4 * 32, 8);
    EXPECT_EQ(early.music_stream().frames_available(), 0);
    EXPECT_EQ(early.effects_stream().frames_available(), 0);
    early.speak({"你好", "zh"});  // nothing to say it with yet: it is dropped
    EXPECT_TRUE(early.poll_events().empty());
}

// A small meshed world of our own making, with the camera where the case wants it.
struct BlockStage {
    WorldData world;
    TextureAtlas atlas;
    ChunkMesher mesher;
    Scene scene;

    BlockStage() {
        atlas.build();
        scene.environment.fog_enabled = false;
    }
    void fill(glm::ivec3 lo, glm::ivec3 hi, int id) {
        for (int y = lo.y; y <= hi.y; ++y)
            for (int z = lo.z; z <= hi.z; ++z)
                for (int x = lo.x; x <= hi.x; ++x) world.set_raw(x, y, z, id);
    }
    void mesh() {
        mesher.setup(&world, &atlas);
        mesher.rebuild_dirty(ChunkMesher::COLUMNS);
        scene.opaque_meshes.clear();
        for (const MeshHolder& h : mesher.opaque_nodes) scene.opaque_meshes.push_back(&h);
    }
};

// Lava under open air sinks to 0.88 of its cell; the far shore's face toward it fills the strip
// above, where the sky used to show through the stone.
TEST_F(RendererTest, LavaShoreShowsStoneAboveTheLavaNotTheSky) {
    BlockStage stage;
    stage.fill({20, 8, 20}, {70, 10, 70}, Blocks::STONE);
    stage.fill({40, 10, 40}, {47, 10, 47}, Blocks::LAVA);
    stage.mesh();
    stage.scene.camera.position = {43.5f, 11.5f, 45.0f};
    stage.scene.camera.look_at({43.5f, 10.9f, 40.0f});
    Image shot = draw(stage.scene, "lava_shore");
    const glm::vec2 top = on_screen(stage.scene, {43.5f, 11.0f, 40.0f});
    const glm::vec2 lava_edge = on_screen(stage.scene, {43.5f, 10.88f, 40.0f});
    ASSERT_GT(lava_edge.y - top.y, 3.0f) << "the strip is a few pixels high from here";
    auto stone_grey = [](Color c) {
        return std::abs(c.r - c.g) < 0.1f && std::abs(c.g - c.b) < 0.1f && luma(c) > 0.15f;
    };
    Region strip{(top.x - 120) / WIDTH, (top.y + 1) / HEIGHT, (top.x + 120) / WIDTH,
                 (lava_edge.y - 1) / HEIGHT};
    EXPECT_EQ(share(shot, strip, sky_like), 0.0f);
    EXPECT_GT(share(shot, strip, stone_grey), 0.9f);
}

// Mean brightness step between neighbouring pixels: the shimmer of a far, busy texture.
float sparkle(const Image& img, Region r) {
    double sum = 0;
    int n = 0;
    for (int y = int(r.y0 * img.height()); y < int(r.y1 * img.height()); ++y)
        for (int x = int(r.x0 * img.width()); x + 1 < int(r.x1 * img.width()); ++x, ++n)
            sum += std::abs(luma(img.get_pixel(x, y)) - luma(img.get_pixel(x + 1, y)));
    return n ? float(sum / n) : 0.0f;
}

// The atlas's smaller levels calm a far field of bricks down; near bricks keep their pixels.
TEST_F(RendererTest, FarBricksCalmDownWhileNearBricksStayCrisp) {
    BlockStage stage;
    stage.fill({0, 9, 0}, {127, 10, 127}, Blocks::BRICK);
    stage.mesh();
    stage.scene.sun.shadows = false;
    stage.scene.camera.position = {64.0f, 12.5f, 127.0f};
    stage.scene.camera.look_at({64.0f, 9.0f, 100.0f});
    Image levels = draw(stage.scene, "bricks_far_levels");
    const std::vector<Image> kept = stage.atlas.texture->mip_levels;
    stage.atlas.texture->mip_levels.clear();
    ++stage.atlas.texture->revision;
    Image plain = draw(stage.scene, "bricks_far_plain");
    stage.atlas.texture->mip_levels = kept;
    ++stage.atlas.texture->revision;

    const glm::vec2 far = on_screen(stage.scene, {64.0f, 11.0f, 20.0f});
    const Region far_band{0.1f, std::max(0.0f, far.y / HEIGHT - 0.03f), 0.9f,
                          far.y / HEIGHT + 0.03f};
    EXPECT_LT(sparkle(levels, far_band), 0.6f * sparkle(plain, far_band));
    // Near the camera every brick pixel is the same as without the smaller levels.
    int differing = 0, total = 0;
    for (int y = int(0.85f * HEIGHT); y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x, ++total)
            differing += luma(levels.get_pixel(x, y)) != luma(plain.get_pixel(x, y)) ? 1 : 0;
    EXPECT_LT(differing, total / 100);
}

// The overworld meshed twice, by the game's mesher and by the reference that draws every face
// on its own, each in a scene of its own with the same camera.
struct TwoMeshers {
    WorldData world;
    TextureAtlas atlas;
    ChunkMesher mesher;
    ReferenceMesher reference;
    Scene ours, theirs;

    TwoMeshers() {
        world.generate(WorldData::DEFAULT_SEED);
        atlas.build();
    }
    void mesh() {
        mesher.setup(&world, &atlas);
        mesher.rebuild_dirty(ChunkMesher::COLUMNS);
        world.mark_all_dirty();
        reference.setup(&world, &atlas);
        reference.rebuild_dirty(ReferenceMesher::COLUMNS);
        for (int i = 0; i < ChunkMesher::COLUMNS; ++i) {
            ours.opaque_meshes.push_back(&mesher.opaque_nodes[i]);
            ours.plant_meshes.push_back(&mesher.plant_nodes[i]);
            ours.blended_meshes.push_back(&mesher.trans_nodes[i]);
            theirs.opaque_meshes.push_back(&reference.opaque_nodes[i]);
            theirs.plant_meshes.push_back(&reference.plant_nodes[i]);
            theirs.blended_meshes.push_back(&reference.trans_nodes[i]);
        }
    }
    void look(glm::vec3 from, glm::vec3 at) {
        for (Scene* s : {&ours, &theirs}) {
            s->camera.position = from;
            s->camera.look_at(at);
        }
    }
};

// Share of pixels whose colour differs by more than a few steps in any channel.
float differing_share(const Image& a, const Image& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            Color p = a.get_pixel(x, y), q = b.get_pixel(x, y);
            float d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            differing += d > 0.04f ? 1 : 0;
        }
    return float(differing) / float(a.width() * a.height());
}

// Merged faces draw the world as the faces one by one did: the spawn view, the town from above
// and a cave under the hills, each within a small tolerance of the reference picture.
TEST_F(RendererTest, MergedFacesLookLikeTheFacesOneByOne) {
    TwoMeshers two;
    for (int y = 4; y <= 7; ++y)  // a cave with an opening in its roof and a lava pool
        for (int z = 56; z <= 72; ++z)
            for (int x = 100; x <= 116; ++x) two.world.set_raw(x, y, z, Blocks::AIR);
    for (int y = 8; y <= 47; ++y) two.world.set_raw(108, y, 60, Blocks::AIR);
    for (int z = 66; z <= 69; ++z)
        for (int x = 104; x <= 108; ++x) two.world.set_raw(x, 4, z, Blocks::LAVA);
    two.mesh();
    struct View {
        const char* name;
        glm::vec3 from, at;
    };
    const float spawn_y = float(two.world.get_surface_y(WorldData::SPAWN_X, WorldData::SPAWN_Z));
    const View views[] = {
        {"spawn", {48.5f, spawn_y + 1.6f, 48.5f}, {48.5f, spawn_y + 1.2f, 68.0f}},
        {"town", {40.5f, 31.6f, 72.5f}, {20.0f, 22.0f, 72.5f}},
        {"cave", {101.5f, 6.2f, 57.5f}, {110.0f, 5.0f, 70.0f}},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        two.look(v.from, v.at);
        Image ours = draw(two.ours, std::string("merged_") + v.name);
        Image theirs = draw(two.theirs, std::string("one_by_one_") + v.name);
        EXPECT_GT(luma_spread(ours, WHOLE), 0.03f);
        EXPECT_LT(differing_share(ours, theirs), 0.01f);
    }
    int ours_quads = 0, their_quads = 0;
    for (int i = 0; i < ChunkMesher::COLUMNS; ++i) {
        for (const MeshHolder* h : {&two.mesher.opaque_nodes[i], &two.mesher.trans_nodes[i]})
            if (h->mesh) ours_quads += int(h->mesh->tiled.size() / 4);
        for (const MeshHolder* h : {&two.reference.opaque_nodes[i], &two.reference.trans_nodes[i]})
            if (h->mesh) their_quads += int(h->mesh->vertices.size() / 4);
    }
    EXPECT_LE(ours_quads * 2, their_quads) << "at most half the quads";
}

// The rung below the cheapest whole view, for a dense build on a weak device, brings the fog in and
// leaves out the chunks wholly past its end: fewer meshes drawn, the near land as before, the far
// land in the fog.
TEST_F(RendererTest, TheShortViewFogsTheFarLandAndLeavesItOut) {
    Overworld ow;
    ow.scene.camera.position = {10.5f, 24.5f, 10.5f};
    ow.scene.camera.look_at({100.5f, 16.5f, 100.5f});
    const int cheapest_whole = QualityLadder::cheapest_whole_view();
    renderer->pin_quality(cheapest_whole);
    Image whole = draw(ow.scene, "view_whole");
    const int whole_drawn = renderer->stats().meshes_drawn;
    renderer->pin_quality(cheapest_whole + 1);
    Image short_view = draw(ow.scene, "view_short");
    EXPECT_LT(renderer->stats().meshes_drawn, whole_drawn);
    expect_sky_over_ground(short_view);
    const Color fog = ow.scene.environment.fog_color;
    auto off_fog = [&](const Image& shot, glm::vec2 p) {
        Color c = mean_around(shot, p, 6);
        return std::abs(luma(c) - luma(fog)) + std::abs(c.r - fog.r) + std::abs(c.b - fog.b);
    };
    const glm::vec2 near = on_screen(ow.scene, {20.5f, 15.0f, 20.5f});
    const glm::vec2 far = on_screen(ow.scene, {80.5f, 15.0f, 80.5f});
    EXPECT_LT(std::abs(luma(mean_around(whole, near, 6)) - luma(mean_around(short_view, near, 6))),
              0.1f);
    EXPECT_LT(off_fog(short_view, far), off_fog(whole, far));
    renderer->pin_quality(0);
    renderer->pin_quality(-1);
}

// The last rung, for a denser build still: the child's lattice of the frame-rate benchmark (a
// 72 × 64 × 32 checkerboard of stone) seen from above its corner. Its far columns are drawn from
// their coarse stand-ins, solid blocks with a surface, for a fraction of the quads the rung
// above sends; the near ones stay exact, and the picture is the same lattice in the same light.
// Every other rung draws no stand-in, though the game has made them.
TEST_F(RendererTest, TheLastRungDrawsAFarLatticeAsSolidBlocks) {
    Overworld ow;
    for (int y = 14; y <= 45; ++y)
        for (int z = 40; z <= 103; ++z)
            for (int x = 28; x <= 99; ++x)
                ow.world.set_block(x, y, z, (x + y + z) % 2 == 0 ? Blocks::STONE : Blocks::AIR);
    ow.mesher.rebuild_dirty(ChunkMesher::COLUMNS);
    CoarseMesher coarse(ow.mesher);
    coarse.set_wanted(true);
    coarse.update(ChunkMesher::COLUMNS);
    ow.scene.camera.position = {30.5f, 56.5f, 30.5f};
    ow.scene.camera.look_at({66.0f, 40.0f, 76.0f});

    renderer->pin_quality(0);
    draw(ow.scene, "lattice_richest");
    EXPECT_EQ(renderer->stats().coarse_meshes, 0);
    const int short_view = QualityLadder::cheapest_whole_view() + 1;
    renderer->pin_quality(short_view);
    Image exact = draw(ow.scene, "lattice_exact");
    const RenderStats exact_stats = renderer->stats();
    EXPECT_EQ(exact_stats.coarse_meshes, 0);
    renderer->pin_quality(QualityLadder::bottom());
    Image coarse_shot = draw(ow.scene, "lattice_coarse");
    const RenderStats coarse_stats = renderer->stats();
    EXPECT_GT(coarse_stats.coarse_meshes, 0);
    EXPECT_LT(coarse_stats.coarse_meshes, coarse_stats.meshes_drawn);  // the near ones exact
    EXPECT_LT(coarse_stats.quads_sent * 4, exact_stats.quads_sent);

    EXPECT_GT(luma_spread(coarse_shot, WHOLE), 0.05f);
    expect_alike_on_grid(exact, coarse_shot, 0.15f);
    renderer->pin_quality(0);
    renderer->pin_quality(-1);
}

// A device far too slow for the richest picture steps to the cheapest rung that draws the whole
// view within a second: the world drawn at half the size and stretched, no sun shadows, while the
// interface drawn over it keeps the window's own pixels. Once frames are quick again the picture
// climbs back.
TEST_F(RendererTest, SlowFramesLowerTheQualityWithinASecondAndTheInterfaceStaysSharp) {
    Overworld ow;
    const int cheapest = QualityLadder::cheapest_whole_view();
    double waited = 0.0;
    while (renderer->quality().level() < cheapest && waited < 1.0) {
        renderer->note_frame_time(0.2);  // 5 frames a second
        waited += 0.2;
    }
    EXPECT_EQ(renderer->quality().level(), cheapest);
    Image cheap = draw(ow.scene, "quality_cheapest");
    EXPECT_EQ(renderer->stats().scene_width, WIDTH / 2);
    EXPECT_EQ(renderer->stats().scene_height, HEIGHT / 2);
    EXPECT_EQ(renderer->stats().shadow_cascades, 0);
    ASSERT_EQ(cheap.width(), WIDTH);
    expect_sky_over_ground(cheap);

    // A hard-edged box of the interface: full colour one pixel inside its edge, none one outside.
    ui::DrawList list;
    list.size = {float(WIDTH), float(HEIGHT)};
    const Color red(0.9f, 0.1f, 0.1f);
    list.commands.push_back(
        {ui::BoxCmd{ui::Rect(101, 101, 60, 40), red, red, glm::vec4(0.0f), 0.0f, 0.5f},
         std::nullopt});
    renderer->render_ui(list);
    Image hud = renderer->read_pixels();
    hud.write_png(OUT + "/quality_cheapest_interface.png");
    auto is_red = [&](Color c) { return std::abs(c.r - red.r) < 0.03f && c.g < 0.13f; };
    EXPECT_TRUE(is_red(hud.get_pixel(101, 120)));
    EXPECT_TRUE(is_red(hud.get_pixel(160, 120)));
    EXPECT_FALSE(is_red(hud.get_pixel(99, 120)));
    EXPECT_FALSE(is_red(hud.get_pixel(162, 120)));

    // The ladder leaves out a frame that first used a program (the cheapest rung's, when this
    // test runs alone), so the quick frames follow one drawn with every program made.
    draw(ow.scene, "quality_cheapest_again");
    for (int i = 0; i < 4000 && renderer->quality().level() > 0; ++i)
        renderer->note_frame_time(0.004);
    EXPECT_EQ(renderer->quality().level(), 0);
    draw(ow.scene, "quality_richest");
    EXPECT_EQ(renderer->stats().scene_width, WIDTH);
    EXPECT_EQ(renderer->stats().shadow_cascades, 2);
    EXPECT_EQ(renderer->stats().shadow_size, 2048);
}

// Each rung of the ladder draws the same world: the spawn view at every rung looks like the
// richest, only softer, its shadows in the same places until they go.
TEST_F(RendererTest, EveryRungDrawsTheSameView) {
    Overworld ow;
    ow.scene.camera.position = {48.5f, 18.1f, 48.5f};
    ow.scene.camera.look_at({48.5f, 17.0f, 68.0f});
    renderer->pin_quality(0);
    Image richest = draw(ow.scene, "rung_0");
    for (int rung = 1; rung < int(QualityLadder::rungs().size()); ++rung) {
        SCOPED_TRACE(rung);
        renderer->pin_quality(rung);
        Image shot = draw(ow.scene, "rung_" + std::to_string(rung));
        EXPECT_GT(luma_spread(shot, WHOLE), 0.05f);
        // Softening and lost shadows move the picture only a little.
        expect_alike_on_grid(richest, shot, 0.2f);
    }
    renderer->pin_quality(0);
    renderer->pin_quality(-1);
}

// ---------------------------------------------------------------------------------------------
// Input: what SDL reports becomes the game's touches, keys and notices.

class InputTest : public RendererTest {
  protected:
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    void SetUp() override { device->poll_events(); }
};

TEST_F(InputTest, MouseIsFingerZeroAndRealFingersTakeTheNextFreeIndex) {
    using K = platform::InputEvent::Kind;
    push(mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    push(mouse(SDL_MOUSEMOTION, 110, 60));
    push(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    push(finger(SDL_FINGERMOTION, 77, 0.25f, 0.5f));
    push(mouse(SDL_MOUSEBUTTONUP, 120, 70));
    push(finger(SDL_FINGERUP, 77, 0.25f, 0.5f));
    push(finger(SDL_FINGERDOWN, 78, 0.1f, 0.1f));  // finger 0 is free again
    // Duplicates SDL makes up are dropped: a mouse click from a touch, a touch from the mouse.
    push(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));
    push(finger(SDL_FINGERDOWN, 79, 0.9f, 0.9f, SDL_MOUSE_TOUCHID));
    push(mouse(SDL_MOUSEMOTION, 7, 7));  // moving with no button held is no drag
    struct Want {
        K kind;
        int finger;
        float x, y;
    };
    const Want want[] = {
        {K::TouchPress, 0, 100, 50},
        {K::TouchDrag, 0, 110, 60},
        {K::TouchPress, 1, WIDTH * 0.5f, HEIGHT * 0.5f},
        {K::TouchDrag, 1, WIDTH * 0.25f, HEIGHT * 0.5f},
        {K::TouchRelease, 0, 120, 70},
        {K::TouchRelease, 1, WIDTH * 0.25f, HEIGHT * 0.5f},
        {K::TouchPress, 0, WIDTH * 0.1f, HEIGHT * 0.1f},
    };
    auto got = device->poll_events();
    ASSERT_EQ(got.size(), std::size(want));
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << i;
        EXPECT_EQ(got[i].finger, want[i].finger) << i;
        EXPECT_NEAR(got[i].x, want[i].x, 0.5f) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 0.5f) << i;
    }
    push(finger(SDL_FINGERUP, 78, 0.1f, 0.1f));
    device->poll_events();
}

TEST_F(InputTest, KeysCarryTheirRepeatFlagAndFocusLossLetsThemGo) {
    using K = platform::InputEvent::Kind;
    push(key(SDL_KEYDOWN, SDLK_w));
    push(key(SDL_KEYDOWN, SDLK_w, true));
    push(key(SDL_KEYDOWN, SDLK_LSHIFT));
    push(key(SDL_KEYDOWN, SDLK_F12));  // not one of the game's keys
    auto got = device->poll_events();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_FALSE(got[0].repeat);
    EXPECT_TRUE(got[1].repeat);
    EXPECT_EQ(got[2].key, platform::Key::Shift);
    EXPECT_TRUE(device->is_key_down(platform::Key::W));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    got = device->poll_events();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().kind, K::FocusLost);
    EXPECT_FALSE(device->is_key_down(platform::Key::W));
    // A key held by a script counts until the script lets go.
    device->inject_key(platform::Key::Space, true);
    EXPECT_TRUE(device->is_key_down(platform::Key::Space));
    device->inject_key(platform::Key::Space, false);
    EXPECT_FALSE(device->is_key_down(platform::Key::Space));
}

TEST_F(InputTest, TextAndLifecycleNoticesArriveInOrder) {
    using K = platform::InputEvent::Kind;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "小棠");
    push(text);
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    push(background);
    SDL_Event minimised{};
    minimised.type = SDL_WINDOWEVENT;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(minimised);
    for (Uint32 type : {SDL_APP_TERMINATING, SDL_QUIT}) {
        SDL_Event e{};
        e.type = type;
        push(e);
    }
    auto got = device->poll_events();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].kind, K::TextInput);
    EXPECT_EQ(got[0].text, "小棠");
    EXPECT_EQ(got[1].kind, K::Paused);
    EXPECT_EQ(got[2].kind, K::Paused);
    EXPECT_EQ(got[3].kind, K::CloseRequested);
    EXPECT_EQ(got[4].kind, K::CloseRequested);
}

// ---------------------------------------------------------------------------------------------
// Text rasterising.

class TextTest : public RendererTest {};

TEST_F(TextTest, EachCodePointComesFromTheFontThatShowsItBest) {
    platform::SdlText& text = device->text();
    ASSERT_TRUE(text.has_fonts());
    struct Case {
        char32_t c, next;
        bool emoji;
    };
    const Case cases[] = {
        {U'中', 0, false},       {U'A', 0, false}, {U'7', 0, false}, {0x1F319, 0, true},  // 🌙
        {0x2728, 0, true},        // ✨ shows as emoji by default
        {0x2600, 0xFE0F, true},   // ☀️ asks for the emoji
        {0x2600, 0xFE0E, false},  // ☀︎ asks for text
        {0x26CF, 0xFE0F, true},   // ⛏️
    };
    for (const Case& c : cases) EXPECT_EQ(text.uses_emoji_font(c.c, c.next), c.emoji) << int(c.c);
}

// The pause bars and the close cross are in neither Noto face; a third one draws them, so they
// show as themselves and not as empty boxes: an empty box has no ink at its centre.
TEST_F(TextTest, SymbolsTheNotoFacesLackAreDrawnFromTheSymbolFace) {
    platform::SdlText& text = device->text();
    for (const char* symbol : {"❚", "✕"}) {
        Image img = text.render(symbol, {48, 0xffffffff, 0, 0x000000ff});
        ASSERT_FALSE(img.empty()) << symbol;
        Color centre = img.get_pixel(img.width() / 2, img.height() / 2);
        EXPECT_GT(centre.a, 0.5f) << symbol;
    }
}

TEST_F(TextTest, OutlinesAndLinesGrowTheMeasure) {
    platform::SdlText& text = device->text();
    platform::TextStyle plain{32, 0xffffffff, 0, 0x000000ff};
    platform::TextStyle outlined{32, 0xffffffff, 6, 0x000000ff};
    platform::TextMetrics a = text.measure("开始游戏", plain);
    platform::TextMetrics b = text.measure("开始游戏", outlined);
    platform::TextMetrics two = text.measure("创造模式\n无限方块", plain);
    EXPECT_NEAR(a.width, 4 * 32, 8);  // CJK glyphs are one em wide
    EXPECT_EQ(b.width, a.width + 12);
    EXPECT_EQ(b.height, a.height + 12);
    EXPECT_EQ(b.ascent, a.ascent + 6);
    EXPECT_EQ(two.height, 2 * a.height);
    EXPECT_EQ(two.width, a.width);
    Image img = text.render("开始游戏", outlined);
    EXPECT_EQ(img.width(), b.width);
    EXPECT_EQ(img.height(), b.height);
    EXPECT_GT(text.measure("🌙 晚上", plain).width, text.measure("晚上", plain).width + 20);
}

TEST_F(TextTest, PicturesCarryTheFillTheOutlineAndTheEmojisOwnColours) {
    platform::SdlText& text = device->text();
    Image img = text.render("夜🌙", {48, 0xffffffff, 8, 0x2b1c14ff});
    img.write_png(OUT + "/text_night.png");
    int white = 0, outline = 0, yellow = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            Color c = img.get_pixel(x, y);
            if (c.a < 0.9f) continue;
            white += c.r > 0.95f && c.g > 0.95f && c.b > 0.95f;
            outline +=
                std::abs(c.r - 0x2b / 255.0f) < 0.03f && std::abs(c.b - 0x14 / 255.0f) < 0.03f;
            yellow += c.r > 0.8f && c.g > 0.6f && c.b < 0.4f;
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(outline, white);  // an 8 px outline around thin strokes covers more than they do
    EXPECT_GT(yellow, 100);     // the moon keeps its colour
    EXPECT_LT(img.get_pixel(0, 0).a, 0.1f);  // corners stay clear
    platform::TextStyle sign_style{68, 0xfff59dff, 16, 0x2b1c14ff};
    Image sign = text.render("✨ 爸爸的星星蛋（走近点孵）", sign_style);
    platform::TextMetrics m = text.measure("✨ 爸爸的星星蛋（走近点孵）", sign_style);
    EXPECT_EQ(sign.width(), m.width);
    EXPECT_EQ(sign.height(), m.height);
    sign.write_png(OUT + "/text_sign.png");
}

// ---------------------------------------------------------------------------------------------
// The desktop GL fallback: the GL 3.3 core header runs the same shaders.

class DesktopGlTest : public RendererTest {
  protected:
    static void SetUpTestSuite() {
        desktop_gl = true;
        RendererTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        RendererTest::TearDownTestSuite();
        desktop_gl = false;
    }
};

TEST_F(DesktopGlTest, DrawsTheOverworldLikeTheEsContext) {
    ASSERT_FALSE(device->is_gles());
    Overworld ow;
    Image shot = draw(ow.scene, "overworld_start");
    expect_sky_over_ground(shot);
    Image es = Image::load_png(OUT + "/overworld_start.png");
    ASSERT_EQ(es.byte_size(), shot.byte_size());
    double diff = 0;
    for (std::size_t i = 0; i < es.byte_size(); ++i)
        diff += std::abs(int(es.data()[i]) - int(shot.data()[i]));
    EXPECT_LT(diff / double(es.byte_size()), 2.0);
}

TEST_F(DesktopGlTest, EveryWorldProgramBuilds) {
    expect_every_world_program_builds(device->is_gles());
}

}  // namespace
