#include "app/RunDriver.h"

#include <json/writer.h>

#include <algorithm>
#include <climits>

#include "app/AppController.h"
#include "characters/Character.h"
#include "data/ChapterLevelManager.h"
#include "data/SectionMapsHash.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/AtomicWrite.h"
#include "input/ControllerManager.h"
#include "input/ReplayRecorder.h"
#include "input/ReplaySource.h"
#include "persistence/UserDataManager.h"
#include "world/Unit.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"
#include "world/World.h"

namespace pw {

namespace {

// Ahead of the universe (0), so that keys of a frame reach the hero before
// the frame's update, as keys from a device do.
constexpr int kDriverPriority = -100;
constexpr int kDeadState = static_cast<int>(CharacterState::Dead);
constexpr int kWinState = static_cast<int>(CharacterState::Win);
constexpr int kEndingState = static_cast<int>(CharacterState::Ending);

int clampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

bool writeText(const std::string& path, const std::string& text)
{
    return writeFileAtomically(path, text.data(), text.size());
}

} // namespace

RunDriver::RunDriver(Options options) : _options(std::move(options)) {}

RunDriver::~RunDriver()
{
    // The scheduled callback holds this object's pointer, so it must be gone before the members
    // are. finish() unschedules too, but a run may be destroyed without reaching it.
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

// Without a replay file there is nothing to read and the call succeeds. A failure leaves an error
// of the form "file:line: message" for getError().
bool RunDriver::prepare()
{
    if (!hasReplay()) return true;
    if (_replay.loadFromFile(_options.replayFile)) return true;
    _error = _options.replayFile + ":" + std::to_string(_replay.getErrorLine()) + ": " + _replay.getError();
    return false;
}

void RunDriver::start()
{
    const bool keys = hasReplay() || !_options.recordFile.empty();
    if (_options.reducedMotion || keys) {
        const bool reduced = _options.reducedMotion || (hasReplay() && _replay.getReducedMotion());
        Universe::getInstance()->setFlipStyleOverride(reduced ? Universe::FlipStyle::Fade : Universe::FlipStyle::Turn);
    }
    Director::getInstance()->getScheduler()->scheduleUpdate(this, kDriverPriority, false, [this](float) { update(); });
}

void RunDriver::attachToLevel()
{
    _attached = true;
    _clockStart = Director::getInstance()->getTotalFrames() - Universe::getInstance()->getLevelFrame();
    _level = ChapterLevelManager::getInstance().getCurrentSectionName();
    UserDataManager& user = UserDataManager::getInstance();
    _jumpsAtStart = user.getCurrentJumpTimes();
    _deathsAtStart = user.getCurrentDeadTimes();
    // The maps are read again only when a replay is to be checked or one recorded.
    const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    const bool needsHash = !_options.recordFile.empty() || (hasReplay() && !_replay.getMapsHash().empty());
    const std::string mapsHash =
        needsHash ? computeSectionMapsHash(levels.getCurrentChapter(), levels.getCurrentLevel(),
                                           levels.getCurrentSection())
                  : std::string();
    if (!checkReplayMaps(mapsHash)) return;
    ControllerManager* manager = findControllerManager();
    if (!manager) return;
    if (hasReplay() && !_options.replayFromStart) _source = std::make_unique<ReplaySource>(manager, _replay);
    if (!_options.recordFile.empty()) {
        _recorder = std::make_unique<ReplayRecorder>(manager, _level, mapsHash);
        _recorder->setReducedMotion(Universe::getInstance()->getFlipStyle() == Universe::FlipStyle::Fade);
    }
}

bool RunDriver::checkReplayMaps(const std::string& mapsHash)
{
    // Only a replay of this very section, that says what it was recorded on.
    if (!hasReplay() || _replay.getMapsHash().empty() || _replay.getLevel() != _level) return true;
    // An empty mapsHash, meaning the maps gave none, cannot match here because the replay's own
    // hash is not empty; it is reported as "unreadable".
    if (_replay.getMapsHash() == mapsHash) return true;
    _stale = true;
    _error = _options.replayFile + ": replay is stale: the maps of section " + _level +
             " have changed since it was recorded (recorded on " + _replay.getMapsHash() + ", now " +
             (mapsHash.empty() ? std::string("unreadable") : mapsHash) + ")";
    logError(_error);
    Director::getInstance()->end();
    return false;
}

std::uint64_t RunDriver::clockFrame() const
{
    if (!_attached) return 0;
    return Director::getInstance()->getTotalFrames() - _clockStart;
}

ControllerManager* RunDriver::findControllerManager() const
{
    auto* manager = dynamic_cast<ControllerManager*>(AppController::getInstance()->getControllerManager());
    if (!manager) logWarning("recorded keys need a controller manager, and there is none");
    return manager;
}

void RunDriver::update()
{
    Universe* universe = Universe::getInstance();
    // From the title the keys go in from the first frame on, through every
    // screen; the level they lead to is watched like one entered directly.
    const std::int64_t runFrame = _runFrames++;
    if (_decideNext) {
        _decideNext = false;
        _decided = buildLiveResult();
    }
    if (_options.replayFromStart && hasReplay() && !_source) {
        if (ControllerManager* manager = findControllerManager()) {
            _source = std::make_unique<ReplaySource>(manager, _replay);
        }
    }
    if (_options.replayFromStart && _source) _source->step(clampToInt(runFrame));
    // The first level of the run is the one driven; later ones (a restart
    // after a death) only count towards the frame limits.
    if (_stale) return;
    if (!_attached) {
        if (!universe->getIsLoaded()) {
            if (_options.replayFromStart && hasReplay() && _options.frameLimit == 0 && runFrame >= replayEndFrame()) {
                Director::getInstance()->end();
            }
            return;
        }
        attachToLevel();
        if (_stale) return;
    }
    // One clock over every attempt at the section: a restart or a recovery
    // after a death does not start the keys again.
    _levelFrames = clockFrame();
    const int frame = static_cast<int>(std::min<std::uint64_t>(_levelFrames, INT_MAX));
    if (_source && !_options.replayFromStart) _source->step(frame);
    // Keys arriving before the next frame belong to it.
    if (_recorder) _recorder->setFrame(clampToInt(static_cast<std::int64_t>(frame) + 1));

    // Only this section's attempts count; a finished run stays finished. A
    // death decides the result until a later attempt (a recovery, a restart)
    // dies again or finishes the section.
    const bool sameSection = ChapterLevelManager::getInstance().getCurrentSectionName() == _level;
    if (_outcome != "complete" && sameSection && universe->getIsLoaded()) {
        Unit* hero = universe->getCurrentHero();
        const int state = hero ? hero->getCharacterState() : -1;
        const bool ended = state == kDeadState || state == kWinState || state == kEndingState;
        if (ended && !_heroEnded) {
            _outcome = state == kDeadState ? "dead" : "complete";
            // Taken at the next frame's start, where a run that ends with its
            // level would have taken it at exit.
            _decideNext = true;
        }
        _heroEnded = ended;
    }
    // With a frame limit the run goes on past a death, through its dialogs.
    const bool levelEnded = _outcome == "complete" || (_outcome == "dead" && _options.frameLimit == 0);
    const std::int64_t replayClock = _options.replayFromStart ? runFrame : frame;
    const bool replayDone = hasReplay() && _options.frameLimit == 0 && replayClock >= replayEndFrame();
    // With a frame limit a replay runs on past the level's end (the level's
    // own ending, the next section or the selection screen, the saved
    // progress) until the limit; without one it ends with the level.
    const bool endsWithLevel = _options.endWithLevel || (hasReplay() && _options.frameLimit == 0);
    if ((levelEnded && endsWithLevel) || replayDone) Director::getInstance()->end();
}

std::int64_t RunDriver::replayEndFrame() const
{
    // Wide, so that no frame the replay names can overflow it.
    return static_cast<std::int64_t>(_replay.getLastFrame()) + kFramesAfterReplay;
}

std::string RunDriver::getOutcome() const
{
    return _outcome;
}

Json::Value RunDriver::buildResult() const
{
    return _decided.isNull() ? buildLiveResult() : _decided;
}

Json::Value RunDriver::buildLiveResult() const
{
    Universe* universe = Universe::getInstance();
    const UserDataManager& user = UserDataManager::getInstance();
    Json::Value result(Json::objectValue);
    result["level"] = _level.empty() ? ChapterLevelManager::getInstance().getCurrentSectionName() : _level;
    result["outcome"] = _outcome;
    // Frames of the section run, over every attempt at it.
    const std::uint64_t frames = _attached ? clockFrame() : _levelFrames + 1;
    result["frames"] = Json::UInt64(frames);
    result["flips"] = universe->getFlipCount();
    result["deaths"] = user.getCurrentDeadTimes() - _deathsAtStart;
    result["jumps"] = user.getCurrentJumpTimes() - _jumpsAtStart;
    Json::Value pieces(Json::arrayValue);
    pieces.append(user.getFirstPiecePicked());
    pieces.append(user.getSecondPiecePicked());
    result["pieces"] = pieces;
    return result;
}

bool RunDriver::finish()
{
    bool ok = true;
    // A recording that cannot be written does not stop the result from being written; either
    // failure makes the return value false.
    if (_recorder && !_recorder->writeToFile(_options.recordFile)) ok = false;
    if (!_options.resultFile.empty()) {
        Json::StreamWriterBuilder builder;
        // No indentation keeps the whole result on one line, which the added newline ends.
        builder["indentation"] = "";
        if (!writeText(_options.resultFile, Json::writeString(builder, buildResult()) + "\n")) {
            logWarning("--result: could not write " + _options.resultFile);
            ok = false;
        }
    }
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    return ok;
}

} // namespace pw
