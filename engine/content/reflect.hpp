/*
 * Turns member pointers into runtime type tables. MakeField and MakeMethod wrap a member in
 * type-erased load, copy and invoke functions, and RegisterComponent or RegisterAsset collects
 * them through the detail::Apply overloads and hands the table to a registry. The void pointers
 * passed to field functions must point at the registered type itself, which is what each table's
 * self function supplies. Event fields take their own route: LoadWiring connects listeners and
 * records them in the store's WiringTable, and CopyWiring replays those records on a clone. A base
 * has to be registered before its derived types, because its entries are copied at registration.
 */
#pragma once

// Editor-field declarations: one table per type serves loading, cloning templates,
// wiring callbacks, injection and the content check.
//
//   // dig_zone.hpp
//   class DigZone : public engine::Component {
//       TROWEL_REFLECTED;
//   public:
//       int uniqueId = 0;
//       std::vector<Cell> cells;          // Cell declared with TROWEL_RECORD
//       engine::Event<int> onDug;         // wired in content
//       void Construct(GameManager* gameManager);
//       void Refill(int amount);
//   };
//   // dig_zone.cpp
//   TROWEL_COMPONENT(DigZone, "DigZone", TROWEL_FIELD(uniqueId), TROWEL_FIELD(cells),
//                    TROWEL_FIELD(onDug), TROWEL_METHOD(Refill))
//   // the module's registration function
//   engine::Register<DigZone>();

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/content/asset_registry.hpp"
#include "engine/content/content_store.hpp"
#include "engine/content/field_codec.hpp"
#include "engine/content/media_codecs.hpp"
#include "engine/content/type_name.hpp"
#include "engine/content/wiring_table.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/inject/injector.hpp"

