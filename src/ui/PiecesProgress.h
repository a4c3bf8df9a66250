// The small overlay at the top-left of a level: the coin balance and how many of
// the level's pieces have been collected. It stays transparent and shows itself
// for a few seconds when the count changes or while the pause menu is open.
#pragma once

#include "engine/core/Node.h"

namespace pw {

class Label;

class PiecesProgress : public Node {
public:
    static constexpr const char* kLayoutFile = "ui/coin_piece.csb";
    static constexpr const char* kLayoutName = "csb";
    static constexpr float kFadeInDuration = 0.1f;
    static constexpr float kShowDuration = 5.0f;
    static constexpr float kFadeOutDuration = 1.0f;
    // A level has two pieces, except the first level and levels whose one
    // item carries both.
    static constexpr int kDefaultTotal = 2;

    static PiecesProgress* create();

    // Nothing when unchanged; otherwise swaps the "sum" picture and shows the overlay.
    void setTotal(int total);
    int getTotal() const { return _total; }
    // Shows only the "num" child of the piece node for `number`.
    void setNumber(int number);
    // Counts the level's picked pieces and flashes the overlay (in, hold, out).
    void updateView();
    void pickPieces(int mask);
    // The layout's "piece" node, or null when the layout has none.
    Node* getPieceNode() const;
    Node* getCsbNode() const { return _csbNode; }
    // A label with the collected count and the total in digits, for checking levels.
    void initDebug();
    Label* getDebugLabel() const { return _debugLabel; }

protected:
    PiecesProgress() = default;
    bool init() override;

private:
    // A child of this node (owned through the tree); an empty node when the
    // layout is missing, so that every lookup below simply finds nothing.
    Node* _csbNode = nullptr;
    Label* _debugLabel = nullptr;
    int _total = kDefaultTotal;
};

} // namespace pw
