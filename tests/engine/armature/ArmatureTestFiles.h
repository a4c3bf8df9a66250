// A small armature on disk for the armature tests: a torso with an arm and a
// head, a 64 × 64 sheet of four pictures, and movements whose poses are easy to
// work out by hand. The fixture points the search paths at a scratch folder
// and leaves every cache empty afterwards.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/assets/ImageBytes.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"

namespace pw::test {

inline const std::string kPartsSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>torso.png</key><dict><key>frame</key><string>{{0,0},{20,40}}</string></dict>
    <key>arm.png</key><dict><key>frame</key><string>{{20,0},{10,30}}</string></dict>
    <key>arm_up.png</key><dict><key>frame</key><string>{{30,0},{10,30}}</string></dict>
    <key>head.png</key><dict><key>frame</key><string>{{40,0},{16,16}}</string></dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>parts.png</string>
  </dict>
</dict></plist>)";

// In the setup pose the torso covers x -10..10, y 0..40, the arm (hanging from
// its shoulder at (10, 30)) x 5..15, y 0..30, the head x -8..8, y 40..56.
inline const std::string kDummyArmature = R"({
  "version": 1,
  "sheets": ["parts.plist"],
  "armatures": [ {
    "name": "dummy",
    "bones": [
      { "name": "arm", "parent": "root", "x": 10, "y": 30, "z": 2,
        "displays": [ { "frame": "arm.png", "pivot": [0.5, 1] }, { "frame": "arm_up.png", "pivot": [0.5, 1] } ] },
      { "name": "root", "displays": [ { "frame": "torso.png", "pivot": [0.5, 0] } ] },
      { "name": "head", "parent": "root", "y": 40, "z": 1,
        "displays": [ { "frame": "head.png", "pivot": [0.5, 0] } ] }
    ],
    "movements": [
      { "name": "once", "duration": 30,
        "bones": [ { "name": "root", "frames": [ { "frame": 0 }, { "frame": 30, "x": 30 } ] } ] },
      { "name": "cycle", "duration": 30, "loop": true,
        "bones": [
          { "name": "root", "frames": [ { "frame": 0 }, { "frame": 30, "x": 30 } ] },
          { "name": "arm", "frames": [ { "frame": 0, "event": "swing" }, { "frame": 15, "event": "hit" },
                                       { "frame": 30 } ] } ] },
      { "name": "pose", "duration": 10, "durationTo": 10,
        "bones": [ { "name": "root", "frames": [ { "frame": 0, "x": 100 } ] },
                   { "name": "arm", "frames": [ { "frame": 0, "rotation": 90, "display": 1 } ] } ] },
      { "name": "fade", "duration": 20, "tweenEasing": "none",
        "bones": [ { "name": "head", "frames": [ { "frame": 0, "opacity": 200 }, { "frame": 10, "opacity": 0, "display": -1 },
                                               { "frame": 20, "opacity": 100 } ] } ] }
    ]
  } ]
})";

class ArmatureFilesTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        savedSearchPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({scratch.path()});
        scratch.write("anim/parts.plist", kPartsSheet);
        scratch.write("anim/parts.png", makePng(64, 64));
        scratch.write("anim/dummy.ExportJson", kDummyArmature);
    }
    void TearDown() override
    {
        ArmatureDataManager::getInstance().clear();
        Director::getInstance()->reset();
        ReleasePool::getInstance().clear();
        SpriteFrameCache::getInstance().removeAllSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().setSearchPaths(savedSearchPaths);
    }

    // The fixture's armature with its text changed (each `from`, first match,
    // replaced by its `to`), written as anim/<name>; returns the full path.
    std::string writeVariant(const std::string& name,
                             std::initializer_list<std::pair<std::string, std::string>> edits) const
    {
        std::string text = kDummyArmature;
        for (const auto& [from, to] : edits) {
            const auto at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        return scratch.write("anim/" + name, text);
    }
    std::string writeVariant(const std::string& name, const std::string& from, const std::string& to) const
    {
        return writeVariant(name, {{from, to}});
    }

    ScratchDir scratch;
    std::vector<std::string> savedSearchPaths;
};

} // namespace pw::test