namespace engine {

// Lets the registration reach a type's private describe step.
struct TypeAccess {
    // TROWEL_REFLECTED befriends this struct alone, so the private TrowelDescribe is called from
    // here and not from Register directly.
    template <class T>
    static void Describe() {
        T::TrowelDescribe();
    }
};

// Registers a type whose header says TROWEL_REFLECTED and whose .cpp has TROWEL_COMPONENT
// or TROWEL_ASSET. Safe to call again.
template <class T>
void Register() {
    TypeAccess::Describe<T>();
}

namespace detail {

// The primary template serves an empty pack: void keeps the alias in WiringMismatch well formed
// for an event that passes nothing.
template <class... A>
struct FirstOf {
    using type = void;
};
// Const and references are stripped the same way MakeUnaryMethod strips them, so an Event<const
// int&> matches a method taking int.
template <class A, class... Rest>
struct FirstOf<A, Rest...> {
    using type = std::remove_cvref_t<A>;
};

// Returns the reason a method does not fit the event, or an empty string when it does. A fixed
// argument needs a method with a parameter, a method without one fits any event, and otherwise the
// event must pass exactly one value of the same type. Refill(int) fits Event<int>, while
// Event<float>, Event<> and Event<int, int> each yield a message.
template <class... Args>
std::string WiringMismatch(const MethodInfo& method, bool fixedArgument) {
    if (fixedArgument) return method.argument ? "" : "method \"" + method.name + "\" takes no argument";
    if (!method.argument) return "";
    using A = typename FirstOf<Args...>::type;
    if constexpr (sizeof...(Args) == 1) {
        // The types must be identical, with no conversion from float to int, because invoke casts
        // the untyped pointer to its own parameter type without checking it.
        if (*method.argument == typeid(A)) return "";
        return "method \"" + method.name + "\" takes " + method.argumentName + " but the event passes " +
               TypeName<A>();
    }
    return "method \"" + method.name + "\" takes " + method.argumentName + " but the event passes " +
           (sizeof...(Args) == 0 ? std::string("nothing") : std::string("several values")) +
           "; give it a fixed \"argument\"";
}

// Adds a listener that holds the target through a Ref, so raising the event after the target is
// gone does nothing. The listener shares ownership of the method and the fixed argument, which
// keeps both alive as long as it exists.
template <class... Args>
void Connect(Event<Args...>& event, Ref<Component> target, std::shared_ptr<const MethodInfo> method,
             std::shared_ptr<const void> argument) {
    event.Add([target, method, argument](Args... args) {
        Component* c = target.get();
        if (!c) return;
        // A fixed argument takes precedence over what the event passes. A method without a
        // parameter also goes this way, and its invoke ignores the null pointer.
        if (argument || !method->argument) {
            method->invoke(*c, argument.get());
            return;
        }
        // Compiled only for events with one value, since there is no single address to pass
        // otherwise. WiringMismatch has already refused methods that would need a value from other
        // events.
        if constexpr (sizeof...(Args) == 1) {
            auto call = [&](const auto& value) { method->invoke(*c, &value); };
            call(args...);
        }
    });
}

// Handles the list in order and connects an entry only after its target, method and argument have
// passed their checks; entries before a failing one are connected by then. A fixed argument is
// parsed once here and reused on each raise.
template <class... Args>
void LoadWiring(Event<Args...>& event, const Json& value, LoadContext& context, const std::string& field) {
    if (!value.is_array()) context.FailExpected("a list of wirings", value);
    for (size_t i = 0; i < value.size(); ++i) {
        LoadContext::FieldScope scope(context, i);
        const Json& entry = value[i];
        if (!entry.is_object()) context.FailExpected("a wiring ({\"target\": ..., \"method\": ...})", entry);
        context.CheckKeys(entry, {"target", "method", "argument"});
        if (!entry.contains("target") || !entry.contains("method"))
            context.Fail("a wiring needs a \"target\" and a \"method\"");
        Component* target = nullptr;
        {
            LoadContext::FieldScope s(context, "target");
            ReferenceTarget t = context.Resolve(entry["target"]);
            if (!t.component) context.Fail("a wiring target names a component (\"Path#Type\")");
            target = t.component;
        }
        std::shared_ptr<const MethodInfo> method;
        {
            LoadContext::FieldScope s(context, "method");
            if (!entry["method"].is_string()) context.FailExpected("a method name", entry["method"]);
            const std::string name = entry["method"].get<std::string>();
            // The lookup uses the target's runtime type, so a base's method is found only if the
            // derived type lists that base with TROWEL_BASE.
            const ComponentType* type = ComponentRegistry::Instance().Find(typeid(*target));
            if (type) method = type->FindMethod(name);
            if (!method)
                context.Fail((type ? type->name : TypeName(typeid(*target))) +
                             " has no registered method \"" + name + "\"");
        }
        std::shared_ptr<const void> argument;
        if (entry.contains("argument")) {
            LoadContext::FieldScope s(context, "argument");
            // Only MakeUnaryMethod sets parseArgument, so an empty one means the method has no
            // parameter.
            if (!method->parseArgument) context.Fail("method \"" + method->name + "\" takes no argument");
            argument = method->parseArgument(entry["argument"], context);
        }
        if (std::string why = WiringMismatch<Args...>(*method, entry.contains("argument")); !why.empty())
            context.Fail(why);
        Connect(event, Ref<Component>(target), method, argument);
        // The event holds just callbacks, which cannot be read back, so the table keeps what
        // CopyWiring needs. With no owner or no store the listener is still connected, but nothing
        // is recorded for cloning.
        if (Component* owner = context.owner(); owner && context.store())
            context.store()->wirings().Record(
                {Ref<Component>(owner), field, Ref<Component>(target), method, argument});
    }
}

// Rebuilds the source's listeners on the clone from the wiring table. Targets go through the clone
// map, so a wiring inside the cloned hierarchy can point at the copy instead of the original.
// Method and argument are shared with the source, not duplicated.
template <class... Args>
void CopyWiring(Event<Args...>& event, const Component& source, Component& clone, const std::string& field,
                const CloneMap& map) {
    WiringTable& table = Engine::current().GetSubsystem<ContentStore>().wirings();
    for (Wiring& w : table.Of(source, field)) {
        Ref<Component> target = w.target.Remapped(map);
        Connect(event, target, w.method, w.argument);
        // Recorded under the clone as well, so that a clone made from this clone finds its
        // wirings.
        table.Record({Ref<Component>(clone), field, target, w.method, w.argument});
    }
}

// An empty tag: it carries the two types so that overload resolution picks the Apply overload for
// bases.
template <class Self, class Base>
struct BaseDecl {};

}  // namespace detail

// Self is the type being registered and C the class that declares the member; they differ when the
// member is inherited. The void pointer is cast to Self first, and the member access then finds
// the part that belongs to C.
template <class Self, class C, class F>
FieldInfo MakeField(std::string name, F C::*member) {
    FieldInfo field;
    field.name = name;
    // Events cannot go through CopyValue: copied callbacks would keep calling the source's
    // targets, whereas CopyWiring remaps them.
    if constexpr (detail::IsEventT<F>::value) {
        // Wirings are recorded and looked up by component, so an event in an asset would have no
        // key.
        static_assert(std::is_base_of_v<Component, Self>, "wired events belong to components");
        field.load = [member, name](void* owner, const Json& value, LoadContext& context) {
            detail::LoadWiring(static_cast<Self*>(owner)->*member, value, context, name);
        };
        field.copy = [member, name](void* target, const void* source, const CloneMap& map) {
            Self& to = *static_cast<Self*>(target);
            const Self& from = *static_cast<const Self*>(source);
            detail::CopyWiring(to.*member, from, to, name, map);
        };
    } else {
        field.load = [member](void* owner, const Json& value, LoadContext& context) {
            LoadValue(static_cast<Self*>(owner)->*member, value, context);
        };
        field.copy = [member](void* target, const void* source, const CloneMap& map) {
            CopyValue(static_cast<Self*>(target)->*member, static_cast<const Self*>(source)->*member, map);
        };
    }
    return field;
}

namespace detail {

// Leaves argument and parseArgument empty, which is how the wiring code recognises a method
// without a parameter. A target of another type is skipped by the dynamic_cast.
template <class Self, class Call>
std::shared_ptr<const MethodInfo> MakeNullaryMethod(std::string name, Call call) {
    auto info = std::make_shared<MethodInfo>();
    info->name = std::move(name);
    info->invoke = [call](Component& target, const void*) {
        if (auto* self = dynamic_cast<Self*>(&target)) call(*self);
    };
    return info;
}

// D is the parameter type without const or reference. It is the type compared when wiring, the
// type content is parsed into, and the type invoke expects behind its pointer, so the three have
// to stay the same. D must also be default constructible for parsing.
template <class Self, class A, class Call>
std::shared_ptr<const MethodInfo> MakeUnaryMethod(std::string name, Call call) {
    using D = std::remove_cvref_t<A>;
    auto info = std::make_shared<MethodInfo>();
    info->name = std::move(name);
    info->argument = std::type_index(typeid(D));
    info->argumentName = TypeName<D>();
    info->invoke = [call](Component& target, const void* value) {
        auto* self = dynamic_cast<Self*>(&target);
        // A null value means there is nothing to bind to the parameter, so the method is not
        // called.
        if (!self || !value) return;
        // The const is cast away because the wrapped method may take its parameter by non-const
        // reference.
        call(*self, *const_cast<D*>(static_cast<const D*>(value)));
    };
    info->parseArgument = [](const Json& value, LoadContext& context) -> std::shared_ptr<const void> {
        auto parsed = std::make_shared<D>();
        LoadValue(*parsed, value, context);
        // The conversion to a pointer to const void keeps the deleter for D, so the argument is
        // destroyed properly although its type is erased.
        return parsed;
    };
    return info;
}

}  // namespace detail

// A method content may wire to: no argument, or one (taken by value or reference).
template <class Self, class C, class R>
std::shared_ptr<const MethodInfo> MakeMethod(std::string name, R (C::*method)()) {
    return detail::MakeNullaryMethod<Self>(std::move(name), [method](Self& s) { (s.*method)(); });
}
// A const member function has a different pointer type, so it needs its own overload; the same
// holds for the one-parameter pair below.
template <class Self, class C, class R>
std::shared_ptr<const MethodInfo> MakeMethod(std::string name, R (C::*method)() const) {
    return detail::MakeNullaryMethod<Self>(std::move(name), [method](Self& s) { (s.*method)(); });
}
template <class Self, class C, class R, class A>
std::shared_ptr<const MethodInfo> MakeMethod(std::string name, R (C::*method)(A)) {
    // The lambda passes an lvalue, which a method taking its parameter by value, const reference
    // or plain reference can accept. The return value is dropped.
    return detail::MakeUnaryMethod<Self, A>(std::move(name),
                                            [method](Self& s, std::remove_cvref_t<A>& a) { (s.*method)(a); });
}
template <class Self, class C, class R, class A>
std::shared_ptr<const MethodInfo> MakeMethod(std::string name, R (C::*method)(A) const) {
    return detail::MakeUnaryMethod<Self, A>(std::move(name),
                                            [method](Self& s, std::remove_cvref_t<A>& a) { (s.*method)(a); });
}

namespace detail {

// One Apply overload exists per kind of declaration. The registration functions call them in the
// order the declarations are written, which becomes the order of the table.
template <class Self>
void Apply(std::vector<FieldInfo>& fields, std::vector<std::shared_ptr<const MethodInfo>>&, FieldInfo field) {
    fields.push_back(std::move(field));
}
template <class Self>
void Apply(std::vector<FieldInfo>&, std::vector<std::shared_ptr<const MethodInfo>>& methods,
           std::shared_ptr<const MethodInfo> method) {
    methods.push_back(std::move(method));
}

// Base fields take the base's own pointer; adapt them to the derived one.
template <class Self, class Base>
FieldInfo Rebased(const FieldInfo& f) {
    // The cast goes through Self because static_cast from void to Base would keep the address,
    // which is wrong when Base does not sit at the start of Self. The base's functions are
    // captured by copy, so the new entry does not depend on the base's table.
    FieldInfo field;
    field.name = f.name;
    field.load = [load = f.load](void* owner, const Json& value, LoadContext& context) {
        load(static_cast<void*>(static_cast<Base*>(static_cast<Self*>(owner))), value, context);
    };
    field.copy = [copy = f.copy](void* target, const void* source, const CloneMap& map) {
        copy(static_cast<void*>(static_cast<Base*>(static_cast<Self*>(target))),
             static_cast<const void*>(static_cast<const Base*>(static_cast<const Self*>(source))), map);
    };
    return field;
}

// Copies the base's finished table, which already holds what that base took from its own bases.
// Naming the direct base is therefore enough: with C deriving from B and B from A, B's table
// brings A's fields if B listed A.
template <class Self, class Base>
void Apply(std::vector<FieldInfo>& fields, std::vector<std::shared_ptr<const MethodInfo>>& methods,
           BaseDecl<Self, Base>) {
    static_assert(std::is_base_of_v<Base, Self>);
    if constexpr (std::is_base_of_v<Component, Base>) {
        const ComponentType* base = ComponentRegistry::Instance().Find(typeid(Base));
        if (!base)
            throw std::logic_error("register " + TypeName<Base>() + " before the types deriving from it");
        for (const auto& f : base->fields) fields.push_back(Rebased<Self, Base>(f));
        // Methods need no rebasing, because invoke receives a Component and finds its own class
        // with dynamic_cast.
        for (const auto& m : base->methods) methods.push_back(m);
    } else {
        const AssetType* base = AssetRegistry::Instance().Find(typeid(Base));
        if (!base)
            throw std::logic_error("register " + TypeName<Base>() + " before the types deriving from it");
        for (const auto& f : base->fields) fields.push_back(Rebased<Self, Base>(f));
    }
}

}  // namespace detail

// Registers component type Self under `name` with its fields, methods and bases.
template <class Self, class... Decls>
void RegisterComponent(std::string name, Decls&&... decls) {
    // Fills the table step by step and registers it last, by move. The copy function is made after
    // the declarations are applied, so that it sees the full field list.
    static_assert(std::is_base_of_v<Component, Self>, "TROWEL_COMPONENT is for components; use TROWEL_ASSET");
    ComponentType type;
    type.name = std::move(name);
    type.type = typeid(Self);
    if constexpr (!std::is_abstract_v<Self> && std::is_default_constructible_v<Self>)
        type.add = [](GameObject& go) -> Component& { return go.AddComponent<Self>(); };
    // Gives the exact address of the Self object, which the field functions cast back to, or null
    // when the component is of another type.
    type.self = [](Component& c) -> void* { return static_cast<void*>(dynamic_cast<Self*>(&c)); };
    (detail::Apply<Self>(type.fields, type.methods, std::forward<Decls>(decls)), ...);
    // Injection is set up only if Self::Construct can be named from here. An inherited Construct
    // satisfies this too; an inaccessible one does not, and the type then gets no injector.
    if constexpr (requires { &Self::Construct; }) {
        Injector injector = MakeInjector<Self>(&Self::Construct);
        type.construct = std::move(injector.construct);
        type.dependencies = std::move(injector.dependencies);
    }
    // The function owns a copy of the field list because type is moved away below. Both pointers
    // are converted once and then serve all the fields.
    type.copy = [fields = type.fields](Component& target, const Component& source, const CloneMap& map) {
        void* to = static_cast<void*>(dynamic_cast<Self*>(&target));
        const void* from = static_cast<const void*>(dynamic_cast<const Self*>(&source));
        for (const FieldInfo& f : fields) f.copy(to, from, map);
    };
    ComponentRegistry::Instance().Register(std::move(type));
}

// Registers data asset type Self under `name` with its fields and bases.
template <class Self, class... Decls>
void RegisterAsset(std::string name, Decls&&... decls) {
    static_assert(std::is_base_of_v<Asset, Self>,
                  "TROWEL_ASSET is for data assets derived from engine::Asset");
    AssetType type;
    type.name = std::move(name);
    type.type = typeid(Self);
    // An abstract asset type gets no create function but is still registered, so derived assets
    // can take its fields.
    if constexpr (!std::is_abstract_v<Self>) type.create = [] { return std::unique_ptr<Asset>(new Self()); };
    type.self = [](Asset& a) -> void* { return static_cast<void*>(dynamic_cast<Self*>(&a)); };
    // The Apply overloads expect a method list, but assets are not wiring targets, so whatever
    // lands here is discarded.
    std::vector<std::shared_ptr<const MethodInfo>> methods;
    (detail::Apply<Self>(type.fields, methods, std::forward<Decls>(decls)), ...);
    AssetRegistry::Instance().Register(std::move(type));
}

}  // namespace engine

