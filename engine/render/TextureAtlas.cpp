/*
 * Packs small pictures onto 2048-pixel-square GL textures with a shelf packer. place() keeps or
 * finds a slot for a texture, and write() uploads the pixels with their border. allocate() takes a
 * fitting freed slot, or has carve() cut a new one from a shelf and adds a page when the existing
 * ones have no room. Textures remember their slot by index, so entries of _slots are not erased or
 * moved, only marked free or detached from their page. A page's live count rises in allocate() and
 * falls in release(); at zero the page is packed afresh.
 */
#include "engine/render/TextureAtlas.h"

#include <GLES2/gl2.h>

#include <cstring>

namespace pw {
namespace {

// A slot left free is taken again only by a picture that fills most of it.
bool roomFits(int slotW, int slotH, int roomW, int roomH)
{
    // For a 34 x 34 room (area 1156) a free slot may cover up to 2312 pixels: 34 x 68 is taken, 34
    // x 69 is left for something larger.
    return slotW >= roomW && slotH >= roomH && slotW * slotH <= 2 * roomW * roomH;
}

} // namespace

TextureAtlas::~TextureAtlas()
{
    for (const Page& page : _pages) {
        GLuint id = page.name;
        if (id != 0) glDeleteTextures(1, &id);
    }
}

bool TextureAtlas::fits(int width, int height)
{
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

bool TextureAtlas::place(Texture2D* texture, int width, int height, const unsigned char* rgba)
{
    if (!fits(width, height)) return false;
    const int roomW = width + 2, roomH = height + 2;
    int slot = texture->getAtlasPlace().slot;
    if (slot >= 0) {
        const Slot& s = _slots[static_cast<std::size_t>(slot)];
        // A new picture stays in the old slot if its room fits there, with no limit on waste: a 34
        // x 34 slot takes a picture of 32 x 32 or less, while one 33 wide needs 35 and moves.
        const bool keep = s.used && s.page >= 0 && s.w >= roomW && s.h >= roomH;
        if (!keep) {
            release(slot);
            slot = -1;
            texture->setAtlasPlace({});
            texture->setGLName(0);
        }
    }
    if (slot < 0) slot = allocate(roomW, roomH);
    if (slot < 0) return false;
    // Looked up only after allocate(), which may grow _slots and so invalidate earlier references
    // into it.
    const Slot& s = _slots[static_cast<std::size_t>(slot)];
    write(s, width, height, rgba);
    constexpr float side = kPageSide;
    texture->setGLName(_pages[static_cast<std::size_t>(s.page)].name);
    // The + 1 steps over the border. A 32-pixel-wide picture in a slot at x = 4 starts at 5/2048
    // and spans 32/2048.
    texture->setAtlasPlace({slot, static_cast<float>(s.x + 1) / side, static_cast<float>(s.y + 1) / side,
                            static_cast<float>(width) / side, static_cast<float>(height) / side});
    return true;
}

void TextureAtlas::release(int slot)
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= _slots.size()) return;
    Slot& s = _slots[static_cast<std::size_t>(slot)];
    // A slot that is already free is ignored, so releasing twice cannot lower the page's live
    // count twice.
    if (!s.used || s.page < 0) return;
    s.used = false;
    Page& page = _pages[static_cast<std::size_t>(s.page)];
    if (--page.live > 0) return;
    // Nothing left on the page: it starts over, and its free slots go.
    const int pageIndex = s.page;
    // The texture and its white block stay; only the shelves are reset, to the one holding that
    // block, so new rooms there start at x = 4.
    page.shelves.assign(1, Shelf{0, kWhiteSide, kWhiteSide});
    // All of these slots are free, as the live count is zero. Detached entries are refilled by
    // allocate(); left attached, they would offer rooms that overlap the new shelves.
    for (Slot& other : _slots) {
        if (other.page == pageIndex) other.page = -1;
    }
}

