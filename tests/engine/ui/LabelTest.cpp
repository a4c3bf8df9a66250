// Text labels measured with no window: one line against wrapped lines (the game
// centres a text when its height is below twice its font size), fonts that are
// missing or broken, bad UTF-8, and the pixels and colours a label hands over.
#include "engine/ui/Label.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Texture2D.h"
#include "engine/platform/DeviceLocale.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/UiTestScene.h"

namespace pw {
namespace {

constexpr const char* kFont = "fonts/DejaVuSans.ttf";
// One line therefore has to stay under 56 units high and two lines have to reach it, which is the
// limit most height checks below use.
constexpr float kSize = 28.0f;

class LabelTest : public test::UiTestScene {};

// Each height is checked against the same limit from one side or the other, so a change in line
// spacing that breaks the game's one-line test shows up here without exact font metrics being
// written down.
TEST_F(LabelTest, OneLineStaysBelowTwiceTheSizeAndWrappingGoesAbove)
{
    Label* line = Label::createWithTTF("Hello world", kFont, kSize);
    ASSERT_TRUE(line->hasFont());
    EXPECT_GT(line->getContentSize().width, 0.0f);
    EXPECT_LT(line->getContentSize().height, 2.0f * kSize);

    // At 42 characters the sentence is far too wide for 200 units, which the unwrapped label
    // further down confirms; without that, the wrapped checks could pass on a text that fitted
    // anyway.
    const std::string sentence = "The pale wayfarer walks between two worlds";
    Label* wrapped = Label::createWithTTF(sentence, kFont, kSize, 200.0f);
    EXPECT_GE(wrapped->getContentSize().height, 2.0f * kSize);
    // The limit is an upper bound, not the resulting width: lines break between words, so the
    // widest line may end short of 200.
    EXPECT_LE(wrapped->getContentSize().width, 200.0f);

    // The same sentence without a width is one long line.
    Label* unwrapped = Label::createWithTTF(sentence, kFont, kSize);
    EXPECT_LT(unwrapped->getContentSize().height, 2.0f * kSize);
    EXPECT_GT(unwrapped->getContentSize().width, 200.0f);

    // Line breaks count without any width.
    Label* twoLines = Label::createWithTTF("up\ndown", kFont, kSize);
    EXPECT_GE(twoLines->getContentSize().height, 2.0f * kSize);

    // Wrapping set afterwards re-measures.
    unwrapped->setMaxLineWidth(200.0f);
    // Exact equality is fair because both labels now hold the same text, font, size and limit. A
    // label that kept its old measurement would still be under 56 here, while the wrapped one is
    // at least 56.
    EXPECT_EQ(unwrapped->getContentSize().height, wrapped->getContentSize().height);
}

TEST_F(LabelTest, WiderTextAndBiggerFontsMeasureLarger)
{
    Label* shortText = Label::createWithTTF("Hello", kFont, kSize);
    Label* longText = Label::createWithTTF("Hello world", kFont, kSize);
    EXPECT_GT(longText->getContentSize().width, shortText->getContentSize().width);
    // Both texts are a single line in the same font, so the extra word may change the width but
    // not the height.
    EXPECT_EQ(longText->getContentSize().height, shortText->getContentSize().height);

    // Held by value, so the numbers from size 28 are still there to compare after the font size
    // changes.
    const Size before = shortText->getContentSize();
    shortText->setFontSize(2.0f * kSize);
    EXPECT_GT(shortText->getContentSize().width, before.width);
    EXPECT_GT(shortText->getContentSize().height, before.height);
}

TEST_F(LabelTest, EmptyTextShowsNothing)
{
    Label* label = Label::createWithTTF("", kFont, kSize);
    // The font did load, which sets this case apart from a missing font: the size is zero because
    // there is nothing to draw.
    EXPECT_TRUE(label->hasFont());
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    EXPECT_EQ(label->getTexture(), nullptr);
    // Going through a real text first shows that emptying a label also drops the earlier
    // measurement, not just that a new label starts at zero.
    label->setString("x");
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
}

TEST_F(LabelTest, MissingOrBrokenFontShowsNothing)
{
    // The two names fail at different points: one file does not exist, the other is found but its
    // bytes cannot be opened as a font.
    scratch.write("fonts/broken.ttf", std::string("this is not a font file"));
    for (const char* font : {"fonts/missing.ttf", "fonts/broken.ttf"}) {
        SCOPED_TRACE(font);
        Label* label = Label::createWithTTF("Hello", font, kSize);
        // A bad font still gives a label, so callers can go on setting text on it; hasFont is how
        // they learn that nothing will show.
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->hasFont());
        EXPECT_EQ(label->getContentSize(), Size::ZERO);
        EXPECT_EQ(label->getTexture(), nullptr);
        // Asking again (the cache remembers the failure) stays harmless.
        label->setString("Hello again");
        EXPECT_EQ(label->getContentSize(), Size::ZERO);
    }
}

TEST_F(LabelTest, TextTooLargeToDrawShowsNothing)
{
    Label* label = Label::createWithTTF(std::string(4096, 'W'), kFont, Label::kMaxFontSize);
    // Opening the font succeeds even at the largest size. It is the picture for 4096 wide letters
    // that is refused, and the label then measures zero just as an empty one does.
    EXPECT_TRUE(label->hasFont());
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    label->setFontSize(10000.0f); // clamped to the largest size, not opened at 10000
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    // The refusal must not stick: once the size and the text are small again, the same label
    // measures normally. Only the state after both calls is checked.
    label->setFontSize(kSize);
    label->setString("fits");
    EXPECT_GT(label->getContentSize().width, 0.0f);
}

TEST_F(LabelTest, InvalidUtf8IsDrawnAsReplacementGlyphs)
{
    // Strings rather than plain pointers, because the last case holds a zero byte: its length of
    // 10 is 3 for "nul", 1 for the zero and 6 for "inside". Without the length it would stop after
    // "nul".
    const std::string cases[] = {
        "\xff\xfe",              // bytes that never occur in UTF-8
        "abc\xc3",               // cut off in the middle of a character
        "\xc0\xaf",              // overlong form of '/'
        "\xed\xa0\x80 surrogate", // a UTF-16 surrogate
        std::string("nul\0inside", 10),
    };
    for (const std::string& text : cases) {
        Label* label = Label::createWithTTF(text, kFont, kSize, 100.0f);
        // A width above zero shows that bad bytes do not make the whole text vanish, and the bound
        // of 4 x 28 = 112 keeps the wrapped result to a few lines.
        EXPECT_GT(label->getContentSize().width, 0.0f);
        EXPECT_LT(label->getContentSize().height, 4.0f * kSize);
    }
}

TEST_F(LabelTest, SystemFontNamesThatAreNoFileUseTheDefaultFont)
{
    Label* label = Label::createWithSystemFont("Hello", "Helvetica", kSize);
    // The label goes on reporting the name it was asked for, while its font configuration tells
    // which file is really in use.
    EXPECT_EQ(label->getSystemFontName(), "Helvetica");
    EXPECT_EQ(label->getTTFConfig().fontFilePath, Label::getDefaultFontFile());
    // Equal sizes tie the default font to kFont, so changing the default file to one with other
    // metrics fails here.
    EXPECT_EQ(label->getContentSize(), Label::createWithTTF("Hello", kFont, kSize)->getContentSize());

    Label* byFile = Label::createWithSystemFont("Hello", kFont, kSize);
    EXPECT_EQ(byFile->getTTFConfig().fontFilePath, kFont);
}

TEST_F(LabelTest, PixelsAreWhiteCoverageAndRenderOnlyOnChange)
{
    Label* label = Label::createWithTTF("Wayfare", kFont, kSize);
    Texture2D* texture = label->getTexture();
    ASSERT_NE(texture, nullptr);
    // One pixel stands for one unit of content size, so the quad shows the glyphs unscaled.
    EXPECT_EQ(static_cast<float>(texture->getPixelsWide()), label->getContentSize().width);
    EXPECT_EQ(static_cast<float>(texture->getPixelsHigh()), label->getContentSize().height);
    const std::vector<unsigned char> rgba = texture->takePixels();
    // Four bytes a pixel. This has to be an assertion that stops the test, since the loop below
    // reads up to i + 3 and relies on a whole number of pixels.
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(texture->getPixelsWide() * texture->getPixelsHigh() * 4));
    bool anyInk = false;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // White premultiplied by coverage makes all four channels equal: a pixel covered to 100 is
        // (100, 100, 100, 100). The tint can then be applied by the quad's vertex colours alone.
        ASSERT_TRUE(rgba[i] == rgba[i + 3] && rgba[i + 1] == rgba[i + 3] && rgba[i + 2] == rgba[i + 3]);
        anyInk = anyInk || rgba[i + 3] == 255;
    }
    // An entirely transparent picture would pass the loop above, so at least one fully covered
    // pixel is required.
    EXPECT_TRUE(anyInk);

    // Colour changes and equal values keep the glyphs; new text makes new ones.
    label->setTextColor(Color4B{255, 0, 0, 255});
    label->setString("Wayfare");
    label->setFontSize(kSize);
    EXPECT_EQ(label->getTexture(), texture);
    label->setString("Wayfarer");
    EXPECT_NE(label->getTexture(), texture);
}

