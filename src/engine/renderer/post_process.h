#pragma once
#include "engine/environment.h"
#include "engine/renderer/gl_api.h"
#include "engine/renderer/pass_clock.h"
#include "engine/renderer/shader_program.h"

// The HDR target the scene is drawn into, and the passes that turn it into the picture: glow
// (bright parts, blurred at a quarter and an eighth of the size), exposure, the filmic curve, the
// sRGB encoding and the colour adjustment. The target may be smaller than the window: then the
// picture is finished at its own size and stretched to fill the window with a bilinear filter.
// The finished picture is stored as 8-bit BGRA where the context allows it and stretched as a
// window-aligned quad: a software rasteriser copies such a quad with its own filtered copy,
// several times faster than running even the plainest program for every window pixel.
class PostProcess {
  public:
    PostProcess() = default;
    ~PostProcess() { release(); }
    PostProcess(const PostProcess&) = delete;
    PostProcess& operator=(const PostProcess&) = delete;

    // Builds the programs; the targets follow with the first `begin_scene`.
    bool create(const std::string& shader_header, std::string& error);
    // Sizes the targets, binds the HDR target and clears its depth. `glow_from_half` finds the
    // bright parts at half the size, else (cheaper, a little softer) straight at a quarter.
    void begin_scene(int width, int height, bool glow_from_half);
    // Draws the finished picture into the default framebuffer of `width` × `height`.
    // The glow and the rest are timed apart in `passes`.
    void finish(const Environment& env, int width, int height, PassClock& passes);
    // What the scene passes multiply their colour by: 1 with a float target, less with the
    // 10-bit fallback, so values above 1 still fit.
    float output_scale() const { return _output_scale; }
    bool float_target() const { return _output_scale == 1.0f; }
    void release();
    void forget();

  private:
    struct Target {
        GLuint fbo = 0, texture = 0;
        int width = 0, height = 0;
    };
    // How a target's texels are stored: GL's internal format, and the pixel format and type
    // that go with it.
    struct Format {
        GLenum internal, pixels, type;
    };

    void _resize(int width, int height);
    Target _make_target(int width, int height, Format format, bool with_depth);
    void _make_finished();
    void _free(Target& t);
    void _glow(const Environment& env);
    // Blurs `target` across, then down; the second direction adds `add` (sampled at `target`'s
    // size) when given.
    void _blur(Target& target, Target& scratch, const Target* add = nullptr);
    void _bind_texture(int unit, GLuint texture);

    void _finish_into(GLuint framebuffer, int width, int height, const Environment& env, bool glow);
    void _stretch(int width, int height);

    ShaderProgram _bright, _blur_program, _blur_adding_wide, _final, _copy;
    Target _hdr, _half, _quarter, _quarter_scratch, _eighth, _eighth_scratch;
    Target _finished;   // the finished picture at the scene's size, when that is not the window's
    GLuint _depth = 0;  // renderbuffer of the HDR target
    GLuint _empty_vao = 0;
    Format _format{GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    float _output_scale = 1.0f;
    bool _format_chosen = false;
    bool _finished_bgra = false;  // the context lists BGRA textures and draws into them
    bool _glow_from_half = true;
};