// In the class body: lets the .cpp's TROWEL_COMPONENT / TROWEL_ASSET see private fields.
#define TROWEL_REFLECTED                \
    friend struct ::engine::TypeAccess; \
    static void TrowelDescribe()

// In the type's .cpp, at namespace scope.
#define TROWEL_COMPONENT(Type, Name, ...)                                   \
    void Type::TrowelDescribe() {                                           \
        using Self = Type;                                                  \
        ::engine::RegisterComponent<Self>(Name __VA_OPT__(, ) __VA_ARGS__); \
    }
// Self is an alias that the TROWEL_FIELD, TROWEL_METHOD and TROWEL_BASE entries rely on.
// __VA_OPT__ drops the comma when no entries follow the name.
#define TROWEL_ASSET(Type, Name, ...)                                   \
    void Type::TrowelDescribe() {                                       \
        using Self = Type;                                              \
        ::engine::RegisterAsset<Self>(Name __VA_OPT__(, ) __VA_ARGS__); \
    }

// For types with public fields and no TROWEL_REFLECTED (inside a registration function).
#define TROWEL_REGISTER_COMPONENT(Type, Name, ...)                          \
    do {                                                                    \
        using Self = Type;                                                  \
        ::engine::RegisterComponent<Self>(Name __VA_OPT__(, ) __VA_ARGS__); \
    } while (false)
