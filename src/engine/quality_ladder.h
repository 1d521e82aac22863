#pragma once
#include <array>
#include <cstddef>
#include <limits>

// One step of the picture's cost: how large the world is drawn before it is stretched to the
// window (the interface is always drawn at the window's own size, so text stays sharp), the
// sun's shadow maps, where the glow starts, how far the world is drawn and how far exactly.
struct QualityRung {
    static constexpr float EVERYWHERE = std::numeric_limits<float>::infinity();

    float render_scale = 1.0f;   // of the window's width and height
    int shadow_size = 2048;      // texels per cascade side; 0: no sun shadows
    int shadow_cascades = 2;     // at most
    bool glow_from_half = true;  // the glow's bright parts at half size, else at a quarter
    // Of the scene's fog distances: below 1 the fog closes in by this much and what lies wholly
    // past its end is not drawn, which is what keeps a dense build playable on a weak device
    // (its cost is the corners sent, not the pixels).
    float view_reach = 1.0f;
    // Cells from the eye to a chunk mesh's nearest point within which it is drawn exactly;
    // beyond, a mesh with a coarse stand-in (MeshHolder::coarse) is drawn from that, which is
    // what a dense build far off costs on a weak device. The sun's shadows are always cast by
    // the exact meshes.
    float exact_reach = EVERYWHERE;

    // Whether the rung wants the coarse stand-ins made.
    bool coarse_far() const { return exact_reach < EVERYWHERE; }
    // Whether it draws the whole view exactly, as every ordinary scene is drawn.
    bool whole_view() const { return view_reach >= 1.0f && !coarse_far(); }
};

// Fits the picture to the device from the wall-clock time of each frame. Every quarter second
// it looks at the frames since the last look: over the frame budget, it steps down as many rungs
// as the overrun asks for at once, so even a device at a fifth of the budget plays smoothly
// within about a second; with clear headroom it steps back up one rung. A step up that does not
// hold (its frames miss the target) is taken back and the next try waits twice as long, so the
// picture does not flicker between two rungs, and a device that only just makes the budget (a
// display's refresh rate hides any headroom) still tries the richer rung now and then. Frames
// far quicker than those a try failed from mean the view has changed, and the waits start over.
class QualityLadder {
  public:
    static constexpr double TARGET_SECONDS = 1.0 / 60.0;
    static constexpr double OVER_BUDGET = 1.2;  // a window this far over the target steps down
    static constexpr double TRY_HOLDS = 1.02;   // a try up keeps its windows within this
    static constexpr double HEADROOM = 0.75;    // this far under it steps up
    static constexpr double WINDOW_SECONDS = 0.25;
    static constexpr int WINDOW_MIN_FRAMES = 2;
    static constexpr int WARM_UP_FRAMES = 2;      // shader builds and first uploads are not judged
    static constexpr double RUNG_GAIN = 1.3;      // about how much cheaper each rung down is
    static constexpr double FIRST_UP_WAIT = 0.5;  // seconds of headroom before a step up
    static constexpr double PROBE_WAIT = 4.0;     // seconds just within budget before a try up
    static constexpr double LONGEST_UP_WAIT = 32.0;
    static constexpr double FAILED_TRY_SECONDS = 2.0;  // how long a try up is on trial
    // Frames this much quicker than those of the rung a try up failed from: the view has changed
    // (the child turned away from a dense build), so the waits grown by failed tries start over.
    static constexpr double VIEW_CHANGED = 0.5;
    // The last rungs draw less far, then the far chunks coarse, which no ordinary scene needs:
    // the ladder steps onto each only when the rung above it runs this far over the target
    // (under 30 fps, a dense build on a weak device), and back as soon as that rung would keep
    // within it again.
    static constexpr double LAST_RESORT_OVER = 2.0;

    // The most device pixels per window (CSS) pixel the world is drawn at: a phone's screen of
    // three is far denser than an eye at arm's length needs, and its pixels cost as many.
    static constexpr float MAX_WORLD_DENSITY = 1.5f;
    // A larger dense screen (a tablet's) draws fewer per window pixel, so that its world costs
    // about what a landscape phone's does (844 × 390 at 1.5 is 0.74 million), but never fewer
    // than one: the same view shown larger needs no more pixels to look as sharp from further.
    static constexpr float WORLD_PIXEL_BUDGET = 750000.0f;

    static const std::array<QualityRung, 10>& rungs();

    // Counts one frame of `seconds` on the wall clock.
    void note_frame(double seconds);
    // Holds the picture at one rung (0 is the richest), or lets it fit again with −1.
    void pin(int rung);
    // Starts at the cheapest rung that draws the whole view, so a slow device's first frames
    // show at once, and climbs from there as the frames allow (a pin outranks it).
    void start_cheap() {
        if (!_pinned) _level = cheapest_whole_view();
    }
    static int bottom() { return static_cast<int>(rungs().size()) - 1; }
    // The cheapest rung that draws the whole view exactly; the last resorts lie below it.
    static int cheapest_whole_view();

    int level() const { return _level; }
    const QualityRung& rung() const { return rungs()[static_cast<std::size_t>(level())]; }
    // Device pixels per window pixel; the world's drawing size is capped by it.
    void set_pixel_density(float density) { _density = density; }
    // Of the drawable's width and height (device pixels): the rung's scale, capped on a dense
    // screen.
    float world_scale(int width, int height) const;

  private:
    void _judge(double mean_seconds);
    void _step(int by);
    // The mean frame time over which this rung steps down, and under which a try up to it holds.
    double _over_budget(int level) const;
    double _try_holds(int level) const;

    int _level = 0;
    bool _pinned = false;
    int _frames_seen = 0;
    int _window_frames = 0;
    double _window_seconds = 0.0;
    double _since_change = 0.0;  // seconds at this rung
    double _up_wait = FIRST_UP_WAIT;
    double _probe_wait = PROBE_WAIT;
    bool _last_step_up = false;
    double _mean_before_up = 0.0;  // the frames of the rung the last step up left
    double _failed_from = 0.0;     // those of the rung the last failed try came back to; 0: none
    float _density = 1.0f;
};
