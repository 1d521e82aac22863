#include "platform/sdl/sdl_text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/utf8.h"
#include "platform/sdl/mapped_file.h"

namespace platform {

namespace {

constexpr char32_t VARIATION_TEXT = 0xFE0E;
constexpr char32_t VARIATION_EMOJI = 0xFE0F;
constexpr char32_t ZERO_WIDTH_JOINER = 0x200D;

// Selectors and joiners only steer the choice of glyph; they draw nothing themselves.
bool is_invisible(char32_t c) {
    return c == VARIATION_TEXT || c == VARIATION_EMOJI || c == ZERO_WIDTH_JOINER;
}

// Symbols below the emoji planes that show as emoji even without a selector.
bool emoji_by_default(char32_t c) {
    static constexpr char32_t SINGLES[] = {
        0x231A, 0x231B, 0x23F0, 0x23F3, 0x25FD, 0x25FE, 0x2614, 0x2615, 0x267F, 0x2693,
        0x26A1, 0x26AA, 0x26AB, 0x26BD, 0x26BE, 0x26C4, 0x26C5, 0x26CE, 0x26D4, 0x26EA,
        0x26F2, 0x26F3, 0x26F5, 0x26FA, 0x26FD, 0x2705, 0x270A, 0x270B, 0x2728, 0x274C,
        0x274E, 0x2757, 0x27B0, 0x27BF, 0x2B1B, 0x2B1C, 0x2B50, 0x2B55,
    };
    if (c >= 0x1F000) return true;
    if ((c >= 0x23E9 && c <= 0x23EC) || (c >= 0x2648 && c <= 0x2653) ||
        (c >= 0x2753 && c <= 0x2755) || (c >= 0x2795 && c <= 0x2797))
        return true;
    return std::find(std::begin(SINGLES), std::end(SINGLES), c) != std::end(SINGLES);
}

Color unpack(std::uint32_t rgba) {
    return Color(((rgba >> 24) & 0xff) / 255.0f, ((rgba >> 16) & 0xff) / 255.0f,
                 ((rgba >> 8) & 0xff) / 255.0f, (rgba & 0xff) / 255.0f);
}

// One pixel of an RGBA32 surface, clamped to its edges.
Color surface_pixel(const SDL_Surface* s, int x, int y) {
    x = std::clamp(x, 0, s->w - 1);
    y = std::clamp(y, 0, s->h - 1);
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

// The surface's colour over the source square [x0, x0 + step)², averaged with alpha weights so
// transparent texels do not darken edges; bilinear when the square is smaller than a texel.
Color sample_area(const SDL_Surface* s, float x0, float y0, float step) {
    float r = 0, g = 0, b = 0, a = 0, weight = 0;
    auto add = [&](Color c, float w) {
        r += c.r * c.a * w;
        g += c.g * c.a * w;
        b += c.b * c.a * w;
        a += c.a * w;
        weight += w;
    };
    if (step < 1.0f) {
        float fx = x0 + 0.5f * step - 0.5f, fy = y0 + 0.5f * step - 0.5f;
        int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
        float tx = fx - ix, ty = fy - iy;
        add(surface_pixel(s, ix, iy), (1 - tx) * (1 - ty));
        add(surface_pixel(s, ix + 1, iy), tx * (1 - ty));
        add(surface_pixel(s, ix, iy + 1), (1 - tx) * ty);
        add(surface_pixel(s, ix + 1, iy + 1), tx * ty);
    } else {
        int taps = static_cast<int>(std::ceil(step));
        for (int j = 0; j < taps; ++j)
            for (int i = 0; i < taps; ++i)
                add(surface_pixel(s, static_cast<int>(x0 + (i + 0.5f) * step / taps),
                                  static_cast<int>(y0 + (j + 0.5f) * step / taps)),
                    1.0f);
    }
    if (a <= 0.0f) return Color(0, 0, 0, 0);
    return Color(r / a, g / a, b / a, a / weight);
}

// Composites a surface onto the image with its top-left at (x, y), scaled by `scale`.
void draw_surface(Image& into, SDL_Surface* surface, int x, int y, float scale) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return;
    int w = std::max(1, static_cast<int>(std::lround(s->w * scale)));
    int h = std::max(1, static_cast<int>(std::lround(s->h * scale)));
    float step = 1.0f / scale;
    for (int dy = 0; dy < h; ++dy) {
        for (int dx = 0; dx < w; ++dx) {
            Color c = scale == 1.0f ? surface_pixel(s, dx, dy)
                                    : sample_area(s, dx * step, dy * step, step);
            if (c.a > 0.0f) into.blend_pixel(x + dx, y + dy, c);
        }
    }
    SDL_FreeSurface(s);
}

// Squared distance along one row or column to the nearest zero of `f` (exact, after Felzenszwalb
// and Huttenlocher's lower envelope of parabolas).
void distance_1d(const std::vector<double>& f, std::vector<double>& d, std::vector<int>& v,
                 std::vector<double>& z) {
    const int n = static_cast<int>(f.size());
    const double inf = 1e20;
    int k = 0;
    v[0] = 0;
    z[0] = -inf;
    z[1] = inf;
    auto meet = [&](int q, int p) {
        return ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * q - 2.0 * p);
    };
    for (int q = 1; q < n; ++q) {
        double s = meet(q, v[k]);
        while (s <= z[k]) s = meet(q, v[--k]);  // z[0] is −∞, so this stops at k = 0
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = inf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        double dq = q - v[k];
        d[q] = dq * dq + f[v[k]];
    }
}

// Puts an outline of `radius` pixels in `color` under everything drawn so far.
void add_outline(Image& img, int radius, Color color) {
    const int w = img.width(), h = img.height();
    const double inf = 1e20;
    std::vector<double> dist(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) dist[y * w + x] = img.get_pixel(x, y).a >= 0.5f ? 0.0 : inf;
    int n = std::max(w, h);
    std::vector<double> f(n), d(n), z(n + 1);
    std::vector<int> v(n);
    auto pass = [&](int lines, int length, auto index) {
        f.resize(length);
        d.resize(length);
        for (int line = 0; line < lines; ++line) {
            for (int i = 0; i < length; ++i) f[i] = dist[index(line, i)];
            distance_1d(f, d, v, z);
            for (int i = 0; i < length; ++i) dist[index(line, i)] = d[i];
        }
    };
    pass(w, h, [w](int x, int y) { return y * w + x; });
    pass(h, w, [w](int y, int x) { return y * w + x; });
    Image out(w, h);
    const double reach = (radius + 0.5) * (radius + 0.5);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double d2 = dist[y * w + x];
            Color fill = img.get_pixel(x, y);
            if (d2 >= reach && fill.a <= 0.0f) continue;  // far from all ink: stays clear
            float cover = std::clamp(radius + 0.5f - static_cast<float>(std::sqrt(d2)), 0.0f, 1.0f);
            if (cover > 0.0f && fill.a < 1.0f)
                out.set_pixel(x, y, color.with_alpha(color.a * cover));
            if (fill.a > 0.0f) out.blend_pixel(x, y, fill);
        }
    }
    img = std::move(out);
}

