#pragma once

#include <string>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/flow/event.hpp"
#include "engine/inject/installer.hpp"

// The demo scene's types: an installer binds a greeter service, a spawner receives it
// through Construct, clones a template and notifies a wired score board.
namespace demo {

class Greeter : public engine::Component {
    TROWEL_REFLECTED;

public:
    std::string greeting = "Hello";
    std::string Greet(const std::string& who) const { return greeting + ", " + who; }
};

class ScoreBoard : public engine::Component {
    TROWEL_REFLECTED;

public:
    int total = 0;
    void OnSpawned(int count);
};

class Spawner : public engine::Component {
    TROWEL_REFLECTED;

public:
    engine::Ref<engine::GameObject> crate;
    int count = 3;
    float interval = 0.5f;
    // Stops the run this many simulated seconds after the last spawn; 0 keeps running.
    float quitAfter = 0;
    engine::Event<int> onSpawned;

    void Construct(Greeter& greeter);
    void Start() override;
    void Update() override;

private:
    Greeter* _greeter = nullptr;
    int _spawned = 0;
    float _next = 0;
    float _doneAt = -1;
};

class DemoInstaller : public engine::Installer {
    TROWEL_REFLECTED;

public:
    engine::Ref<Greeter> greeter;
    void InstallBindings(engine::DiContainer& container) override;
};

void RegisterDemoTypes();

}  // namespace demo
