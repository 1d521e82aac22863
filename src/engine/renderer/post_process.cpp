/*
 * Takes the scene from an HDR texture to the window. `begin_scene` sizes and binds that texture,
 * the caller draws into it, and `finish` derives the glow from it, tone-maps both together and,
 * when the sizes differ, stretches the result over the window. `create` has to succeed first, as
 * the passes share its programs and its empty vertex array. The targets are remade together on a
 * change of size, except the finished picture, which waits until a stretch needs it.
 */
#include "engine/renderer/post_process.h"

#include <algorithm>

#include "engine/renderer/shader_sources.h"

namespace {

// The 10-bit fallback holds 0–4, which keeps glowing colours above the threshold.
constexpr float FALLBACK_OUTPUT_SCALE = 0.25f;

// GLES's BGRA texture format (EXT_texture_format_BGRA8888), the same enum as internal and pixel
// format.
constexpr GLenum BGRA = 0x80E1;

// The final pass's filmic curve, for the white point's value, which is the same for every pixel.
float filmic(float x) {
    // At x = 0 the fraction is E / F, so the subtraction keeps black at 0. At x = 1 it is 0.252 /
    // 0.58, and the curve gives about 0.401.
    const float A = 0.22f, B = 0.30f, C = 0.10f, D = 0.20f, E = 0.01f, F = 0.30f;
    return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
}

}  // namespace

bool PostProcess::create(const std::string& header, std::string& error) {
    struct Build {
        ShaderProgram& program;
        const char* fragment;
    };
    // Kept in a named string because the table below holds only the pointer from `c_str()`, which
    // must stay valid until the programs have begun.
    const std::string blur_adding = std::string("#define ADD_WIDE\n") + shaders::BLUR_FS;
    // Begun together, finished in turn: see ShaderProgram::begin.
    const Build builds[] = {Build{_final, shaders::FINAL_FS}, Build{_copy, shaders::COPY_FS},
                            Build{_bright, shaders::BRIGHT_FS},
                            Build{_blur_program, shaders::BLUR_FS},
                            Build{_blur_adding_wide, blur_adding.c_str()}};
    for (const Build& b : builds) {
        // The copy draws a quad of six vertices, the others a single triangle of three, so each
        // vertex shader must go with the count in its draw call.
        const char* vertex = &b.program == &_copy ? shaders::SCREEN_QUAD_VS : shaders::SCREEN_VS;
        b.program.begin(header, vertex, b.fragment);
    }
    for (const Build& b : builds) {
        if (!b.program.finish()) {
            error = b.program.error();
            return false;
        }
    }
    // The screen passes set up no vertex attributes, yet a core desktop context draws nothing
    // without a vertex array bound.
    gl::GenVertexArrays(1, &_empty_vao);
    _finished_bgra = gl::has_extension("GL_EXT_texture_format_BGRA8888");
    return true;
}

// Leaves the new framebuffer bound, which the completeness checks in `_resize` and
// `_make_finished` rely on. With depth it overwrites `_depth`, so the caller must have deleted the
// old renderbuffer.
PostProcess::Target PostProcess::_make_target(int width, int height, Format format,
                                              bool with_depth) {
    Target t;
    // Eighth-size targets of a tiny scene would come to 0: 7 / 8 is 0 in integers, and is raised
    // to 1 here.
    t.width = std::max(1, width);
    t.height = std::max(1, height);
    gl::GenTextures(1, &t.texture);
    gl::BindTexture(GL_TEXTURE_2D, t.texture);
    gl::TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format.internal), t.width, t.height, 0,
                   format.pixels, format.type, nullptr);
    // GL's default minifying filter expects mip levels; these textures have only level 0 and would
    // count as incomplete with it.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::GenFramebuffers(1, &t.fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    if (with_depth) {
        gl::GenRenderbuffers(1, &_depth);
        gl::BindRenderbuffer(GL_RENDERBUFFER, _depth);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    }
    return t;
}

