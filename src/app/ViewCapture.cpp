/*
 * Takes a screenshot and writes a JSON description beside it under the same stem. A capture first
 * builds the path from the frame number and the view tag, saves the picture there, then describes
 * the universe's present state. Hero and overlay rectangles are converted from node space to the
 * screen and then flipped to count from the top. Both files come from one call, so nothing should
 * advance the game between them.
 */
#include "app/ViewCapture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <json/writer.h>

#include "data/ChapterLevelManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicWrite.h"
#include "ui/PiecesProgress.h"
#include "world/Unit.h"
#include "world/Universe.h"

namespace pw {

namespace {

// The screen rectangle of a rectangle in a node's own space (the node may be
// turned: the worlds are drawn half round).
Rect screenRectOf(const Node* node, const Rect& local)
{
    // All four corners are needed: after a turn any of them may be the lowest or the highest.
    // Turned half round, the local origin becomes the top right corner on the screen.
    const Vec2 corners[] = {local.origin, Vec2{local.getMaxX(), local.getMinY()},
                            Vec2{local.getMinX(), local.getMaxY()}, Vec2{local.getMaxX(), local.getMaxY()}};
    Vec2 low = node->convertToWorldSpace(corners[0]);
    Vec2 high = low;
    for (const Vec2& corner : corners) {
        const Vec2 p = node->convertToWorldSpace(corner);
        low = Vec2{std::min(low.x, p.x), std::min(low.y, p.y)};
        high = Vec2{std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

// Walks the subtree depth first. A hidden node ends its branch, children included, while a visible
// node without a size adds nothing itself but still has its children measured.
void growBounds(const Node* node, Rect& bounds, bool& any)
{
    if (!node->isVisible()) return;
    const Size& size = node->getContentSize();
    if (size.width > 0.0f && size.height > 0.0f) {
        const Rect rect = screenRectOf(node, Rect{0.0f, 0.0f, size.width, size.height});
        // The first sized node replaces the starting rectangle instead of being united with it, so
        // the starting value never stretches the result.
        bounds = any ? bounds.unionWithRect(rect) : rect;
        any = true;
    }
    for (const Node* child : node->getChildren()) growBounds(child, bounds, any);
}

// [x, y, width, height] with y from the picture's top, as image rows count.
Json::Value pictureRect(const Rect& rect)
{
    const float height = Director::getInstance()->getVisibleSize().height;
    Json::Value value(Json::arrayValue);
    value.append(rect.getMinX());
    // The top edge in screen space becomes the y of the picture. In a view 640 high, a rectangle
    // from y 100 to 150 gives 640 - 150 = 490.
    value.append(height - rect.getMaxY());
    value.append(rect.size.width);
    value.append(rect.size.height);
    return value;
}

bool writeJson(const std::string& path, const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    // An empty indentation puts the whole document on one line; the newline is added after it.
    builder["indentation"] = "";
    const std::string text = Json::writeString(builder, value) + "\n";
    return writeFileAtomically(path, text.data(), text.size());
}

} // namespace

ViewCapture::ViewCapture(std::string basePath)
{
    const std::filesystem::path path(basePath);
    _extension = path.has_extension() ? path.extension().string() : std::string(".png");
    // For "out/x.png" the stem is "out/x" and the extension ".png". A path without an extension is
    // the stem as it stands, and ".png" is used.
    _stem = path.has_extension() ? basePath.substr(0, basePath.size() - _extension.size()) : basePath;
}

std::string ViewCapture::getViewTag()
{
    Universe* universe = Universe::getInstance();
    if (!universe->getIsLoaded()) return {};
    // Tested before the world type, so a frame in mid-flip is tagged as neither world.
    if (universe->getFlipping()) return "turn";
    return universe->getCurrentWorldType() == WorldType::White ? "white" : "black";
}

std::string ViewCapture::pathFor(std::uint64_t frame, const std::string& tag) const
{
    char number[32];
    // Five digits are a minimum, not a limit: frame 40 gives "-00040" and frame 123456 gives
    // "-123456". The buffer holds the longest 64-bit number, 20 digits, with its dash and
    // terminator.
    std::snprintf(number, sizeof number, "-%05llu", static_cast<unsigned long long>(frame));
    return _stem + number + (tag.empty() ? std::string() : "-" + tag) + _extension;
}

Rect ViewCapture::visibleScreenBounds(const Node* node)
{
    Rect bounds;
    bool any = false;
    if (node) growBounds(node, bounds, any);
    return any ? bounds : Rect::ZERO;
}

Json::Value ViewCapture::describe(std::uint64_t frame)
{
    Universe* universe = Universe::getInstance();
    const Size visible = Director::getInstance()->getVisibleSize();
    Json::Value view(Json::objectValue);
    view["frame"] = Json::UInt64(frame);
    Json::Value screen(Json::arrayValue);
    screen.append(visible.width);
    screen.append(visible.height);
    view["screen"] = screen;
    const bool inLevel = universe->getIsLoaded();
    view["level"] = inLevel ? ChapterLevelManager::getInstance().getCurrentSectionName() : std::string();
    view["world"] = getViewTag();
    view["paused"] = universe->getPaused();
    // Outside a level the hero and overlay members are left out altogether, so a reader must test
    // for them.
    if (!inLevel) return view;
    if (Unit* hero = universe->getCurrentHero()) {
        const Size& body = hero->getCollideSize();
        // The unit stands on its position: the body rises from there, in the
        // unit's own frame (which gravity may have turned).
        const Vec2 feet = hero->getAnchorPointInPoints();
        // Centred on the anchor: with the anchor at x 50 and a body 40 wide, it runs from 30 to
        // 70.
        const Rect local{feet.x - body.width / 2, feet.y, body.width, body.height};
        view["hero"] = pictureRect(screenRectOf(hero, local));
    }
    if (PiecesProgress* overlay = universe->getPiecesProgress()) {
        view["hudOpacity"] = overlay->getDisplayedOpacity();
        view["hud"] = pictureRect(visibleScreenBounds(overlay));
    }
    return view;
}

bool ViewCapture::capture(Application& application, std::uint64_t frame) const
{
    const std::string path = pathFor(frame, getViewTag());
    bool ok = application.saveScreenshot(path);
    // Only the trailing extension is exchanged, so "out/x-00040-white.png" is paired with
    // "out/x-00040-white.json".
    std::string json = path.substr(0, path.size() - _extension.size()) + ".json";
    // The description is written even when the picture failed.
    if (!writeJson(json, describe(frame))) {
        logWarning("--screenshot-at: could not write " + json);
        ok = false;
    }
    // Counts captures, not files: a frame whose picture and description both fail adds one.
    if (!ok) ++_failures;
    return ok;
}

} // namespace pw