int TextureAtlas::allocate(int roomW, int roomH)
{
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& s = _slots[i];
        if (!s.used && s.page >= 0 && roomFits(s.w, s.h, roomW, roomH)) {
            // The slot keeps its full w and h even for a smaller picture, so later checks still
            // see its real room.
            s.used = true;
            ++_pages[static_cast<std::size_t>(s.page)].live;
            return static_cast<int>(i);
        }
    }
    int pageIndex = -1, x = 0, y = 0;
    for (std::size_t p = 0; p < _pages.size() && pageIndex < 0; ++p) {
        if (carve(static_cast<int>(p), roomW, roomH, x, y)) pageIndex = static_cast<int>(p);
    }
    if (pageIndex < 0) {
        if (!addPage()) return -1;
        pageIndex = static_cast<int>(_pages.size()) - 1;
        if (!carve(pageIndex, roomW, roomH, x, y)) return -1;
    }
    std::size_t index = _slots.size();
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        // Detached entries are reused before the list grows.
        if (_slots[i].page < 0) {
            index = i;
            break;
        }
    }
    if (index == _slots.size()) _slots.emplace_back();
    _slots[index] = Slot{pageIndex, x, y, roomW, roomH, true};
    ++_pages[static_cast<std::size_t>(pageIndex)].live;
    return static_cast<int>(index);
}

bool TextureAtlas::addPage()
{
    GLuint id = 0;
    glGenTextures(1, &id);
    if (id == 0) return false;
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPageSide, kPageSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The white texel at the centre of a white block in the page's first corner.
    const std::vector<unsigned char> white(kWhiteSide * kWhiteSide * 4, 255);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWhiteSide, kWhiteSide, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    // Checked after both uploads, so a failure to create the storage shows here too, before the
    // page joins _pages.
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &id);
        return false;
    }
    Page page;
    page.name = id;
    _pages.push_back(page);
    // The white block counts as a shelf 4 high with 4 pixels taken, so pictures one or two pixels
    // high can sit beside it.
    _pages.back().shelves.push_back(Shelf{0, kWhiteSide, kWhiteSide});
    return true;
}

bool TextureAtlas::whiteTexelOf(unsigned glName, float& u, float& v) const
{
    if (glName == 0) return false;
    for (const Page& page : _pages) {
        if (page.name == glName) {
            // 2/2048 is the point where the block's four middle texels meet, so linear filtering
            // reads only white.
            u = v = static_cast<float>(kWhiteSide / 2) / static_cast<float>(kPageSide);
            return true;
        }
    }
    return false;
}

bool TextureAtlas::carve(int pageIndex, int roomW, int roomH, int& x, int& y)
{
    std::vector<Shelf>& shelves = _pages[static_cast<std::size_t>(pageIndex)].shelves;
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves) {
        // The lowest shelf that fits wins, the first one on a tie.
        if (shelf.height >= roomH && kPageSide - shelf.xEnd >= roomW && (!best || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    // A shelf much taller than the picture would waste its height; a new one is better while there is room.
    const int top = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
    // For a room 20 high, a shelf of 40 is still used, but one of 41 gives way to a new shelf if
    // 20 rows are left below.
    if (best && best->height > roomH * 2 && kPageSide - top >= roomH) best = nullptr;
    if (!best) {
        if (kPageSide - top < roomH) return false;
        shelves.push_back(Shelf{top, roomH, 0});
        best = &shelves.back();
    }
    x = best->xEnd;
    y = best->y;
    best->xEnd += roomW;
    return true;
}

void TextureAtlas::write(const Slot& slot, int width, int height, const unsigned char* rgba)
{
    // The picture with its edge pixels copied once around it.
    const int w = width + 2, h = height + 2;
    std::vector<unsigned char> framed(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int row = 0; row < h; ++row) {
        // The first and last rows repeat the picture's own: a picture 3 high gives source rows 0,
        // 0, 1, 2, 2. Corners come out right because border rows get their side pixels the same
        // way.
        const int from = row == 0 ? 0 : (row == h - 1 ? height - 1 : row - 1);
        const unsigned char* src = rgba + static_cast<std::size_t>(from) * rowBytes;
        unsigned char* dst = framed.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w) * 4;
        std::memcpy(dst + 4, src, rowBytes);
        std::memcpy(dst, src, 4);
        std::memcpy(dst + 4 + rowBytes, src + rowBytes - 4, 4);
    }
    glBindTexture(GL_TEXTURE_2D, _pages[static_cast<std::size_t>(slot.page)].name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // In a larger reused slot, older pixels remain beyond this area; the border keeps them out of
    // filtering.
    glTexSubImage2D(GL_TEXTURE_2D, 0, slot.x, slot.y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, framed.data());
}

} // namespace pw