// FreeType's one library is shared by every SdlText, and a face may be opened or closed on only
// one thread at a time (each face is then used by the one text engine that opened it), so two
// engines may rasterise side by side.
std::mutex& faces_lock() {
    static std::mutex lock;
    return lock;
}

void close_font(TTF_Font* font) {
    if (!font) return;
    std::lock_guard<std::mutex> hold(faces_lock());
    TTF_CloseFont(font);
}

// One face of a font file at a size. Every size is a face of its own to FreeType, which reads
// the file's tables again for each: from the mapped file those reads are copies in memory, where
// from the file itself each is a seek and a read, and a collection of CJK faces makes many.
TTF_Font* open_font(const MappedFile& file, const char* path, int size, long face) {
    std::lock_guard<std::mutex> hold(faces_lock());
    if (!file.data() || file.size() > static_cast<std::size_t>(INT_MAX))
        return TTF_OpenFontIndex(path, size, face);
    SDL_RWops* bytes = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    return bytes ? TTF_OpenFontIndexRW(bytes, 1, size, face) : nullptr;
}

}  // namespace

void SdlText::open() {
    if (_opened) return;
    _opened = true;
    {
        std::lock_guard<std::mutex> hold(faces_lock());
        _ttf_started = TTF_Init() == 0;
    }
    if (!_ttf_started) return;
    _cjk_file = std::make_unique<MappedFile>(CJK_FONT);
    _emoji_file = std::make_unique<MappedFile>(EMOJI_FONT);
    _symbol_file = std::make_unique<MappedFile>(SYMBOL_FONT);
    // The collection holds the Japanese, Korean, Simplified and Traditional faces; find SC.
    for (int face = 0; face < 8; ++face) {
        TTF_Font* f = open_font(*_cjk_file, CJK_FONT, 16, face);
        if (!f) break;
        const char* family = TTF_FontFaceFamilyName(f);
        bool sc = family && std::strstr(family, " SC");
        close_font(f);
        if (sc) {
            _cjk_face = face;
            break;
        }
    }
    if (_cjk_face >= 0) _cjk_probe = open_font(*_cjk_file, CJK_FONT, 16, _cjk_face);
    _emoji = open_font(*_emoji_file, EMOJI_FONT, EMOJI_STRIKE, 0);
    _symbol_probe = open_font(*_symbol_file, SYMBOL_FONT, 16, 0);
}

