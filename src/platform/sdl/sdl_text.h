#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/image.h"
#include "platform/platform.h"

typedef struct _TTF_Font TTF_Font;
class MappedFile;

namespace platform {

// Text rasterising with SDL2_ttf: Chinese, Latin and digits from Noto Sans CJK SC, emoji from
// Noto Color Emoji (a bitmap font with one size, scaled to fit), and the symbols neither has
// (the pause bars "❚", the cross "✕") from DejaVu Sans, chosen per code point. Lines
// break at "\n" and are centred; the outline is drawn around everything, emoji included.
// One thread uses an SdlText at a time; two of them may rasterise side by side.
class SdlText {
  public:
    static constexpr const char* CJK_FONT =
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    static constexpr const char* EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    static constexpr const char* SYMBOL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr int EMOJI_STRIKE = 109;  // the only size the emoji font has
    static constexpr int MIN_SIZE = 4, MAX_SIZE = 512;
    // Sizes kept open at once; a window being resized asks for many in turn.
    static constexpr std::size_t MAX_OPEN_SIZES = 16;

    SdlText();
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    // Opens the font files, the first time only. Measuring and rendering open them when they
    // are not open yet, so calling it early only moves that time, e.g. off the window's thread.
    void open();
    bool has_fonts() {
        open();
        return _cjk_face >= 0;
    }
    TextMetrics measure(const std::string& utf8, const TextStyle& style);
    Image render(const std::string& utf8, const TextStyle& style);

    // Whether a code point is drawn from the emoji font (`next` is the code point after it).
    bool uses_emoji_font(char32_t code_point, char32_t next);

  private:
    enum class Face { Cjk, Emoji, Symbol };
    struct Run {
        Face face = Face::Cjk;
        std::vector<char32_t> code_points;
        int width = 0;
    };
    struct Line {
        std::vector<Run> runs;
        int width = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        int width = 0, line_height = 0, ascent = 0;
        float emoji_scale = 1.0f;
    };

    Layout _layout(const std::string& utf8, int size);
    Line _layout_line(const std::vector<char32_t>& code_points, int size, float emoji_scale);
    void _draw_run(Image& into, const Run& run, int x, int baseline, int size, float emoji_scale,
                   std::uint32_t color);
    TTF_Font* _cjk(int size);
    TTF_Font* _symbol(int size);
    TTF_Font* _font_of(Face face, int size);
    Face _face_of(char32_t code_point, char32_t next);

    bool _opened = false;
    bool _ttf_started = false;
    // The font files, kept mapped while any face opened from them is open.
    std::unique_ptr<MappedFile> _cjk_file, _emoji_file, _symbol_file;
    int _cjk_face = -1;  // index of the SC face in the collection
    std::map<int, TTF_Font*> _cjk_fonts;
    TTF_Font* _cjk_probe = nullptr;  // asks which glyphs the face has
    TTF_Font* _emoji = nullptr;
    std::map<int, TTF_Font*> _symbol_fonts;
    TTF_Font* _symbol_probe = nullptr;
};

}  // namespace platform