// The do/while block makes the macro a single statement and gives Self its own scope, so one
// function can register several types.
#define TROWEL_REGISTER_ASSET(Type, Name, ...)                          \
    do {                                                                \
        using Self = Type;                                              \
        ::engine::RegisterAsset<Self>(Name __VA_OPT__(, ) __VA_ARGS__); \
    } while (false)

// Entries of the lists above.
#define TROWEL_FIELD(member) ::engine::MakeField<Self>(#member, &Self::member)
// The identifier itself becomes the name used in content, as with fields, so renaming the member
// also changes what content has to say.
#define TROWEL_METHOD(method) ::engine::MakeMethod<Self>(#method, &Self::method)
#define TROWEL_BASE(Base) ::engine::detail::BaseDecl<Self, Base>()

// After a plain struct, in its namespace (a header is fine): its fields as a nested record.
#define TROWEL_RECORD(Type, ...)                                                                \
    [[maybe_unused]] inline const std::vector<::engine::FieldInfo>& TrowelRecordFields(Type*) { \
        using Self = Type;                                                                      \
        static const std::vector<::engine::FieldInfo> fields{__VA_ARGS__};                      \
        return fields;                                                                          \
    }

// After an enumeration, in its namespace: the names content may use for its values.
#define TROWEL_ENUM(Type, ...)                                                                    \
    [[maybe_unused]] inline const ::engine::EnumTable& TrowelEnumValues(Type*) {                  \
        using enum Type;                                                                          \
        static const ::engine::EnumTable table =                                                  \
            ::engine::MakeEnumTable(#Type, #__VA_ARGS__, [](std::initializer_list<Type> values) { \
                std::vector<long long> out;                                                       \
                for (Type v : values) out.push_back(static_cast<long long>(v));                   \
                return out;                                                                       \
            }({__VA_ARGS__}));                                                                    \
        return table;                                                                             \
    }