SdlText::SdlText() = default;

SdlText::~SdlText() {
    for (auto& [size, font] : _cjk_fonts) close_font(font);
    close_font(_cjk_probe);
    for (auto& [size, font] : _symbol_fonts) close_font(font);
    close_font(_symbol_probe);
    close_font(_emoji);
    std::lock_guard<std::mutex> hold(faces_lock());
    if (_ttf_started) TTF_Quit();
}

namespace {

// One font file opened at a size, kept open for the next text of that size; a window being
// resized asks for many sizes in turn, so past a handful they all close and start again.
TTF_Font* open_sized(std::map<int, TTF_Font*>& open, const MappedFile& file, const char* path,
                     long face, int size, std::size_t most) {
    auto it = open.find(size);
    if (it != open.end()) return it->second;
    if (open.size() >= most) {
        for (auto& [open_size, open_font] : open) close_font(open_font);
        open.clear();
    }
    TTF_Font* font = open_font(file, path, size, face);
    open.emplace(size, font);
    return font;
}

}  // namespace

TTF_Font* SdlText::_cjk(int size) {
    return open_sized(_cjk_fonts, *_cjk_file, CJK_FONT, _cjk_face, size, MAX_OPEN_SIZES);
}

TTF_Font* SdlText::_symbol(int size) {
    return open_sized(_symbol_fonts, *_symbol_file, SYMBOL_FONT, 0, size, MAX_OPEN_SIZES);
}

TTF_Font* SdlText::_font_of(Face face, int size) {
    return face == Face::Symbol ? _symbol(size) : _cjk(size);
}

SdlText::Face SdlText::_face_of(char32_t c, char32_t next) {
    if (uses_emoji_font(c, next)) return Face::Emoji;
    bool cjk_has = _cjk_probe && TTF_GlyphIsProvided32(_cjk_probe, c);
    if (!cjk_has && _symbol_probe && TTF_GlyphIsProvided32(_symbol_probe, c)) return Face::Symbol;
    return Face::Cjk;
}

bool SdlText::uses_emoji_font(char32_t c, char32_t next) {
    open();
    if (!_emoji || !TTF_GlyphIsProvided32(_emoji, c)) return false;
    if (next == VARIATION_TEXT) return false;
    if (next == VARIATION_EMOJI || emoji_by_default(c)) return true;
    return !_cjk_probe || !TTF_GlyphIsProvided32(_cjk_probe, c);
}

SdlText::Line SdlText::_layout_line(const std::vector<char32_t>& cps, int size, float emoji_scale) {
    Line line;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        char32_t c = cps[i];
        if (is_invisible(c)) continue;
        Face face = _face_of(c, i + 1 < cps.size() ? cps[i + 1] : 0);
        if (line.runs.empty() || line.runs.back().face != face) line.runs.push_back({face, {}, 0});
        line.runs.back().code_points.push_back(c);
    }
    for (Run& run : line.runs) {
        if (run.face == Face::Emoji) {
            float advance_sum = 0.0f;
            for (char32_t c : run.code_points) {
                int advance = 0;
                TTF_GlyphMetrics32(_emoji, c, nullptr, nullptr, nullptr, nullptr, &advance);
                advance_sum += advance * emoji_scale;
            }
            run.width = static_cast<int>(std::lround(advance_sum));
        } else {
            int w = 0, h = 0;
            TTF_SizeUTF8(_font_of(run.face, size), utf8::encode(run.code_points).c_str(), &w, &h);
            run.width = w;
        }
        line.width += run.width;
    }
    return line;
}

