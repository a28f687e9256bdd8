#pragma once

#include <string>
#include <vector>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"
#include "engine/flow/routine.hpp"
#include "engine/math/vector_int.hpp"
#include "engine/media/grid.hpp"
#include "framework/save/isave_system.hpp"
#include "game/museum/flying_money.hpp"

class CollectMoneyDisplayText;
class GameManager;
class LevelManager;

// A heap of money objects that fills from a donation zone's yield and flies to the player,
// who collects all of it at once by walking in.
class MoneyPile : public engine::Component {
    TROWEL_REFLECTED;

public:
    static constexpr float Spacing = 1.15f;
    static constexpr float RandomRotationRange = 4.0f;
    // The most money objects one pile draws, whatever it holds.
    static constexpr int kMaxNotes = 600;
    static int NotesFor(int money, int moneyPerObject);

    // Editor fields.
    int collectMoneyId = 0;                         // names the save key
    int _moneyPerObject = 20;                       // money one object stands for
    engine::Ref<engine::Transform> _moneyTemplate;  // one money object
    engine::Vector2Int _pileWidth{3, 6};            // objects per row, rows per layer
    engine::Ref<engine::Grid> _grid;
    engine::Ref<CollectMoneyDisplayText> displayText;
    float _collectRange = 4.0f;  // spread and height of the flight arc
    float _collectSpins = 2.0f;  // turns during a flight

    engine::Vector3Int vPos;  // the cell last computed by GetPositionFor

    void Construct(GameManager* gameManager, LevelManager* levelManager,
                   Quorvanta::Lite::Utils::ISaveSystem* saveSystem);
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;
    void CheckData(engine::DataFaults& faults) const override;

    void AddMoney(int amount);
    engine::Routine GrabMoney(engine::Transform& collector);
    void AdjustCellSize();
    void DebugAddMoney();

    void UpdateGraphics();
    engine::Vector3 GetPositionFor(int i);

    int MoneyCount() const;
    bool isGrabbing() const { return _grabbingMoney; }

private:
    std::string SaveKey() const;
    void SetMoneyCount(int value);
    void Clear();

    engine::Ref<GameManager> _gameManager;
    engine::Ref<LevelManager> _levelManager;
    engine::Ref<Quorvanta::Lite::Utils::ISaveSystem> _saveSystem;
    bool _grabbingMoney = false;
    std::vector<FlyingMoney> _flights;  // the money objects of the running grab
};