// Resetting to an empty target makes a second call harmless, and its size of 0 tells `finish` that
// the finished picture has to be made again.
void PostProcess::_free(Target& t) {
    if (t.fbo) gl::DeleteFramebuffers(1, &t.fbo);
    if (t.texture) gl::DeleteTextures(1, &t.texture);
    t = Target{};
}

// Frees everything before allocating, so old and new targets need not fit in memory together.
// `_finished` stays empty here.
void PostProcess::_resize(int width, int height) {
    for (Target* t :
         {&_hdr, &_half, &_quarter, &_quarter_scratch, &_eighth, &_eighth_scratch, &_finished})
        _free(*t);
    if (_depth) gl::DeleteRenderbuffers(1, &_depth);
    _depth = 0;
    _hdr = _make_target(width, height, _format, true);
    if (!_format_chosen) {
        // Half floats need EXT_color_buffer_float (or _half_float) on ES; without it the 10-bit
        // format, which every ES 3.0 driver renders to, stores colours at a quarter.
        _format_chosen = true;
        // Tests the HDR framebuffer that `_make_target` has just bound. The outcome is kept for
        // later sizes, so the test is not repeated.
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            _free(_hdr);
            gl::DeleteRenderbuffers(1, &_depth);
            _depth = 0;
            _format = {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV};
            // A colour of 4 is now stored as 1, the most the format holds, and readers multiply by
            // 1 / 0.25 = 4. As this happens within the first `begin_scene`, `output_scale()`
            // should be read after it.
            _output_scale = FALLBACK_OUTPUT_SCALE;
            _hdr = _make_target(width, height, _format, true);
        }
    }
    // A 1280 × 720 scene gives 640 × 360, 320 × 180 and 160 × 90; odd sizes round down. The two
    // blurred sizes have a scratch twin each, for the blur's first direction.
    _half = _make_target(width / 2, height / 2, _format, false);
    _quarter = _make_target(width / 4, height / 4, _format, false);
    _quarter_scratch = _make_target(width / 4, height / 4, _format, false);
    _eighth = _make_target(width / 8, height / 8, _format, false);
    _eighth_scratch = _make_target(width / 8, height / 8, _format, false);
}

void PostProcess::_make_finished() {
    _free(_finished);
    if (_finished_bgra) {
        _finished = _make_target(_hdr.width, _hdr.height, {BGRA, BGRA, GL_UNSIGNED_BYTE}, false);
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return;
        // A driver may list the format and still not draw into it.
        _free(_finished);
        // Remembered, so the next change of size goes straight to RGBA8.
        _finished_bgra = false;
    }
    _finished = _make_target(_hdr.width, _hdr.height, {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE}, false);
}

void PostProcess::_finish_into(GLuint framebuffer, int width, int height, const Environment& env,
                               bool glow) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl::Viewport(0, 0, width, height);
    _final.use();
    _final.set("u_hdr", 0);
    // By now the quarter-size texture holds the near glow and the wide one, so one sampler serves
    // both.
    _final.set("u_glow_map", 1);
    _bind_texture(0, _hdr.texture);
    _bind_texture(1, _quarter.texture);
    _final.set("u_input_scale", 1.0f / _output_scale);
    // Without glow the strength is 0, since `_glow` was skipped and the quarter-size texture was
    // not written this frame.
    _final.set("u_glow", glow ? env.glow_intensity : 0.0f);
    _final.set("u_exposure", env.tonemap_exposure);
    // The reciprocal of the curve at the white point, so the two multiply to 1: a white of 1 gives
    // about 1 / 0.401 = 2.49. The lower limit keeps the divisor above 0, which is the curve's
    // value at 0.
    _final.set("u_white_scale", glm::vec3(1.0f / filmic(std::max(env.tonemap_white, 1e-3f))));
    glm::vec3 adjust(1.0f);
    if (env.adjustment_enabled)
        adjust = {env.adjustment_brightness, env.adjustment_contrast, env.adjustment_saturation};
    _final.set("u_adjust", adjust);
    gl::draw_arrays(GL_TRIANGLES, 0, 3);
}

