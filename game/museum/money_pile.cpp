#include "game/museum/money_pile.hpp"

#include <algorithm>
#include <cmath>

#include "engine/content/data_fault.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/flow/tween_manager.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/media/renderer.hpp"
#include "engine/physics/collider.hpp"
#include "framework/save/save_batch.hpp"
#include "game/progression/game_manager.hpp"
#include "game/progression/level_manager.hpp"
#include "game/ui/collect_money_display_text.hpp"

using Quorvanta::Lite::Utils::SaveMode;

namespace {
constexpr float kGrabSeconds = 1.0f;
}

int MoneyPile::NotesFor(int money, int moneyPerObject) {
    if (moneyPerObject <= 0 || money <= 0) return 0;
    return std::min(money / moneyPerObject, kMaxNotes);
}

void MoneyPile::Construct(GameManager* gameManager, LevelManager* levelManager,
                          Quorvanta::Lite::Utils::ISaveSystem* saveSystem) {
    _gameManager = gameManager;
    _levelManager = levelManager;
    _saveSystem = saveSystem;
    _levelManager->OnCollectMoneyChanged.Add(this, &MoneyPile::UpdateGraphics);
    UpdateGraphics();
}

void MoneyPile::Start() {
    AdjustCellSize();
    UpdateGraphics();
}

std::string MoneyPile::SaveKey() const {
    return "collect_" + std::to_string(collectMoneyId);
}

int MoneyPile::MoneyCount() const {
    return _saveSystem->GetValue<int>(SaveKey(), 0);
}

void MoneyPile::SetMoneyCount(int value) {
    _saveSystem->SetValue<int>(SaveKey(), value, SaveMode::Force);
}

void MoneyPile::AddMoney(int amount) {
    SetMoneyCount(engine::Mathf::SaturatingAdd(MoneyCount(), amount));
    if (displayText) displayText->SetMoney(MoneyCount());
    UpdateGraphics();
}

void MoneyPile::DebugAddMoney() {
    AddMoney(100);
}

void MoneyPile::UpdateGraphics() {
    const int money = MoneyCount();
    // However much is stored (an edited save may hold anything), the pile draws at most
    // kMaxNotes; the label shows the whole amount.
    const int n = NotesFor(money, _moneyPerObject);
    engine::Transform& pile = transform();
    if (money < pile.childCount())
        for (int i = pile.childCount() - 1; i >= 0; --i) engine::Destroy(pile.GetChild(i).gameObject());
    for (int i = 0; i < n; ++i) {
        if (i >= pile.childCount()) {
            if (!_moneyTemplate) break;
            engine::Instantiate(_moneyTemplate->gameObject(), &pile);
        }
        engine::Transform& child = pile.GetChild(i);
        child.SetLocalPosition(GetPositionFor(i));
        const float r = engine::Random::Range(-RandomRotationRange, RandomRotationRange);
        child.SetLocalRotation(engine::Quaternion::AngleAxis(r, engine::Vector3::up()));
    }
    if (displayText) displayText->SetMoney(money);
}

engine::Vector3 MoneyPile::GetPositionFor(int i) {
    // A zero width from the editor would divide by zero; such a pile stacks in one column.
    const int w = std::max(1, _pileWidth.x);
    const int d = std::max(1, _pileWidth.y);
    const int column = i % w;
    const int layer = static_cast<int>(
        std::floor(static_cast<float>(i) / static_cast<float>(engine::Mathf::SaturatingMul(w, d))));
    const int row = static_cast<int>(std::floor(static_cast<float>(i) / static_cast<float>(w))) % d;
    vPos = {column, layer, row};
    if (!_grid) return {static_cast<float>(column), static_cast<float>(layer), static_cast<float>(row)};
    return _grid->CellToLocal(vPos);
}

void MoneyPile::AdjustCellSize() {
    if (!_moneyTemplate || !_grid) return;
    const auto* renderer = _moneyTemplate->gameObject().GetComponentInChildren<engine::Renderer>(true);
    if (!renderer) return;
    _grid->cellSize = renderer->bounds().size() * Spacing;
}

void MoneyPile::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player") || _grabbingMoney) return;
    StartRoutine(GrabMoney(other.transform()));
}

engine::Routine MoneyPile::GrabMoney(engine::Transform& collector) {
    if (displayText) displayText->SetMoney(0);
    // The credited amount leaves the store at once, so money the yield adds during the
    // flight stays for the next grab, and a quit mid-flight cannot credit it twice.
    {
        // Credit and emptying land in one write: a crash or a failed write between them would
        // keep the money twice, once in the wallet and once in the pile.
        const Quorvanta::Lite::Utils::SaveBatch batch(_saveSystem.get());
        const int credited = MoneyCount();
        _gameManager->AddMoney(credited);
        SetMoneyCount(MoneyCount() - credited);
    }
    _grabbingMoney = true;

    // The flown objects leave the pile, so money objects added during the flight are
    // laid out on their own and stay when the flown ones go.
    engine::Transform& pile = transform();
    std::vector<engine::Transform*> flown(pile.children().begin(), pile.children().end());
    _flights.clear();
    for (engine::Transform* money : flown) {
        engine::Engine::current().tweens().Kill(*money);
        engine::Engine::current().tweens().Kill(money->gameObject());
        _flights.emplace_back(collector, *money, _collectRange, _collectSpins);
        money->SetParent(nullptr);
    }
    const float startTime = engine::Time::time();
    const float endTime = startTime + kGrabSeconds;

    while (engine::Time::time() < endTime) {
        for (FlyingMoney& flight : _flights) flight.SetProgress(engine::Time::time() - startTime);
        co_await engine::NextFrame{};
    }
    _grabbingMoney = false;
    Clear();
}

void MoneyPile::Clear() {
    for (FlyingMoney& flight : _flights)
        if (engine::Transform* money = flight.money()) engine::Destroy(money->gameObject());
    _flights.clear();
    UpdateGraphics();
}

// Flown objects no longer hang under the pile, so they would outlive it.
void MoneyPile::OnDestroy() {
    for (FlyingMoney& flight : _flights)
        if (engine::Transform* money = flight.money()) engine::Destroy(money->gameObject());
    _flights.clear();
}

void MoneyPile::CheckData(engine::DataFaults& faults) const {
    if (_moneyPerObject < 1)
        faults.push_back({"_moneyPerObject", "must be at least 1, is " + std::to_string(_moneyPerObject)});
    if (!_moneyTemplate) faults.push_back({"_moneyTemplate", "the pile needs a money object"});
}

TROWEL_COMPONENT(MoneyPile, "MoneyPile", TROWEL_FIELD(collectMoneyId), TROWEL_FIELD(_moneyPerObject),
                 TROWEL_FIELD(_moneyTemplate), TROWEL_FIELD(_pileWidth), TROWEL_FIELD(_grid),
                 TROWEL_FIELD(displayText), TROWEL_FIELD(_collectRange), TROWEL_FIELD(_collectSpins),
                 TROWEL_METHOD(AdjustCellSize), TROWEL_METHOD(DebugAddMoney))