SdlText::Layout SdlText::_layout(const std::string& utf8_text, int size) {
    Layout layout;
    TTF_Font* font = _cjk(size);
    layout.line_height = TTF_FontHeight(font);
    layout.ascent = TTF_FontAscent(font);
    layout.emoji_scale = static_cast<float>(size) / EMOJI_STRIKE;
    std::vector<char32_t> current;
    auto finish_line = [&]() {
        layout.lines.push_back(_layout_line(current, size, layout.emoji_scale));
        layout.width = std::max(layout.width, layout.lines.back().width);
        current.clear();
    };
    for (char32_t c : utf8::decode(utf8_text)) {
        if (c == U'\n') {
            finish_line();
        } else if (c != U'\r') {
            current.push_back(c);
        }
    }
    finish_line();
    return layout;
}

TextMetrics SdlText::measure(const std::string& utf8_text, const TextStyle& style) {
    int size = std::clamp(style.size_px, MIN_SIZE, MAX_SIZE);
    int outline = std::max(0, style.outline_px);
    if (!has_fonts() || !_cjk(size)) {
        // Without fonts every glyph counts as one em, which is what CJK text is.
        int width = static_cast<int>(utf8::length(utf8_text)) * size + 2 * outline;
        return {width, size + 2 * outline, size * 4 / 5 + outline};
    }
    Layout layout = _layout(utf8_text, size);
    int lines = static_cast<int>(layout.lines.size());
    return {layout.width + 2 * outline, lines * layout.line_height + 2 * outline,
            layout.ascent + outline};
}

void SdlText::_draw_run(Image& into, const Run& run, int x, int baseline, int size,
                        float emoji_scale, std::uint32_t color) {
    if (run.face == Face::Emoji) {
        float pen = static_cast<float>(x);
        int top = baseline - static_cast<int>(std::lround(TTF_FontAscent(_emoji) * emoji_scale));
        for (char32_t c : run.code_points) {
            SDL_Surface* glyph =
                TTF_RenderGlyph32_Blended(_emoji, c, SDL_Color{255, 255, 255, 255});
            int advance = 0;
            TTF_GlyphMetrics32(_emoji, c, nullptr, nullptr, nullptr, nullptr, &advance);
            if (glyph) {
                draw_surface(into, glyph, static_cast<int>(std::lround(pen)), top, emoji_scale);
                SDL_FreeSurface(glyph);
            }
            pen += advance * emoji_scale;
        }
        return;
    }
    TTF_Font* font = _font_of(run.face, size);
    if (!font) return;
    Color c = unpack(color);
    SDL_Color fill{static_cast<std::uint8_t>(std::lround(c.r * 255)),
                   static_cast<std::uint8_t>(std::lround(c.g * 255)),
                   static_cast<std::uint8_t>(std::lround(c.b * 255)),
                   static_cast<std::uint8_t>(std::lround(c.a * 255))};
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, utf8::encode(run.code_points).c_str(), fill);
    if (!text) return;
    draw_surface(into, text, x, baseline - TTF_FontAscent(font), 1.0f);
    SDL_FreeSurface(text);
}

Image SdlText::render(const std::string& utf8_text, const TextStyle& style) {
    int size = std::clamp(style.size_px, MIN_SIZE, MAX_SIZE);
    int outline = std::max(0, style.outline_px);
    if (!has_fonts() || !_cjk(size)) return Image();
    Layout layout = _layout(utf8_text, size);
    int lines = static_cast<int>(layout.lines.size());
    Image img(layout.width + 2 * outline, lines * layout.line_height + 2 * outline);
    if (img.empty()) return img;
    for (int i = 0; i < lines; ++i) {
        const Line& line = layout.lines[i];
        int x = outline + (layout.width - line.width) / 2;
        int baseline = outline + i * layout.line_height + layout.ascent;
        for (const Run& run : line.runs) {
            _draw_run(img, run, x, baseline, size, layout.emoji_scale, style.color);
            x += run.width;
        }
    }
    if (outline > 0) add_outline(img, outline, unpack(style.outline_color));
    return img;
}

}  // namespace platform
