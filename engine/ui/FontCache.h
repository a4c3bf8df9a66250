// Open fonts by (file, size) and turn UTF-8 text into white-on-transparent
// pixels on the CPU, so that labels measure and render with no window or GPU.
// The font library is started at the first use and kept for the process.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace pw {

enum class TextHAlignment { LEFT, CENTER, RIGHT };

// Premultiplied RGBA8, rows from the top, as Texture2D::setPixels takes them.
struct TextBitmap {
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;
};

class FontCache {
public:
    static FontCache& getInstance();

    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The file goes through FileUtils; sizes are whole points. Null when the file
    // is missing or not a font: logged once per file, later calls stay quiet.
    TTF_Font* getFont(const std::string& file, int size);
    // Lines break at '\n' and, with maxLineWidth > 0, at word boundaries before that
    // width. Empty text or a failed render gives an empty bitmap (0 x 0).
    bool renderText(TTF_Font* font, const std::string& text, int maxLineWidth, TextHAlignment alignment,
                    TextBitmap& out);
    // Closes every font (the next use reopens them) and forgets failed files.
    void clear();

private:
    FontCache() = default;
    ~FontCache();
    bool ensureStarted();

    std::map<std::pair<std::string, int>, TTF_Font*> _fonts; // by full path and size
    std::set<std::string> _failedFiles;
    bool _started = false;
    bool _startFailed = false;
};

} // namespace pw
