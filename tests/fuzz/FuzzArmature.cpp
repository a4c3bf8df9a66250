// libFuzzer entry for the .ExportJson reader: any bytes are read as an
// armature file from memory, and every armature that comes out is built and
// played the way the game plays one (each movement tweened in, looped, stepped
// with ordinary and extreme steps, boxes measured), which must never crash or
// hang. Seeds live in tests/fuzz/corpus/armature/.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureFileReader.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"

namespace {

constexpr std::size_t kMaxMovementsPlayed = 8;
constexpr float kSteps[] = {1.0f / 60.0f, 1.0f / 60.0f, 0.5f, 1.0f / 25.0f, 1000.0f, 0.0f};

float play(pw::Armature& armature)
{
    float seen = 0.0f;
    pw::ArmatureAnimation* animation = armature.getAnimation();
    animation->setFrameEventCallFunc([&](pw::Bone* bone, const std::string& event, int origin, int current) {
        seen += static_cast<float>(bone->getBoneIndex() + origin + current) + static_cast<float>(event.size());
    });
    animation->setMovementEventCallFunc([&](pw::Armature* a, pw::MovementEventType type, const std::string&) {
        // Switching movement from inside a callback is allowed and must be safe.
        if (type == pw::MovementEventType::COMPLETE) a->getAnimation()->playWithIndex(0, 2, 0);
    });
    const int count = animation->getMovementCount();
    for (int i = 0; i < count && static_cast<std::size_t>(i) < kMaxMovementsPlayed; ++i) {
        animation->playWithIndex(i, 3, i % 2);
        for (float dt : kSteps) {
            armature.update(dt);
            const pw::Rect box = armature.getBoundingBox();
            seen += box.size.width + box.size.height;
        }
        animation->setSpeedScale(static_cast<float>(i) * 0.75f);
    }
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        pw::setLogLevel(pw::LogLevel::Silent);
        return true;
    }();
    (void)quiet;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    pw::ArmatureFileContent content;
    if (pw::ArmatureFileReader::read(text, "fuzz.ExportJson", content)) {
        for (const auto& armatureData : content.armatures) {
            // No sheets are loaded, so every picture is missing: bones show
            // nothing, which the pose and box code must take in their stride.
            if (pw::Armature* armature = pw::Armature::createWithData(armatureData)) {
                volatile float sink = play(*armature);
                (void)sink;
            }
        }
    }
    pw::ReleasePool::getInstance().clear();
    return 0;
}
