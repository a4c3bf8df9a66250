#include "ShotChecks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace pw::shots {

namespace {

// Fewer than this many face pixels: she is covered (a bush drawn over her
// hides her face first) or off the screen.
constexpr int kMinFacePixels = 6;
// How far a line pixel stands out from its neighbours, and how close the two
// neighbours are to each other, in levels of brightness.
constexpr int kLineContrast = 12;
constexpr int kNeighbourAgreement = 5;

int brightness(const Color4B& c)
{
    return (c.r + c.g + c.b) / 3;
}

bool isFacePixel(const Color4B& c)
{
    // Her skin and hair are the only warm light colours near her: the skies,
    // the ground and the scenery are grey or cool.
    return c.r >= 180 && c.r - c.b >= 18 && c.r - c.g >= 8;
}

std::string describeRect(const PictureRect& r)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f, %.0f, %.0f x %.0f)", r.x, r.y, r.width, r.height);
    return text;
}

bool isFlipFrame(const ShotPicture& shot)
{
    return shot.world == "turn";
}

} // namespace

int countFacePixels(const Image& image, const PictureRect& rect)
{
    const int x0 = std::max(0, static_cast<int>(rect.x));
    const int y0 = std::max(0, static_cast<int>(rect.y));
    const int x1 = std::min(image.getWidth(), static_cast<int>(rect.x + rect.width + 1.0f));
    const int y1 = std::min(image.getHeight(), static_cast<int>(rect.y + rect.height + 1.0f));
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (isFacePixel(image.getPixel(x, y))) ++count;
        }
    }
    return count;
}

std::vector<int> findStrayLineColumns(const Image& image)
{
    std::vector<int> columns;
    const int width = image.getWidth();
    const int height = image.getHeight();
    for (int x = 1; x + 1 < width; ++x) {
        int run = 0;
        int sign = 0;
        for (int y = 0; y < height; ++y) {
            const int left = brightness(image.getPixel(x - 1, y));
            const int middle = brightness(image.getPixel(x, y));
            const int right = brightness(image.getPixel(x + 1, y));
            const int here = middle - (left + right) / 2;
            const bool alone = std::abs(left - right) <= kNeighbourAgreement && std::abs(here) >= kLineContrast;
            // One line is all darker or all lighter than what is beside it.
            const int thisSign = here < 0 ? -1 : 1;
            if (alone && (run == 0 || thisSign == sign)) {
                sign = thisSign;
                ++run;
            } else {
                run = alone ? 1 : 0;
                sign = thisSign;
            }
            if (run >= kStrayLineRun) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

std::vector<ShotProblem> checkHudInside(const ShotPicture& shot)
{
    std::vector<ShotProblem> problems;
    if (!shot.hud || shot.hud->isEmpty()) return problems;
    if (!shot.hud->isInside(shot.image.getWidth(), shot.image.getHeight())) {
        problems.push_back({"hud-inside", "the overlay " + describeRect(*shot.hud) + " reaches out of the picture"});
    }
    return problems;
}

std::vector<ShotProblem> checkHeroShown(const ShotPicture& shot)
{
    std::vector<ShotProblem> problems;
    if (!shot.hero || isFlipFrame(shot)) return problems;
    const PictureRect& hero = *shot.hero;
    if (!hero.isInside(shot.image.getWidth(), shot.image.getHeight())) {
        problems.push_back({"hero-shown", "the hero " + describeRect(hero) + " is not wholly on the picture"});
    }
    if (shot.hud && !shot.hud->isEmpty() && hero.intersects(*shot.hud)) {
        problems.push_back({"hero-shown", "the overlay " + describeRect(*shot.hud) + " covers the hero " +
                                              describeRect(hero)});
    }
    // The pause menu dims the level on purpose.
    const int face = countFacePixels(shot.image, hero);
    if (!shot.paused && face < kMinFacePixels) {
        problems.push_back({"hero-shown", "only " + std::to_string(face) + " pixels of the hero's face show in " +
                                              describeRect(hero) + ": something covers her"});
    }
    return problems;
}

std::vector<ShotProblem> checkStrayLines(const ShotPicture& shot)
{
    std::vector<ShotProblem> problems;
    if (isFlipFrame(shot)) return problems;
    for (int x : findStrayLineColumns(shot.image)) {
        problems.push_back({"stray-lines", "a one-pixel line in column " + std::to_string(x)});
    }
    return problems;
}

std::vector<ShotProblem> checkShot(const ShotPicture& shot)
{
    std::vector<ShotProblem> problems = checkHudInside(shot);
    for (auto* check : {&checkHeroShown, &checkStrayLines}) {
        std::vector<ShotProblem> more = (*check)(shot);
        problems.insert(problems.end(), more.begin(), more.end());
    }
    return problems;
}

} // namespace pw::shots
