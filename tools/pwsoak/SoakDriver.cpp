// The soak's walk through the sections. Everything goes through the game's own
// paths (the application controller's level entry and exit, the controller
// manager for keys), so that what the soak finds is what a player could hit.
#include "SoakDriver.h"

#include <cstdio>
#include <set>

#include "SoakInput.h"
#include "app/AppController.h"
#include "characters/Character.h"
#include "data/ChapterLevelManager.h"
#include "data/SectionMapsHash.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/AtomicWrite.h"
#include "input/ControllerManager.h"
#include "input/ReplaySource.h"
#include "world/Unit.h"
#include "world/Universe.h"

namespace pw::soak {

namespace {

// Ahead of the universe, so that keys of a frame reach the hero before the
// frame's update, as keys from a device do.
constexpr int kDriverPriority = -100;
constexpr int kDeadState = static_cast<int>(CharacterState::Dead);
constexpr int kWinState = static_cast<int>(CharacterState::Win);
constexpr int kEndingState = static_cast<int>(CharacterState::Ending);

bool isCurrentSection(const SoakSection& section)
{
    const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    return levels.getCurrentChapter() == section.chapter && levels.getCurrentLevel() == section.level &&
           levels.getCurrentSection() == section.section;
}

} // namespace

std::string SoakSection::getName() const
{
    return ChapterLevelManager::getSectionName(chapter, level, section);
}

SoakDriver::SoakDriver(Options options) : _options(std::move(options))
{
    if (_options.framesPerSection < 1) _options.framesPerSection = 1;
    if (!_options.sections.empty()) {
        _reports.emplace_back();
        _reports.back().name = _options.sections.front().getName();
    }
}

SoakDriver::~SoakDriver()
{
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void SoakDriver::start()
{
    Director::getInstance()->getScheduler()->scheduleUpdate(this, kDriverPriority, false, [this](float) { update(); });
}

ControllerManager* SoakDriver::getManager() const
{
    return dynamic_cast<ControllerManager*>(AppController::getInstance()->getControllerManager());
}

void SoakDriver::update()
{
    if (isFinished()) return;
    const SoakSection& target = _options.sections[_index];
    SectionReport& report = _reports.back();
    ++report.frames;

    AppController* app = AppController::getInstance();
    Universe* universe = Universe::getInstance();
    if (app->getScreenState() == AppController::kScreenGame && universe->getIsLoaded()) {
        if (isCurrentSection(target)) {
            play(report);
        } else {
            // A completed section moves on to the next level by itself: back to the selection.
            releaseHeldKeys();
            _inAttempt = false;
            app->exitGame(false);
        }
    } else if (app->getScreenState() != AppController::kScreenGame) {
        // On the selection screen: left through the pause menu, or between sections.
        releaseHeldKeys();
        _inAttempt = false;
        if (!app->enterLevelDirectly(target.chapter, target.level, target.section)) {
            _failed = true;
            finishSection();
            return;
        }
    } else {
        // A fade or a restart between two loads of a level.
        _inAttempt = false;
    }
    if (report.frames >= _options.framesPerSection) finishSection();
}

void SoakDriver::play(SectionReport& report)
{
    Universe* universe = Universe::getInstance();
    const std::uint64_t frame = universe->getLevelFrame();
    // A new load of the section: the level frame starts again from 0.
    if (!_inAttempt || frame < _lastLevelFrame) beginAttempt(report);
    _lastLevelFrame = frame;
    ++report.levelFrames;
    if (_source) _source->step(static_cast<int>(frame));

    const Unit* hero = universe->getCurrentHero();
    const int state = hero ? hero->getCharacterState() : -1;
    if (state != _lastState) {
        if (state == kDeadState) {
            ++report.deaths;
            report.outcome = "dead";
        } else if (state == kWinState || state == kEndingState) {
            ++report.completions;
            report.outcome = "complete";
        }
        _lastState = state;
    }
}

void SoakDriver::beginAttempt(SectionReport& report)
{
    releaseHeldKeys();
    _inAttempt = true;
    _lastState = -1;
    report.entered = true;
    report.outcome = "running";
    if (_attempts++ > 0) ++report.restarts;

    const SoakSection& target = _options.sections[_index];
    const auto sectionKey = static_cast<std::uint64_t>(target.chapter * 1000000 + target.level * 1000 + target.section);
    const int frames = _options.framesPerSection - report.frames + 1;
    // A kept replay carries the maps' fingerprint, so that it is refused once the section is edited.
    const std::string mapsHash = _options.replayDir.empty()
                                     ? std::string()
                                     : computeSectionMapsHash(target.chapter, target.level, target.section);
    const std::string text = ReplayFile::format(
        report.name, makeRandomInput(mixSeed(_options.seed, sectionKey, static_cast<std::uint64_t>(_attempts)), frames),
        mapsHash);
    // Through the reader, so that the keys are exactly those a replay file would give.
    ReplayFile replay;
    if (!replay.parse(text)) {
        logError("pwsoak: the random keys of " + report.name + " do not read back: line " +
                 std::to_string(replay.getErrorLine()) + ": " + replay.getError());
        _failed = true;
        _source.reset();
        _events.clear();
        return;
    }
    if (!_options.replayDir.empty()) {
        const std::string path = _options.replayDir + "/" + report.name + "-" + std::to_string(_attempts) + ".txt";
        if (!writeFileAtomically(path, text.data(), text.size())) logWarning("pwsoak: could not write " + path);
    }
    _events = replay.getEvents();
    ControllerManager* manager = getManager();
    if (!manager) logWarning("pwsoak: there is no controller manager; the section runs without keys");
    _source = manager ? std::make_unique<ReplaySource>(manager, replay) : nullptr;
}

void SoakDriver::releaseHeldKeys()
{
    // Keys still down from the last attempt go up, as a player's fingers leave the pad.
    if (!_source) return;
    std::set<int> held;
    const std::size_t sent = _source->getSentCount();
    for (std::size_t i = 0; i < sent && i < _events.size(); ++i) {
        if (_events[i].type == ControllerEventType::Pressed) held.insert(_events[i].key);
        else held.erase(_events[i].key);
    }
    _source.reset();
    _events.clear();
    ControllerManager* manager = getManager();
    if (!manager) return;
    for (int key : held) manager->emitControlEvent(ControllerEventType::Released, key);
}

void SoakDriver::finishSection()
{
    releaseHeldKeys();
    SectionReport& report = _reports.back();
    if (!report.entered) {
        report.outcome = "not-loaded";
        _failed = true;
    }
    std::printf("%s: frames %d, in level %d, deaths %d, restarts %d, completed %d, outcome %s\n",
                report.name.c_str(), report.frames, report.levelFrames, report.deaths, report.restarts,
                report.completions, report.outcome.c_str());
    std::fflush(stdout);

    _inAttempt = false;
    _attempts = 0;
    ++_index;
    if (isFinished()) {
        Director::getInstance()->end();
        return;
    }
    _reports.emplace_back();
    _reports.back().name = _options.sections[_index].getName();
    // Leaving the level first, as the pause menu's home button does; the next
    // frame finds the selection screen and enters the next section from there.
    AppController* app = AppController::getInstance();
    if (app->getScreenState() == AppController::kScreenGame) app->exitGame(false);
}

} // namespace pw::soak