void PostProcess::_stretch(int width, int height) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, width, height);
    _copy.use();
    _copy.set("u_source", 0);
    _bind_texture(0, _finished.texture);
    gl::draw_arrays(GL_TRIANGLES, 0, 6);
    // Sent on its own: a software rasteriser takes its fast copy only for tiles where nothing
    // else is drawn in the same batch, and the interface goes over every corner.
    gl::Flush();
}

void PostProcess::begin_scene(int width, int height, bool glow_from_half) {
    _glow_from_half = glow_from_half;
    // Compared with the sizes after clamping, as the targets store them; a raw 0 would never match
    // and would remake the targets each frame.
    if (_hdr.width != std::max(1, width) || _hdr.height != std::max(1, height) || !_hdr.fbo)
        _resize(width, height);
    gl::BindFramebuffer(GL_FRAMEBUFFER, _hdr.fbo);
    gl::Viewport(0, 0, _hdr.width, _hdr.height);
    // `glClear` obeys the depth mask, which `finish` left off, so it has to be on before the
    // clear.
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
}

void PostProcess::_bind_texture(int unit, GLuint texture) {
    // The unit stays active afterwards, so a later plain `BindTexture` acts on it.
    gl::ActiveTexture(GL_TEXTURE0 + unit);
    gl::BindTexture(GL_TEXTURE_2D, texture);
}

