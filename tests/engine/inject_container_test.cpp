/*
 * Checks how DiContainer hands bound services to the Construct methods of components. The
 * parameter types of Construct, recorded when a component type is registered, are its
 * dependencies, and the container uses them to choose the arguments and the order of injection.
 * Tests bind instances first, then inject, and read the outcome from the components' fields and
 * from g_order, to which Manager and Client append as they are constructed. Wrong setups must end
 * in an InjectionError whose text names the culprit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/reflect.hpp"
#include "engine/core/engine.hpp"
#include "engine/inject/di_container.hpp"

using namespace engine;

namespace {

// Shared by the tests in this process, so the fixture empties it before each one.
std::vector<std::string> g_order;

struct ISaveStore {
    virtual ~ISaveStore() = default;
    virtual int Get() const = 0;
};
struct MemoryStore : ISaveStore {
    int Get() const override { return 5; }
};

class Manager : public Component {
public:
    ISaveStore* store = nullptr;
    void Construct(ISaveStore* s) {
        store = s;
        g_order.push_back("Manager");
    }
};

// Receives the manager three ways; all name the same service.
class Client : public Component {
public:
    Manager* byPointer = nullptr;
    Manager* byReference = nullptr;
    Ref<Manager> byRef;
    int calls = 0;
    void Construct(Manager* a, Manager& b, Ref<Manager> c) {
        byPointer = a;
        byReference = &b;
        byRef = c;
        ++calls;
        // Records whether the manager had its own store by now, which tells a properly injected
        // service from one that was merely bound.
        g_order.push_back(std::string("Client(manager ") + (a->store ? "ready" : "not ready") + ")");
    }
};

// Declared ahead so that Egg can name Chicken in its parameter list; the two types need each
// other, which forms the cycle.
class Chicken;
class Egg : public Component {
public:
    void Construct(Chicken*) {}
};
class Chicken : public Component {
public:
    void Construct(Egg*) {}
};

class Plain : public Component {};

struct DiContainerTest : ::testing::Test {
    DiContainerTest() {
        g_order.clear();
        TROWEL_REGISTER_COMPONENT(Manager, "InjectTest.Manager");
        TROWEL_REGISTER_COMPONENT(Client, "InjectTest.Client");
        TROWEL_REGISTER_COMPONENT(Egg, "InjectTest.Egg");
        TROWEL_REGISTER_COMPONENT(Chicken, "InjectTest.Chicken");
        TROWEL_REGISTER_COMPONENT(Plain, "InjectTest.Plain");
    }
    // The engine comes first because components need it to exist, and the container is destroyed
    // before it.
    Engine engine;
    DiContainer container;
};

TEST_F(DiContainerTest, ConstructParametersNameTheServices) {
    const ComponentType* type = ComponentRegistry::Instance().Find("InjectTest.Client");
    ASSERT_NE(type, nullptr);
    // Pointer, reference and Ref parameters all reduce to the plain type, and repeats are kept,
    // one entry per parameter.
    EXPECT_EQ(type->dependencies,
              (std::vector<std::type_index>{typeid(Manager), typeid(Manager), typeid(Manager)}));
    EXPECT_FALSE(ComponentRegistry::Instance().Find("InjectTest.Plain")->construct);
}

TEST_F(DiContainerTest, ServicesAreInjectedBeforeTheirClientsThenSceneOrder) {
    MemoryStore store;
    GameObject& a = GameObject::Create("a");
    auto& client = a.AddComponent<Client>();
    auto& second = GameObject::Create("b").AddComponent<Client>();
    auto& manager = GameObject::Create("c").AddComponent<Manager>();
    container.BindInstance<ISaveStore>(store);
    container.BindInstance(&manager);
    // The manager is listed last but must be constructed first, since both clients depend on it.
    // The clients then keep their order in the list.
    container.InjectAll({&client, &second, &manager});
    EXPECT_EQ(g_order,
              (std::vector<std::string>{"Manager", "Client(manager ready)", "Client(manager ready)"}));
    EXPECT_EQ(client.byPointer, &manager);
    EXPECT_EQ(client.byReference, &manager);
    EXPECT_EQ(client.byRef.get(), &manager);
    EXPECT_EQ(manager.store->Get(), 5);
    // Once only.
    container.InjectAll({&client});
    container.Inject(client);
    EXPECT_EQ(client.calls, 1);
}

TEST_F(DiContainerTest, BindingATypeTwiceNamesTheType) {
    MemoryStore one;
    MemoryStore two;
    container.BindInstance<ISaveStore>(one);
    try {
        container.BindInstance<ISaveStore>(two);
        FAIL();
    } catch (const InjectionError& e) {
        EXPECT_STREQ(e.what(), "(anonymous namespace)::ISaveStore is bound twice");
    }
    // A typed variable is needed for the template to deduce Manager; binding a null instance is
    // refused.
    Manager* none = nullptr;
    EXPECT_THROW(container.BindInstance(none), InjectionError);
}

TEST_F(DiContainerTest, MissingBindingNamesComponentObjectAndType) {
    GameObject& parent = GameObject::Create("Level");
    GameObject& child = GameObject::Create("Npc");
    child.transform().SetParent(&parent.transform());
    auto& client = child.AddComponent<Client>();
    try {
        container.Inject(client);
        FAIL();
    } catch (const InjectionError& e) {
        EXPECT_STREQ(e.what(), "Level/Npc: InjectTest.Client needs InjectTest.Manager, which is not bound");
        EXPECT_EQ(e.objectPath(), "Level/Npc");
    }
    // The missing argument is found before the call, so Construct does not run with a gap.
    EXPECT_EQ(client.calls, 0);
}

TEST_F(DiContainerTest, DependencyCycleIsAnError) {
    auto& egg = GameObject::Create("egg").AddComponent<Egg>();
    auto& chicken = GameObject::Create("chicken").AddComponent<Chicken>();
    container.BindInstance(egg);
    container.BindInstance(chicken);
    try {
        container.InjectAll({&egg, &chicken});
        FAIL();
    } catch (const InjectionError& e) {
        // The path starts and ends at the egg, the first component in the list, giving both the
        // type name and the object of each link.
        EXPECT_NE(std::string(e.what()).find(
                      "injection cycle: InjectTest.Egg (egg) -> InjectTest.Chicken (chicken) -> "
                      "InjectTest.Egg (egg)"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(DiContainerTest, ContainerResolvesItselfAndInjectsInstantiatedTemplates) {
    EXPECT_EQ(&container.Resolve<DiContainer>(), &container);
    MemoryStore store;
    container.BindInstance<ISaveStore>(store);
    GameObject& tmpl = GameObject::Create("tmpl");
    tmpl.AddComponent<Manager>();
    g_order.clear();
    GameObject& clone = container.InstantiatePrefab(tmpl);
    EXPECT_EQ(clone.GetComponent<Manager>()->store, &store);
    // One entry means that the clone was injected and the template was not. Creating the clone
    // does not bind its Manager either, so resolving that type still throws.
    EXPECT_EQ(g_order, (std::vector<std::string>{"Manager"}));
    EXPECT_THROW(container.Resolve<Manager>(), InjectionError);
}

}  // namespace
