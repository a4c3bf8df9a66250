// Reads the text of an .ExportJson armature file (docs/file-format-armature.md)
// into armature data, checking everything at this border: types, ranges, names,
// the bone hierarchy and the key frames. Touches no file, texture or cache, so
// the data manager, the checker tool and the fuzzer all share it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace pw {

// One thing wrong with a file. Errors refuse the file; warnings (a key the
// format does not know, usually a typing mistake) only inform.
struct ArmatureProblem {
    int line = 0;      // 1-based; 0 when the place has no line
    std::string place; // e.g. armature "walker", bone "arm"; "" for the file
    std::string message;
    bool warning = false;

    // "line 12: armature "walker", bone "arm": parent "torso" is not a bone"
    std::string describe() const;
};

struct ArmatureFileContent {
    // Sprite sheets, as written: plain names relative to the armature file.
    std::vector<std::string> sheets;
    std::vector<std::shared_ptr<ArmatureData>> armatures;
};

class ArmatureFileReader {
public:
    static constexpr std::size_t kMaxFileBytes = 8u << 20;
    static constexpr int kMaxNesting = 64;
    static constexpr int kMaxSheets = 64;
    static constexpr int kMaxArmatures = 256;
    static constexpr int kMaxBones = 256;
    static constexpr int kMaxMovements = 1024;
    static constexpr int kMaxDisplays = 64;
    // Longest movement and tween-in: ten minutes at 60 frames a second.
    static constexpr int kMaxFrames = 36000;
    static constexpr std::size_t kMaxNameLength = 256;
    static constexpr double kMaxFrameRate = 1000.0;
    static constexpr std::size_t kMaxProblems = 100;

    // True when the text is a usable armature file; `out` is then filled (its
    // displays have no frames yet). On false `out` is left empty. Problems, if
    // asked for, are appended in file order, at most kMaxProblems of them.
    static bool read(std::string_view text, const std::string& sourceName, ArmatureFileContent& out,
                     std::vector<ArmatureProblem>* problems = nullptr);
};

} // namespace pw