// Goes by way of `scratch` because a texture cannot be read while it is being drawn into. Both
// must be the same size, and `add` must already hold its final contents.
void PostProcess::_blur(Target& target, Target& scratch, const Target* add) {
    _blur_program.use();
    _blur_program.set("u_source", 0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, scratch.fbo);
    gl::Viewport(0, 0, scratch.width, scratch.height);
    _bind_texture(0, target.texture);
    // One texel across: 1 / 320 for a target 320 wide. The second direction steps down by 1 /
    // height instead.
    _blur_program.set("u_step", glm::vec2(1.0f / target.width, 0.0f));
    gl::draw_arrays(GL_TRIANGLES, 0, 3);
    ShaderProgram& second = add ? _blur_adding_wide : _blur_program;
    second.use();
    second.set("u_source", 0);
    if (add) {
        second.set("u_wide", 1);
        _bind_texture(1, add->texture);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    _bind_texture(0, scratch.texture);
    second.set("u_step", glm::vec2(0.0f, 1.0f / target.height));
    gl::draw_arrays(GL_TRIANGLES, 0, 3);
}

void PostProcess::_glow(const Environment& env) {
    // Bright parts at half size, box-filtered down to a quarter and an eighth, each blurred. The
    // cheaper way finds them straight at a quarter: four filtered taps a texel apart average the
    // four by four full-size texels under each quarter-size one.
    _bright.use();
    _bright.set("u_source", 0);
    // The input scale undoes the storage scale before the threshold, and the output scale applies
    // it again, so the glow targets are stored like the HDR one.
    _bright.set("u_input_scale", 1.0f / _output_scale);
    _bright.set("u_output_scale", _output_scale);
    _bright.set("u_threshold", env.glow_hdr_threshold);
    _bright.set("u_bloom", env.glow_bloom);
    Target& first = _glow_from_half ? _half : _quarter;
    // A quarter-size texel covers twice the width of a half-size one, so the taps go twice as far
    // apart: 2 / 1280 instead of 1 / 1280 for a scene 1280 wide.
    float tap_spread = _glow_from_half ? 1.0f : 2.0f;
    gl::BindFramebuffer(GL_FRAMEBUFFER, first.fbo);
    gl::Viewport(0, 0, first.width, first.height);
    _bind_texture(0, _hdr.texture);
    _bright.set("u_texel", glm::vec2(tap_spread / _hdr.width, tap_spread / _hdr.height));
    gl::draw_arrays(GL_TRIANGLES, 0, 3);

    // The later halvings only filter: threshold 0 and no bloom keep what passed.
    _bright.set("u_threshold", 0.0f);
    _bright.set("u_bloom", 0.0f);
    struct Step {
        Target& from;
        Target& to;
    };
    for (Step s : {Step{_half, _quarter}, Step{_quarter, _eighth}}) {
        // The cheaper way wrote the quarter directly and left the half-size target untouched, so
        // copying from it would overwrite the glow with old contents.
        if (&s.from == &_half && !_glow_from_half) continue;
        gl::BindFramebuffer(GL_FRAMEBUFFER, s.to.fbo);
        gl::Viewport(0, 0, s.to.width, s.to.height);
        _bind_texture(0, s.from.texture);
        _bright.set("u_texel", glm::vec2(1.0f / s.from.width, 1.0f / s.from.height));
        gl::draw_arrays(GL_TRIANGLES, 0, 3);
    }
    // The wide glow first, so the near one's last direction adds it and the final pass reads
    // one glow picture instead of two.
    _blur(_eighth, _eighth_scratch);
    _blur(_quarter, _quarter_scratch, &_eighth);
}

void PostProcess::finish(const Environment& env, int width, int height, PassClock& passes) {
    // Blended drawing leaves blending on and depth writes off; the full-screen passes must replace
    // every pixel whatever their winding or depth.
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::DepthMask(GL_FALSE);
    gl::BindVertexArray(_empty_vao);
    bool glow = env.glow_enabled && env.glow_intensity > 0.0f;
    if (glow) _glow(env);
    // Marked even without glow, so the final pass's time starts here either way.
    passes.mark(PassClock::GLOW);

    if (width == _hdr.width && height == _hdr.height) {
        _finish_into(0, width, height, env, glow);
    } else {
        // Also true right after `_resize`, which leaves the finished target with a size of 0.
        if (_finished.width != _hdr.width || _finished.height != _hdr.height) _make_finished();
        _finish_into(_finished.fbo, _hdr.width, _hdr.height, env, glow);
        // When stretching, the final pass is marked here and the mark at the end counts the
        // stretch; otherwise that last mark counts the final pass.
        passes.mark(PassClock::FINISH);
        _stretch(width, height);
    }
    // The final pass leaves unit 1 active when it draws straight to the window; this goes back to
    // unit 0 as well as unbinding its texture.
    _bind_texture(0, 0);
    gl::BindVertexArray(0);
    passes.mark(width == _hdr.width && height == _hdr.height ? PassClock::FINISH
                                                             : PassClock::STRETCH);
}

// Deletes GL objects, so their context must be current. Ending in `forget` clears the handles, and
// the destructor's own call then finds no targets left to delete.
void PostProcess::release() {
    for (Target* t :
         {&_hdr, &_half, &_quarter, &_quarter_scratch, &_eighth, &_eighth_scratch, &_finished})
        _free(*t);
    if (_depth) gl::DeleteRenderbuffers(1, &_depth);
    if (_empty_vao) gl::DeleteVertexArrays(1, &_empty_vao);
    _bright.release();
    _blur_program.release();
    _blur_adding_wide.release();
    _final.release();
    _copy.release();
    forget();
}

// For a lost context, whose objects went with it: only the handles are dropped, without a GL call.
// The sizes fall to 0, so the next `begin_scene` remakes the targets, but the programs and the
// vertex array need `create` again.
void PostProcess::forget() {
    for (Target* t :
         {&_hdr, &_half, &_quarter, &_quarter_scratch, &_eighth, &_eighth_scratch, &_finished})
        *t = Target{};
    _depth = 0;
    _empty_vao = 0;
    _bright.forget();
    _blur_program.forget();
    _blur_adding_wide.forget();
    _final.forget();
    _copy.forget();
}
