// Pixels in memory: decoded from PNG or JPEG, read back from the screen or a
// render target, and saved as PNG or as JPEG without alpha. RGBA8, rows from the
// top. Saving goes through the atomic write, so a crash never leaves half a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace pw {

class Image {
public:
    Image() = default;
    Image(int width, int height, std::vector<std::uint8_t> rgba, bool premultiplied);

    // Decodes a file found through the file utilities; false (and one log line) on failure.
    bool initWithImageFile(const std::string& file);
    bool initWithImageData(const std::uint8_t* data, std::size_t size, const std::string& sourceName);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool isEmpty() const { return _width == 0 || _height == 0; }
    bool isPremultiplied() const { return _premultiplied; }
    const std::vector<std::uint8_t>& getData() const { return _rgba; }
    std::vector<std::uint8_t> takeData() { return std::move(_rgba); }
    // The pixel at column x, row y counted from the top; transparent black outside.
    Color4B getPixel(int x, int y) const;

    void premultiplyAlpha();
    // GL reads rows from the bottom up; this puts them back in picture order.
    void flipVertically();

    // False (and one log line) when the file could not be written whole.
    bool saveToPNG(const std::string& fullPath) const;
    // The picture over black, without alpha. Quality 1 to 100.
    bool saveToJPEG(const std::string& fullPath, int quality = 90) const;

private:
    std::vector<std::uint8_t> straightPixels() const;

    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _rgba;
    bool _premultiplied = false;
};

} // namespace pw
