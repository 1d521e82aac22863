#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/image.h"
#include "engine/node.h"
#include "engine/renderer/gl_api.h"

// Turns text into an RGBA picture with the platform's fonts: text, size in pixels, fill colour,
// outline width in pixels and outline colour.
using TextRasterizer = std::function<Image(const std::string& text, int size_px, Color color,
                                           int outline_px, Color outline_color)>;

// A label's picture made ahead of its first draw, e.g. on another thread while the window opens.
struct PreparedLabel {
    Label3D label;
    Image image;

    // Rasterises `label` with `rasterize`: no GL, no cache, so any thread may.
    static PreparedLabel make(const Label3D& label, const TextRasterizer& rasterize);
};

class LabelRasterThread;

// Label pictures, rasterised once per (text, size, colours) and kept on the CPU as well, so they
// can be uploaded again after a lost context. A picture nobody has drawn for a while is dropped.
// Labels in the world shrink with distance and get mipmaps, and are read in linear light like
// every surface there; interface text is drawn at the size it was rasterised for and needs no
// mipmaps, which keeps the start free of a few hundred mipmap builds, and is read as painted.
class LabelCache {
  public:
    static constexpr std::uint64_t KEEP_FRAMES = 600;

    struct Entry {
        Image image;
        std::vector<Image> levels;  // made beside with the picture, until it is uploaded
        GLuint texture = 0;
        std::uint64_t last_used = 0;
        bool rasterised = false;
        bool asked = false;  // of the rasteriser beside
    };

    explicit LabelCache(bool in_world);
    ~LabelCache();
    LabelCache(const LabelCache&) = delete;
    LabelCache& operator=(const LabelCache&) = delete;

    void set_rasterizer(TextRasterizer rasterize) { _rasterize = std::move(rasterize); }
    // At most `most` labels new to the cache are rasterised per frame (−1: all of them); the rest
    // wait for a later frame with an empty picture. A large outlined label takes tens of
    // milliseconds on a slow device, and a scene may bring dozens at once.
    void set_new_per_frame(int most) { _new_per_frame = most; }
    // New labels are rasterised on a thread of their own with `rasterize`, which must be safe to
    // call there: a label then shows from the first frame after its picture is made (at most
    // the per-frame count of new ones uploaded a frame), and no frame waits for one.
    void rasterise_beside(TextRasterizer rasterize);
    // The label's picture and texture; an empty picture when there is no rasteriser or no ink,
    // or while it waits its turn.
    const Entry& get(const Label3D& label, std::uint64_t frame);
    // Takes pictures made ahead as if rasterised here at `frame`; each is uploaded at its first
    // draw, and goes like any other when nothing draws it.
    void adopt(std::vector<PreparedLabel> labels, std::uint64_t frame);
    void evict_unused(std::uint64_t frame);
    void release();
    void forget();

  private:
    using Key = std::tuple<std::string, int, std::uint32_t, int, std::uint32_t>;
    static Key _key_of(const Label3D& label);
    // Takes in the pictures made beside since the last frame.
    void _take_made();

    bool _in_world;
    int _new_per_frame = -1;
    std::uint64_t _counted_frame = 0;  // the frame `_new_this_frame` counts for
    int _new_this_frame = 0;
    TextRasterizer _rasterize;
    std::map<Key, Entry> _entries;
    std::unique_ptr<LabelRasterThread> _beside;
};
