// Fuzzes the player's controls file (input.json in the writable folder, which
// players edit by hand): a file is taken whole or not at all, so an accepted
// one must name only real keys and buttons and a sane stick threshold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/base/Log.h"
#include "input/ControllerEventData.h"
#include "input/InputBindings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (pw::setLogLevel(pw::LogLevel::Silent), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    pw::InputBindings bindings;
    const pw::InputBindings defaults;
    const bool ok = bindings.loadFromText(text, "fuzz/input.json");
    const float threshold = bindings.getStickThreshold();
    bool sane = threshold >= 0.05f && threshold <= 0.95f;
    for (const auto& key : bindings.getKeyBindings()) sane = sane && key.code != pw::KeyCode::KEY_NONE && pw::isControllerKey(key.key);
    for (const auto& button : bindings.getButtonBindings()) sane = sane && button.button != pw::ControllerButton::NONE && pw::isControllerKey(button.key);
    // A refused file leaves the defaults, nothing half applied.
    if (!ok) {
        sane = sane && bindings.getKeyBindings().size() == defaults.getKeyBindings().size() &&
               bindings.getButtonBindings().size() == defaults.getButtonBindings().size() &&
               threshold == defaults.getStickThreshold();
    }
    if (!sane) {
        std::fprintf(stderr, "controls file %s but the bindings are not sane\n", ok ? "accepted" : "refused");
        std::abort();
    }
    return 0;
}
