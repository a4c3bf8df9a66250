// The achievements screen: a round plate per chapter whose wedges light up
// for the levels whose two pieces were found, with the player's records; an
// overview page and a page per chapter. Two variants share it: the "pan",
// which celebrates a level just finished with all its pieces (and shows the
// chapter's picture when the chapter is complete), and the "next" screen
// shown when a chapter has just been finished.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "ui/MessageDialog.h"

namespace pw {

class FiniteTimeAction;
class SelectionController;

class AchievementLayer : public MessageDialog {
public:
    static constexpr const char* kLayoutFile = "ui/achievement.csb";
    static constexpr const char* kPanLayoutFile = "ui/particle.csb";
    static constexpr const char* kSelectedIcon = "ui/achievement/ui/2.png";
    static constexpr const char* kGuidePicture = "ui/achievement/4.png";
    static constexpr float kPanFlipTime = 1.0f;

    static AchievementLayer* create();
    static AchievementLayer* createNext();
    static AchievementLayer* createPan(int chapter, int level, std::function<void()> then);

    void changeChapterTo(int chapter);
    void onPageUp();
    void onPageDown();
    void onShowCG();
    bool onControl(ControllerEventData* data) override;
    void showLight(int chapter);

    // 0: the overview ("main"); n: the plate of chapter n.
    Node* getPan(int chapter) const;
    void setPanVisible(Node* plate, bool visible);
    void setPanVisible(int chapter, bool visible);
    void setMainVisible(bool visible);
    // The wedge of level l of chapter n over its plate, "in" or "out" form.
    Node* addPiece(int chapter, int level, bool in);
    void flipPiece(Node* piece, bool in, float duration);
    void addFlippingPiece(int chapter, int level, bool in, float duration);
    FiniteTimeAction* getShowSequence(int chapter, int from, int to, float duration);
    FiniteTimeAction* getShowSequence(int chapter) { return getShowSequence(chapter, 1, _levelCount, _flipTime); }
    FiniteTimeAction* getHideSequence(int chapter, int from, int to, float duration);
    FiniteTimeAction* getHideSequence(int chapter, float duration) { return getHideSequence(chapter, 1, _levelCount, duration); }
    FiniteTimeAction* getChangeSequence(int from, int to);
    // The next chapter's page, from the one shown (the page number is not changed).
    FiniteTimeAction* getChangeSequence();
    FiniteTimeAction* getCGSequence(int chapter);
    FiniteTimeAction* getFinishSequence(int chapter);
    void initRecordData(int chapter);
    void finishPan();
    void removeWithGuide(std::function<void()> then);
    void showPieceGuide();

    int getShownChapter() const { return _shownChapter; }
    bool isAnimating() const { return _animating; }
    int getChapterCount() const { return _chapterCount; }
    int getLevelCount() const { return _levelCount; }
    // The keys' focus of the overview (its plates, then the share button) and of
    // a chapter's page (back, the plate and its picture, on, share).
    SelectionController* getMainFocus() const { return _mainFocus; }
    SelectionController* getChapterFocus() const { return _chapterFocus; }

protected:
    AchievementLayer();
    bool init() override;
    bool initNext();
    bool initPan(int chapter, int level, std::function<void()> then);

private:
    void initMain();
    void initChapters();
    void initLight();
    void initFocus();
    Node* pageTexts() const;
    void setPageDownState(int chapter);
    void animating(bool on) { _animating = on; }

    std::function<void()> _finishCallback;
    bool _mainPans = false;
    bool _animating = false;
    bool _pieceGuideAllowed = true;
    int _shownChapter = -1;
    int _chapterCount = 0;
    int _levelCount = 0;
    float _flipTime = 0.3f;
    Color3B _dimColor{35, 35, 35};
    bool _next = false;
    SelectionController* _mainFocus = nullptr;
    SelectionController* _chapterFocus = nullptr;
};

} // namespace pw
