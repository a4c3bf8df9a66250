/*
 * Loads a captured picture with the optional JSON description beside it, and answers geometry
 * questions about its rectangles. Loading starts from a blank record, reads the pixels, then the
 * description, and stops at the first failure with a message naming the file. Fields that are
 * absent or of the wrong type keep their defaults, so users of the record must allow for missing
 * rectangles.
 */
#include "ShotPicture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <json/reader.h>
#include <json/value.h>

namespace pw::shots {

namespace {

// Descriptions are a few hundred bytes; anything far larger is not one.
constexpr std::streamoff kMaxDescriptionBytes = 64 * 1024;

std::optional<PictureRect> rectOf(const Json::Value& value)
{
    // A name missing from the description arrives here as null, which is not an array, and so
    // gives no rectangle.
    if (!value.isArray() || value.size() != 4) return std::nullopt;
    for (const Json::Value& v : value) {
        if (!v.isNumeric()) return std::nullopt;
    }
    return PictureRect{value[0].asFloat(), value[1].asFloat(), value[2].asFloat(), value[3].asFloat()};
}

bool readDescription(const std::string& path, ShotPicture& shot, std::string& error)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return true; // not described: the picture alone is checked
    // The stream was opened at its end, so the position is the file's size; it must be rewound
    // before reading.
    if (in.tellg() > kMaxDescriptionBytes) {
        error = path + ": too large for a picture description";
        return false;
    }
    in.seekg(0);
    std::stringstream text;
    text << in.rdbuf();
    Json::CharReaderBuilder builder;
    Json::Value root;
    std::string parseError;
    std::istringstream stream(text.str());
    // Valid JSON that is not an object is refused too, since the lookups by name below need one.
    if (!Json::parseFromStream(builder, stream, &root, &parseError) || !root.isObject()) {
        error = path + ": not a picture description: " + parseError;
        return false;
    }
    shot.described = true;
    if (root["level"].isString()) shot.level = root["level"].asString();
    if (root["world"].isString()) shot.world = root["world"].asString();
    shot.paused = root["paused"].isBool() && root["paused"].asBool();
    shot.hero = rectOf(root["hero"]);
    shot.hud = rectOf(root["hud"]);
    if (root["hudOpacity"].isInt()) shot.hudOpacity = root["hudOpacity"].asInt();
    return true;
}

} // namespace

bool PictureRect::intersects(const PictureRect& other) const
{
    // Rectangles that only touch do not intersect: one ending at x = 10 and one starting there are
    // apart.
    return !(x + width <= other.x || other.x + other.width <= x || y + height <= other.y ||
             other.y + other.height <= y);
}

bool PictureRect::isInside(int pictureWidth, int pictureHeight) const
{
    // The far edges may lie exactly on the picture's: x 300 with width 20 is inside a picture 320
    // wide.
    return x >= 0.0f && y >= 0.0f && x + width <= static_cast<float>(pictureWidth) &&
           y + height <= static_cast<float>(pictureHeight);
}

std::string shotName(const std::string& path)
{
    return std::filesystem::path(path).stem().string();
}

bool loadShotPicture(const std::string& path, ShotPicture& shot, std::string& error)
{
    shot = ShotPicture{};
    shot.path = path;
    if (!shot.image.initWithImageFile(path) || shot.image.isEmpty()) {
        error = path + ": not a picture that can be read";
        return false;
    }
    std::filesystem::path description(path);
    description.replace_extension(".json");
    return readDescription(description.string(), shot, error);
}

} // namespace pw::shots
