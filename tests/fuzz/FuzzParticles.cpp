// Fuzzes the particle description reader: the bytes are a property list read
// from memory, built into a system that is then stepped and drawn, so that a bad
// value anywhere (counts, modes, numbers, embedded pictures) is caught.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/RenderQueue.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"

namespace {

// Claims to draw, so the quads are really built, and drops them.
class DrawingQueue : public pw::RenderQueue {
public:
    bool isDrawing() const override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (pw::setLogLevel(pw::LogLevel::Silent), true);
    (void)quiet;

    std::string_view xml(reinterpret_cast<const char*>(data), size);
    pw::VariantMap dictionary = pw::FileUtils::getInstance().getValueMapFromData(xml, "fuzz.plist");
    if (pw::ParticleSystem* system = pw::ParticleSystem::createWithDictionary(dictionary, "", "fuzz.plist")) {
        system->setRandomSeed(1);
        DrawingQueue queue;
        for (int frame = 0; frame < 3; ++frame) {
            system->update(1.0f / 60.0f);
            system->visit(queue, pw::AffineTransform::IDENTITY);
        }
    }
    pw::ReleasePool::getInstance().clear();
    return 0;
}
