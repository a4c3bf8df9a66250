// Fuzzes sprite sheets and animation lists: the bytes up to the first NUL are
// a sheet beside real textures, the rest an animation list that may name it;
// every frame is drawn as a sprite and every animation played on one.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "engine/actions/Animate.h"
#include "engine/assets/AnimationCache.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/RenderQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"

namespace {

// Claims to draw, so the quads are really built, and drops them.
class DrawingQueue : public pw::RenderQueue {
public:
    bool isDrawing() const override { return true; }
};

constexpr float kSteps[] = {1.0f / 60.0f, 0.5f, 0.0f, 1000.0f, 1.0f / 60.0f};

void draw(pw::Sprite& sprite)
{
    DrawingQueue queue;
    sprite.visit(queue, pw::AffineTransform::IDENTITY);
}

// Names are keys of the top-level dict `section` of the input's own list.
pw::VariantMap namesIn(std::string_view plist, const char* section)
{
    pw::VariantMap whole = pw::FileUtils::getInstance().getValueMapFromData(plist, "fuzz.plist");
    auto found = whole.find(section);
    return found == whole.end() ? pw::VariantMap{} : found->second.asValueMap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pw::setLogLevel(pw::LogLevel::Silent);
    const std::string here = __FILE__;
    const std::string content = here.substr(0, here.rfind("/tests/")) + "/content/";
    const std::string& dir = pw::fuzz::scratchDir();
    std::error_code ec;
    std::filesystem::copy_file(content + "res/art/dust/fall/dust_fall.png", dir + "dust_fall.png", ec);
    std::filesystem::copy_file(content + "animation/crawler/crawler_sheet.png", dir + "crawler_sheet.png", ec);
    pw::FileUtils::getInstance().setSearchPaths({dir});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\0');
    const std::string_view sheet = bytes.substr(0, split);
    const std::string_view list = split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);
    const std::string& dir = pw::fuzz::scratchDir();
    pw::fuzz::writeFile(dir + "dust_fall.plist", sheet);
    pw::fuzz::writeFile(dir + "Animation.plist", list);

    pw::SpriteFrameCache& frames = pw::SpriteFrameCache::getInstance();
    pw::AnimationCache& animations = pw::AnimationCache::getInstance();
    frames.removeAllSpriteFrames();
    animations.removeAllAnimations();

    frames.addSpriteFramesWithFile(dir + "dust_fall.plist");
    for (const auto& entry : namesIn(sheet, "frames")) {
        if (pw::Sprite* sprite = pw::Sprite::createWithSpriteFrameName(entry.first)) draw(*sprite);
    }
    animations.addAnimationsWithFile(dir + "Animation.plist");
    for (const auto& entry : namesIn(list, "animations")) {
        pw::Animation* animation = animations.getAnimation(entry.first);
        if (!animation) continue;
        pw::Sprite* sprite = pw::Sprite::create();
        pw::Animate* animate = pw::Animate::create(animation);
        if (!sprite || !animate) continue;
        animate->retain();
        animate->startWithTarget(sprite);
        for (float dt : kSteps) {
            if (animate->isDone()) break;
            animate->step(dt);
            draw(*sprite);
        }
        animate->stop();
        animate->release();
    }
    pw::ReleasePool::getInstance().clear();
    return 0;
}
