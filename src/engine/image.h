#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/color.h"

// An RGBA image with 8 bits per channel, rows from the top. Reads and writes outside the image
// are ignored (reads give transparent black), so painters can clip by simply drawing.
class Image {
  public:
    Image() = default;
    Image(int width, int height);  // cleared to transparent black

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width == 0 || _height == 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }

    void set_pixel(int x, int y, Color c);  // replaces, alpha included; rounds to 8 bits
    Color get_pixel(int x, int y) const;
    void blend_pixel(int x, int y, Color src);            // source-over compositing onto the pixel
    void fill_rect(int x, int y, int w, int h, Color c);  // clipped; replaces
    void fill(Color c);

    const std::uint8_t* data() const { return _pixels.data(); }
    std::uint8_t* data() { return _pixels.data(); }
    std::size_t byte_size() const { return _pixels.size(); }
    bool operator==(const Image&) const = default;

    bool write_png(const std::string& path) const;   // false if the file could not be written
    static Image load_png(const std::string& path);  // empty image on failure

  private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
};
