// Shared texture pages for small pictures, so that consecutive draws of
// different pictures (object kinds, labels, cards) go out as one draw call.
// Each picture sits on its page with a border of its own edge pixels copied
// once around it: linear filtering at the picture's edge then reads what
// clamping to the edge of a texture of its own would, and no neighbour bleeds
// in. Each page also holds a white texel, so that solid colours can join a
// page's draws.
//
// Main thread, with the renderer's GL context current.
#pragma once

#include <vector>

#include "engine/assets/Texture2D.h"

namespace pw {

class TextureAtlas {
public:
    // Pictures up to this side go on a page.
    static constexpr int kMaxPictureSide = 512;
    static constexpr int kPageSide = 2048;
    static constexpr int kWhiteSide = 4;

    TextureAtlas() = default;
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    static bool fits(int width, int height);

    // Puts the premultiplied RGBA pixels (rows from the top) on a page, or
    // replaces the picture already placed for `texture`, and sets the
    // texture's GL name and place. False when they do not fit on a page (the
    // texture is then left as it was).
    bool place(Texture2D* texture, int width, int height, const unsigned char* rgba);
    // The page's white texel, when `glName` is a page.
    bool whiteTexelOf(unsigned glName, float& u, float& v) const;
    // The slot is free again; a page left empty starts over.
    void release(int slot);
    int getPageCount() const { return static_cast<int>(_pages.size()); }

private:
    struct Shelf {
        int y = 0, height = 0, xEnd = 0;
    };
    struct Page {
        unsigned name = 0;
        int live = 0;
        std::vector<Shelf> shelves;
    };
    struct Slot {
        int page = -1;
        // The room on the page, border included.
        int x = 0, y = 0, w = 0, h = 0;
        bool used = false;
    };

    int allocate(int roomW, int roomH);
    bool addPage();
    bool carve(int pageIndex, int roomW, int roomH, int& x, int& y);
    void write(const Slot& slot, int width, int height, const unsigned char* rgba);

    std::vector<Page> _pages;
    std::vector<Slot> _slots;
};

} // namespace pw