TEST_F(LabelTest, QuadIsTintedByTextColourNodeColourAndOpacity)
{
    Label* label = Label::createWithTTF("Hi", kFont, kSize);
    label->setTextColor(Color4B{255, 128, 0, 255});
    // Transform, node colour and opacity are passed in, so the quad can be checked without drawing
    // a scene. Green works out as 128 x 128 / 255, about 64.
    Quad quad = label->buildQuad(AffineTransform::IDENTITY, Color3B{255, 255, 0}, 128);
    // Premultiplied: (255, 128, 0) * (1, 1, 0) at alpha 128.
    EXPECT_EQ(quad.topLeft.color, (Color4B{128, 64, 0, 128}));
    // With the identity transform the corner lies at the label's own size. Positions grow upwards
    // while v grows downwards, hence v is 0 at the top.
    EXPECT_EQ(quad.topRight.position, (Vec2{label->getContentSize().width, label->getContentSize().height}));
    // The top of the text is the top row of the picture.
    EXPECT_EQ(quad.topLeft.v, 0.0f);
    EXPECT_EQ(quad.bottomLeft.v, 1.0f);
}

TEST_F(LabelTest, FontRegistryPicksByCodeAndFallsBackToTheDefault)
{
    // The registry is shared by the whole process, so it is cleared before and after to keep fonts
    // from leaking between tests.
    FontRegistry& fonts = FontRegistry::getInstance();
    fonts.clear();
    // The codes are stored in mixed case and looked up as "ZH" below, so matching must ignore
    // case. The paths are only stored and compared here; no glyphs are drawn.
    fonts.setFontForCode("zh", "fonts/han.ttf");
    fonts.setFontForCode("TW", "fonts/han-traditional.ttf");
    EXPECT_EQ(fonts.getFontForCode("ZH"), "fonts/han.ttf");
    EXPECT_EQ(fonts.getFontForCode("fr"), Label::getDefaultFontFile());

    // Both "zh" and "TW" have a font now, and the region wins over the language. With "zh-CN" the
    // region has none, so the language decides; with "de-DE" neither has one.
    ASSERT_TRUE(DeviceLocale::setOverride("zh-TW"));
    EXPECT_EQ(fonts.getFontForDevice(), "fonts/han-traditional.ttf");
    ASSERT_TRUE(DeviceLocale::setOverride("zh-CN"));
    EXPECT_EQ(fonts.getFontForDevice(), "fonts/han.ttf");
    ASSERT_TRUE(DeviceLocale::setOverride("de-DE"));
    EXPECT_EQ(fonts.getFontForDevice(), Label::getDefaultFontFile());
    DeviceLocale::clearOverride();
    fonts.clear();
}

} // namespace
} // namespace pw
