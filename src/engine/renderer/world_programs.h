#pragma once
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "engine/renderer/shader_program.h"

// The world's shading program in the variants its draws need. A software rasteriser pays for
// every instruction of a fragment shader, the branches a pixel does not take included, so parts
// a draw does not use are left out of its program rather than skipped at run time: the alpha
// cut-out, the sun's shadow lookups, the tiled atlas lookup of chunk meshes, the sun's highlight
// and the sky's mirror image worked out per pixel (only smooth surfaces such as water show them
// sharp enough to need it), and the point lights past those that reach the draw (the light loop
// is unrolled to 0, 1, 2, 4 or 8 lights). Each variant is built the first time a draw asks for it.
// A software driver finishes a program only at its first draw of each kind (the blending, depth
// writes and vertex layout are part of what it compiles), and that, not the build, is the costly
// step: tens of milliseconds, over a hundred on a busy device. So each variant keeps which kinds
// of draw it has made, and the renderer can make them ahead of need.
class WorldPrograms {
  public:
    enum class Draw { OPAQUE_MESH, CUT_MESH, BLENDED_MESH, OPAQUE_BOXES, BLENDED_BOXES, COUNT };
    static constexpr int LIGHT_ROOMS[] = {0, 1, 2, 4, 8};

    struct Features {
        bool cut = false;      // alpha cut-out: fragments below the material's cut are dropped
        bool shadows = false;  // the sun's shadow map is read
        int lights = 0;        // the point lights the loop has room for: 0, 1, 2, 4 or 8
        bool tiled = false;    // a chunk mesh of tiled quads
        bool shiny = false;    // the sun's highlight and the mirrored sky per pixel

        // Room for `count` lights.
        static int room_for(int count);
        // Whether a surface of this roughness shows the sun's highlight.
        static bool shiny_at(float roughness) { return 1.0f - roughness > 0.3f; }
    };
    // A built variant, with what the renderer last set in it.
    struct Variant {
        ShaderProgram program;
        Features features;
        std::uint64_t frame = 0;    // the frame its per-frame uniforms were set for
        unsigned lights = 0;        // the point lights it has (bit i: light i)
        float light_floor = -1.0f;  // the least light its surfaces get (−1: not set this frame)
        unsigned drawn = 0;         // the kinds of draw it has made (bit per Draw)

        static unsigned bit(Draw d) { return 1u << static_cast<unsigned>(d); }
        bool has_drawn(Draw d) const { return (drawn & bit(d)) != 0; }
    };

    void set_header(std::string header) { _header = std::move(header); }
    // The variant for `features`, built on first use; nullptr (see `error()`) if it does not build.
    Variant* get(Features features);
    // The variant for `features` if it is built, else nullptr.
    const Variant* find(Features features) const;
    void release();
    void forget();
    const std::string& error() const { return _error; }

  private:
    static constexpr std::size_t LIGHT_STEPS = std::size(LIGHT_ROOMS);
    static constexpr std::size_t COUNT = 16 * LIGHT_STEPS;
    static std::size_t _index(Features f);

    std::string _header;
    std::array<std::unique_ptr<Variant>, COUNT> _variants;
    std::string _error;
};
