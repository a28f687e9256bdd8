/*
 * Registers the demo components with their reflected fields and runs a timed spawn sequence. The
 * installer binds the greeter, the spawner takes it in Construct and uses it in Start, and Update
 * then makes the crates and raises onSpawned. Construct has to come before Start, which
 * dereferences the greeter.
 */
#include "app/demo/demo_types.hpp"

#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace demo {

TROWEL_COMPONENT(Greeter, "Demo.Greeter", TROWEL_FIELD(greeting))
TROWEL_COMPONENT(ScoreBoard, "Demo.ScoreBoard", TROWEL_FIELD(total), TROWEL_METHOD(OnSpawned))
TROWEL_COMPONENT(Spawner, "Demo.Spawner", TROWEL_FIELD(crate), TROWEL_FIELD(count), TROWEL_FIELD(interval),
                 TROWEL_FIELD(quitAfter), TROWEL_FIELD(onSpawned))
TROWEL_COMPONENT(DemoInstaller, "Demo.Installer", TROWEL_BASE(engine::Installer), TROWEL_FIELD(greeter))

void ScoreBoard::OnSpawned(int count) {
    // The event carries the running total, so it is assigned and not added.
    total = count;
    engine::Log::Info("Score board: " + std::to_string(total) + " crate(s)");
}

void Spawner::Construct(Greeter& greeter) {
    _greeter = &greeter;
}

void Spawner::Start() {
    engine::Log::Info(_greeter->Greet("digger") + "! Spawning " + std::to_string(count) + " crate(s).");
    _next = engine::Time::time();
}

void Spawner::Update() {
    const float now = engine::Time::time();
    // At most one crate appears per frame. With count 3 and interval 0.5, the earliest times are
    // 0, 0.5 and 1 second after Start.
    if (_spawned < count && crate && now >= _next) {
        engine::GameObject& made = engine::Instantiate(*crate, &transform());
        made.transform().SetLocalPosition({static_cast<float>(_spawned), 0, 0});
        ++_spawned;
        _next = now + interval;
        onSpawned.Raise(_spawned);
        if (_spawned == count) _doneAt = now;
    }
    // A negative _doneAt means that spawning has not finished or that quitting was already
    // requested, which keeps Quit from being repeated. With count 0 it never leaves -1.
    if (_doneAt >= 0 && quitAfter > 0 && now >= _doneAt + quitAfter) {
        engine::Log::Info("Demo finished.");
        engine::Application::Quit();
        _doneAt = -1;
    }
}

void DemoInstaller::InstallBindings(engine::DiContainer& container) {
    container.BindInstance(greeter);
}

void RegisterDemoTypes() {
    engine::Register<Greeter>();
    engine::Register<ScoreBoard>();
    engine::Register<Spawner>();
    engine::Register<DemoInstaller>();
}

}  // namespace demo
