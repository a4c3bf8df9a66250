// Which blocks are the spawner's: those of its unit layer inside its record's
// rectangle, by the same corner rule the spawner laid them out with.
#include "components/domino/DominoSpawnerComp.h"

#include "components/domino/DominoComp.h"
#include "framework/MessageId.h"
#include "world/GameTerrain.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

// The one stage of SaveLoadPhase the spawner acts on; messages with another stage leave its record
// untouched.
constexpr int kPhaseBeforeSave = 0;
// The spawner's corners are taken this far inside, as when it laid the blocks.
constexpr float kSpawnInset = 10.0f;

} // namespace

DominoSpawnerComp* DominoSpawnerComp::create()
{
    return new DominoSpawnerComp();
}

DominoSpawnerComp::~DominoSpawnerComp()
{
    Universe::getInstance()->unsubscribeAllMessages(this);
}

void DominoSpawnerComp::onCompEnter()
{
    Universe::getInstance()->subscribeMessage(this, MessageId::SaveLoadPhase, [this](GameMessage* message) {
        const auto* stage = message ? message->getData<LoadStageData>() : nullptr;
        if (stage && stage->stage == kPhaseBeforeSave) writeRecoverData();
    });
}

void DominoSpawnerComp::onCompExit()
{
    Universe::getInstance()->unsubscribeAllMessages(this);
}

// Searches the layer afresh on each call and returns plain pointers it does not own, so use them
// at once. The list is empty when the record, terrain or layer is missing.
std::vector<DominoComp*> DominoSpawnerComp::getDominoes() const
{
    std::vector<DominoComp*> dominoes;
    const Unit* unit = getOwner();
    const GameDataPtr& data = unit ? unit->getData() : nullptr;
    GameTerrain* terrain = unit ? unit->getTerrain() : nullptr;
    UnitLayer* layer = unit ? unit->getUnitLayer() : nullptr;
    if (!data || !terrain || !layer) return dominoes;
    const Vec2 centre{data->getFloat("x", 0.0f), data->getFloat("y", 0.0f)};
    const Vec2 half{data->getFloat("width", 0.0f) * 0.5f, data->getFloat("height", 0.0f) * 0.5f};
    const Vec2 inset{kSpawnInset, kSpawnInset};
    // The record's x and y are the rectangle's centre. With x 200 and width 160 it spans 120 to
    // 280, and the corners are taken at 130 and 270, so an edge lying on a cell border does not
    // pick up the cell beyond.
    const Vec2 first = terrain->convertPosToCoord(centre - half + inset);
    const Vec2 last = terrain->convertPosToCoord(centre + half - inset);
    for (Unit* other : layer->getAllUnits()) {
        DominoComp* domino = other->getComp<DominoComp>();
        if (!domino) continue;
        const Vec2 cell = domino->getCoord();
        // Both ends count, and only a block's lower-left cell is tested.
        if (cell.x >= first.x && cell.x <= last.x && cell.y >= first.y && cell.y <= last.y) dominoes.push_back(domino);
    }
    return dominoes;
}

void DominoSpawnerComp::writeRecoverData()
{
    Unit* unit = getOwner();
    const GameDataPtr& data = unit ? unit->getData() : nullptr;
    if (!data) return;
    VariantVector records;
    for (const DominoComp* domino : getDominoes()) records.emplace_back(domino->getSaveRecord());
    // Replaces the whole earlier list, with an empty one if no block is left. The order is free,
    // since restoreFrom() finds its entry by cell.
    data->getRawDynamicData()[DominoComp::kRecoverDominoes] = VariantValue(std::move(records));
}

} // namespace pw
