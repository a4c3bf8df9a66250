// The picture checks of pwshots on small drawn pictures: a one-pixel line of
// some height is found and nothing else is taken for one, the hero must be on
// the picture, clear of the overlay and with her face showing (unless the
// pause menu dims her), the overlay must sit inside the frame, and the contact
// sheet averages each picture into its cell.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ContactSheet.h"
#include "ShotChecks.h"
#include "engine/render/Image.h"

namespace pw::shots {
namespace {

constexpr std::uint8_t kSky = 200;

// An even grey picture that tests draw into.
struct Canvas {
    int width;
    int height;
    std::vector<std::uint8_t> rgba;

    Canvas(int w, int h, std::uint8_t grey = kSky) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4)
    {
        for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = grey, rgba[i + 3] = 255;
    }
    void fill(int x0, int y0, int x1, int y1, Color4B c)
    {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
            }
        }
    }
    Image image() const { return Image(width, height, rgba, false); }
};

const Color4B kSkin{252, 236, 224, 255};
const Color4B kBush{110, 120, 110, 255};

TEST(ShotChecksTest, AOnePixelLineOfSomeHeightIsStrayAndNothingElseIs)
{
    struct Case {
        const char* what;
        int x0, x1, height;
        std::uint8_t grey;
        bool stray;
    };
    const Case cases[] = {
        {"a dark line", 20, 21, 20, 150, true},
        {"a light line", 20, 21, 20, 250, true},
        {"a short stem", 20, 21, kStrayLineRun - 4, 150, false},
        {"a bar two wide", 20, 22, 40, 150, false},
        {"a faint line", 20, 21, 40, kSky - 6, false},
        {"an edge", 20, 64, 64, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(64, 64);
        canvas.fill(c.x0, 10, c.x1, 10 + std::min(c.height, 54), Color4B{c.grey, c.grey, c.grey, 255});
        const std::vector<int> found = findStrayLineColumns(canvas.image());
        EXPECT_EQ(!found.empty(), c.stray);
        if (c.stray && !found.empty()) {
            EXPECT_EQ(found.front(), c.x0);
        }
    }
}

TEST(ShotChecksTest, TheHeroMustShowClearOfTheOverlay)
{
    Canvas canvas(200, 120);
    canvas.fill(100, 60, 108, 66, kSkin); // her face
    ShotPicture shot;
    shot.described = true;
    shot.world = "black";
    shot.hero = PictureRect{96, 58, 16, 46};
    shot.hud = PictureRect{10, 10, 60, 40};
    shot.image = canvas.image();
    EXPECT_TRUE(checkHeroShown(shot).empty());

    ShotPicture covered = shot;
    covered.hud = PictureRect{90, 50, 40, 30};
    EXPECT_EQ(checkHeroShown(covered).size(), 1u) << "under the overlay";

    canvas.fill(96, 58, 112, 104, kBush); // a bush drawn over her
    ShotPicture hidden = shot;
    hidden.image = canvas.image();
    EXPECT_EQ(checkHeroShown(hidden).size(), 1u) << "behind scenery";
    hidden.paused = true;
    EXPECT_TRUE(checkHeroShown(hidden).empty()) << "the pause menu dims her on purpose";
    hidden.paused = false;
    hidden.world = "turn";
    EXPECT_TRUE(checkHeroShown(hidden).empty()) << "a turning frame is not judged";

    ShotPicture outside = shot;
    outside.hero = PictureRect{190, 58, 16, 46};
    EXPECT_FALSE(checkHeroShown(outside).empty()) << "partly off the picture";
}

TEST(ShotChecksTest, TheOverlayMustSitInsideTheFrame)
{
    ShotPicture shot;
    shot.image = Canvas(200, 120).image();
    for (const auto& [rect, inside] : {std::pair{PictureRect{10, 14, 140, 100}, true},
                                       std::pair{PictureRect{10, -6, 140, 100}, false},
                                       std::pair{PictureRect{120, 14, 140, 100}, false}}) {
        shot.hud = rect;
        EXPECT_EQ(checkHudInside(shot).empty(), inside) << rect.x << "," << rect.y;
    }
}

TEST(ShotChecksTest, TheContactSheetAveragesEachPictureIntoItsCell)
{
    SheetLayout layout;
    layout.columns = 2;
    layout.thumbWidth = 16;
    layout.gap = 2;
    layout.labelHeight = 4;
    std::vector<SheetEntry> entries;
    for (std::uint8_t grey : {std::uint8_t{0}, std::uint8_t{100}, std::uint8_t{255}}) {
        Canvas picture(64, 36, grey);
        // Half of the first picture's pixels lighter: its thumbnail averages them.
        if (grey == 0) {
            for (int y = 0; y < 36; ++y) {
                for (int x = y % 2; x < 64; x += 2) picture.fill(x, y, x + 1, y + 1, Color4B{200, 200, 200, 255});
            }
        }
        entries.push_back(SheetEntry{"p", shrinkPicture(picture.image(), layout.thumbWidth)});
    }
    const Image sheet = buildContactSheet(entries, layout, "");
    // Two columns, two rows of 9-high thumbnails with their labels.
    EXPECT_EQ(sheet.getWidth(), 2 * (16 + 2) + 2);
    EXPECT_EQ(sheet.getHeight(), 2 * (9 + 4 + 2) + 2);
    EXPECT_NEAR(sheet.getPixel(2 + 8, 2 + 4).r, 100, 2);
    EXPECT_EQ(sheet.getPixel(2 + 18 + 8, 2 + 4).r, 100);
    EXPECT_EQ(sheet.getPixel(2 + 8, 2 + 15 + 4).r, 255);
}

} // namespace
} // namespace pw::shots
