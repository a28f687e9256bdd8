#pragma once

#include <cstdint>

#include "engine/core/engine.hpp"
#include "engine/core/ref.hpp"
#include "framework/service/qualified_name.hpp"

namespace Quorvanta::Lite::AntiPattern {

// Base of a scene component that exists once per T. `Instance()` finds or creates it; a
// surplus copy removes itself as MultipleInstanceDestroyStrategy says. T names itself with
// a static TypeName() (see QualifiedName). Derived handlers must call these ones.
template <class T>
class SingletonComponent : public engine::Component {
public:
    enum class DestroyStrategy : std::int32_t {
        Component = 0,
        WholeObject = 1,
    };

    static engine::Ref<T> Instance() {
        if (ApplicationIsQuitting()) _applicationQuit = true;
        if (_instance || _applicationQuit) return _instance;
        if (!engine::Engine::HasCurrent()) return _instance;
        engine::GameObject& holder = engine::GameObject::Create("<" + QualifiedName<T>::Get() + ">");
        T& created = holder.AddComponent<T>();
        _instance = engine::Ref<T>(&created);
        if (created.IsPersistent()) engine::DontDestroyOnLoad(holder);
        return _instance;
    }

    void Awake() override {
        if (!_instance) {
            _instance = engine::Ref<T>(static_cast<T*>(this));
            if (IsPersistent()) engine::DontDestroyOnLoad(gameObject());
            return;
        }
        if (_instance.get() == this) return;
        if (MultipleInstanceDestroyStrategy() == DestroyStrategy::WholeObject) {
            engine::Destroy(gameObject());
            return;
        }
        engine::Destroy(*this);
    }

    void OnDestroy() override {
        if (_instance.raw() == this) _instance = nullptr;
    }

    virtual bool IsPersistent() const { return true; }
    virtual DestroyStrategy MultipleInstanceDestroyStrategy() const { return DestroyStrategy::Component; }

private:
    // Once the engine tears down, Instance() must not build objects that nothing would destroy.
    static bool ApplicationIsQuitting() {
        return engine::Engine::HasCurrent() && engine::Engine::current().isQuitting();
    }

    static inline engine::Ref<T> _instance;
    static inline bool _applicationQuit = false;
};

}  // namespace Quorvanta::Lite::AntiPattern
