/*
 * Keeps one instance per type and passes them to components through the construct functions of the
 * component registry. InjectAll walks the dependencies depth first and calls Inject on the way
 * back, so providers come first; InjectGameObject gathers a subtree for it, and InstantiatePrefab
 * does the same for a fresh clone. Instances are held as plain pointers, so a bound object must
 * outlive its use through the container.
 */
#include "engine/inject/di_container.hpp"

#include <algorithm>
#include <unordered_set>

#include "engine/content/object_path.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

void DiContainer::Bind(std::type_index type, std::string typeName, void* instance, const Object* object) {
    if (type == typeid(DiContainer))
        throw InjectionError("the container binds itself; DiContainer cannot be bound");
    // Thrown before anything is stored, so the first binding stays in force.
    if (_bindings.count(type)) throw InjectionError(typeName + " is bound twice");
    _bindings.emplace(type, Binding{instance, object, std::move(typeName)});
}

bool DiContainer::IsBound(std::type_index type) const {
    return type == typeid(DiContainer) || _bindings.count(type) > 0;
}

bool DiContainer::WasInjected(const Component& component) const {
    auto it = _injected.find(&component);
    if (it == _injected.end()) return false;
    // The key is only an address. The lifeline keeps a new component, allocated where an injected
    // one was destroyed, from passing as injected.
    auto life = it->second.lock();
    return life && life->alive;
}

void DiContainer::Inject(Component& component) {
    if (WasInjected(component)) return;
    // Recorded before construct runs, so a nested call for the same component returns at once.
    _injected[&component] = component.lifeline();
    const ComponentType* type = ComponentRegistry::Instance().Find(typeid(component));
    if (!type || !type->construct) return;
    for (const auto& dependency : type->dependencies) {
        if (!IsBound(dependency)) {
            // The record is taken back so that a later call can try again once the service is
            // bound. All dependencies are checked before construct is called.
            _injected.erase(&component);
            throw InjectionError(type->name + " needs " + TypeName(dependency) + ", which is not bound",
                                 ObjectPath(component.gameObject()));
        }
    }
    type->construct(component, *this);
}

void DiContainer::InjectAll(const std::vector<Component*>& components) {
    enum class Mark { Waiting, Visiting, Done };
    // Only components listed here are visited: a provider that was already injected, or is not in
    // the given list, is passed over.
    std::unordered_map<const Component*, Mark> marks;
    for (Component* c : components)
        if (!WasInjected(*c)) marks.emplace(c, Mark::Waiting);
    std::vector<Component*> chain;

    auto visit = [&](auto& self, Component& c) -> void {
        auto mark = marks.find(&c);
        if (mark == marks.end() || mark->second == Mark::Done) return;
        if (mark->second == Mark::Visiting) {
            std::string text;
            // Starts at the repeated component and leaves out what led to it. If the chain is
            // Menu, Shop, Wallet and Wallet needs Shop, the text runs Shop -> Wallet -> Shop, with
            // object paths added.
            auto from = std::find(chain.begin(), chain.end(), &c);
            for (auto it = from; it != chain.end(); ++it) {
                const Component& link = **it;
                text += TypeName(typeid(link)) + " (" + ObjectPath(link.gameObject()) + ") -> ";
            }
            text += TypeName(typeid(c)) + " (" + ObjectPath(c.gameObject()) + ")";
            throw InjectionError("injection cycle: " + text, ObjectPath(c.gameObject()));
        }
        mark->second = Mark::Visiting;
        chain.push_back(&c);
        if (const ComponentType* type = ComponentRegistry::Instance().Find(typeid(c));
            type && type->construct) {
            for (const auto& dependency : type->dependencies) {
                auto bound = _bindings.find(dependency);
                // A service that is not an engine object needs no ordering, and a missing one is
                // left for Inject to report.
                if (bound == _bindings.end() || !bound->second.object) continue;
                auto* provider = dynamic_cast<const Component*>(bound->second.object);
                // A component bound as a service that asks for itself is not treated as a cycle.
                if (provider && provider != &c) self(self, *const_cast<Component*>(provider));
            }
        }
        chain.pop_back();
        mark->second = Mark::Done;
        Inject(c);
    };
    for (Component* c : components) visit(visit, *c);
}

void DiContainer::InjectGameObject(GameObject& object) {
    std::vector<Component*> components;
    object.ForEachInHierarchy(
        [&](GameObject& go) {
            for (const auto& c : go.components())
                if (c->IsAlive()) components.push_back(c.get());
        },
        true);
    InjectAll(components);
}

GameObject& DiContainer::InstantiatePrefab(const GameObject& original, Transform* parent) {
    Engine& engine = Engine::current();
    engine.BeginWakeBatch();
    GameObject* clone = nullptr;
    try {
        clone = &engine.Instantiate(original, parent);
        InjectGameObject(*clone);
    } catch (...) {
        // Destroyed while the batch is still open, so that ending it does not wake a clone whose
        // injection failed. The pointer is null if Instantiate itself threw.
        if (clone) engine.DestroyImmediate(*clone);
        engine.EndWakeBatch();
        throw;
    }
    engine.EndWakeBatch();
    return *clone;
}

}  // namespace engine
