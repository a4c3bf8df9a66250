// The layout of the player's document ("data_version", "Configure",
// "ChapterLevel") and the only ways the store touches it: reads that never
// insert or throw, writes that turn a wrong-kind parent into the container
// expected, and the check a document from outside passes before it is trusted.
#pragma once

#include <string>
#include <string_view>

#include <json/value.h>

namespace pw {

namespace userkey {
inline constexpr const char* kDataVersion = "data_version";
inline constexpr const char* kConfigure = "Configure";
inline constexpr const char* kChapterLevel = "ChapterLevel";

inline constexpr const char* kUserId = "UID";
inline constexpr const char* kLastDate = "LastDate";
inline constexpr const char* kCheckPoint = "CheckPoint";
inline constexpr const char* kBGMSilence = "BGM_silence";
inline constexpr const char* kSESilence = "SE_silence";
// The flip cross-fades instead of turning the screen.
inline constexpr const char* kReducedMotion = "ReducedMotion";
inline constexpr const char* kAutoRecover = "AutoRecover";
inline constexpr const char* kSkinIndex = "SkinIndex";
inline constexpr const char* kTodayMoreApp = "TodayMoreApp";
inline constexpr const char* kTodayShareDownloadReward = "TodayShareDownloadReward";
inline constexpr const char* kPieceGuide = "PieceGuide";
inline constexpr const char* kGuideCoins = "GuideCoins";
inline constexpr const char* kGuideCoinShop = "GuideCoinShop";
inline constexpr const char* kGuideSkinShop = "GuideSkinShop";
inline constexpr const char* kGuideAchievement = "GuideAchievement";
inline constexpr const char* kGuideToRate = "GuideToRate";
inline constexpr const char* kGuideToRecover = "GuideToRecover";
inline constexpr const char* kHasSkin[4] = {"HasSkin1", "HasSkin2", "HasSkin3", "HasSkin4"};
inline constexpr const char* kCoins = "Coins";
inline constexpr const char* kEnergy = "Energy";
// The names of the achievements earned, kept by the desktop's local services.
inline constexpr const char* kAchievements = "Achievements";

// Arrays with one element per chapter (element chapter - 1).
inline constexpr const char* kGuideToNext = "GuideToNext";
inline constexpr const char* kGameTime = "GameTime";
inline constexpr const char* kDeadTimes = "DeadTimes";
inline constexpr const char* kJumpTimes = "JumpTimes";
inline constexpr const char* kFlipTimes = "FlipTimes";
inline constexpr const char* kFlipGravityTimes = "FlipGravityTimes";
inline constexpr const char* kClonedTimes = "ClonedTimes";
inline constexpr const char* kBlurTerrainTimes = "BlurTerrainTimes";

// Members of a chapter-level record; the last two are arrays per section.
inline constexpr const char* kSection = "Section";
inline constexpr const char* kPieces = "Pieces";
inline constexpr const char* kHasShowPan = "HasShowPan";
inline constexpr const char* kDefeatedTimes = "DefeatedTimes";
inline constexpr const char* kRecoverTimes = "RecoverTimes";
inline constexpr const char* kPayVideo = "PayVideo";
// The level's own records, by the names of the per-chapter statistics they add
// to: seconds played, deaths, jumps and world flips in that level.
inline constexpr const char* kLevelRecordKeys[4] = {kGameTime, kDeadTimes, kJumpTimes, kFlipTimes};
} // namespace userkey

class UserDataDocument {
public:
    static constexpr int kDataVersion = 0;
    // One past the last level: the check point after the final level is finished.
    // Clamping to it keeps a hand-edited huge value from sizing arrays by it.
    static constexpr int kLastCheckPoint = 33;
    static constexpr int kSkinCount = 4;
    // No level has nearly this many sections; a section index beyond it is
    // refused rather than growing a per-section array to it.
    static constexpr int kMaxSection = 64;

    // ---- reads: never insert, never throw ------------------------------------------
    static const Json::Value& member(const Json::Value& object, std::string_view key);
    static const Json::Value& element(const Json::Value& array, int index);
    // Lenient conversions; the default for null, containers and numbers out of range.
    static int readInt(const Json::Value& value, int defaultValue);
    static bool readBool(const Json::Value& value, bool defaultValue);
    static std::string readString(const Json::Value& value, const std::string& defaultValue);

    // ---- writes ----------------------------------------------------------------------
    // The member (null when new); a parent that is not an object becomes an empty one.
    static Json::Value& objectMember(Json::Value& parent, const char* key);
    // Element index (>= 0), growing the array with nulls; a parent that is not an
    // array becomes an empty one.
    static Json::Value& arrayElement(Json::Value& parent, int index);
    // The store's one write rule: nothing when equal, else replace. True when changed.
    static bool store(Json::Value& slot, Json::Value value);

    // ---- whole documents -------------------------------------------------------------
    // An object whose "data_version" reads as 0 (absent reads as -1).
    static bool isLegal(const Json::Value& document);
    static void setLegal(Json::Value& document);
    // Makes a legal document from outside safe to use: containers of the wrong
    // kind are dropped, "CheckPoint" is pinned to 1..kLastCheckPoint and
    // "SkinIndex" to an owned skin (else 0). Logs one line per repair, naming
    // `source` and the key; true when anything changed.
    static bool repair(Json::Value& document, const std::string& source);

    // The values as the game may use them, whatever the document holds.
    static int readCheckPoint(const Json::Value& configure);
    static bool readHasSkin(const Json::Value& configure, int skin);
    static int readSkinIndex(const Json::Value& configure);
};

} // namespace pw
