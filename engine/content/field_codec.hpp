/*
 * Turns JSON into typed fields and copies fields between clones, choosing the method at compile
 * time from the field's type. LoadValue and CopyValue are the entry points and call themselves for
 * list and array elements, while records go through the FieldInfo entries of their type.
 * References go to LoadReference, which lets LoadContext find the target and then checks that it
 * fits the wanted type. A type that no branch of LoadValue handles stops the build instead of
 * failing at run time.
 */
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/content/load_context.hpp"
#include "engine/content/type_name.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/flow/event.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/math/vector_int.hpp"

namespace engine {

// Specialise with static Load(T&, const Json&, LoadContext&) and Copy(T&, const T&,
// const CloneMap&) to teach content a field type of your own.
template <class T>
struct FieldCodec;

// The names and values of an enumeration (declared with TROWEL_ENUM).
struct EnumTable {
    // Used only in fault messages, as in "is not a <typeName>".
    std::string typeName;
    // Kept in declaration order; lookups scan from the front, and the list of accepted names in a
    // fault message follows the same order.
    std::vector<std::pair<std::string, long long>> values;
};

// Expects names as one comma-separated text, with values in the same order.
EnumTable MakeEnumTable(std::string typeName, std::string_view names, std::vector<long long> values);

namespace detail {

// These traits recognise a template whatever its arguments, which std::is_same_v cannot do. IsRefT
// also exposes the referenced type as Target, which LoadValue passes on to LoadReference.
template <class T>
struct IsRefT : std::false_type {};
template <class T>
struct IsRefT<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVectorT : std::false_type {};
template <class T, class A>
struct IsVectorT<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsArrayT : std::false_type {};
template <class T, size_t N>
struct IsArrayT<std::array<T, N>> : std::true_type {};
template <class T>
struct IsEventT : std::false_type {};
template <class... A>
struct IsEventT<Event<A...>> : std::true_type {};

// FieldCodec is only declared in its general form, so the calls below are invalid and the concept
// is false for a type without a specialisation. Both functions are required: a specialisation that
// lacks Copy does not count as a codec even for loading, and the type falls through to the later
// branches.
template <class T>
concept HasCodec = requires(T& t, const T& c, const Json& j, LoadContext& ctx, const CloneMap& m) {
    FieldCodec<T>::Load(t, j, ctx);
    FieldCodec<T>::Copy(t, c, m);
};
// The null pointer is never dereferenced. It only carries the type, so that argument-dependent
// lookup finds the function declared in the type's own namespace.
template <class T>
concept IsRecord = requires {
    TrowelRecordFields(static_cast<T*>(nullptr));
};
template <class T>
concept IsDeclaredEnum = std::is_enum_v<T> && requires {
    TrowelEnumValues(static_cast<T*>(nullptr));
};

// Always false, but dependent on a template argument, so a static_assert on it fires only when its
// branch is instantiated for a real type.
template <class>
inline constexpr bool kUnsupported = false;

// Returns the number behind the enumerator, for the caller to cast back to the enumeration.
long long LoadEnumValue(const EnumTable& table, const Json& value, LoadContext& context);
// A number within +-`max` (a float field takes no value beyond the float range).
double LoadNumber(const Json& value, LoadContext& context, double max = std::numeric_limits<double>::max());
// Both bounds are inclusive.
long long LoadInteger(const Json& value, LoadContext& context, long long min, long long max);
// Reads 2 or 3 components from [x, y(, z)] or {"x":.., "y":..(, "z":..)}.
std::array<double, 3> LoadComponents(const Json& value, LoadContext& context, int count, bool integers);
// The record arrives as an untyped pointer, so fields has to be the list declared for that
// record's type; nothing here can check it.
void LoadRecordFields(const std::vector<FieldInfo>& fields, void* record, const Json& value,
                      LoadContext& context);

}  // namespace detail

template <class T>
void LoadValue(T& out, const Json& value, LoadContext& context);
template <class T>
void CopyValue(T& out, const T& in, const CloneMap& map);

// Null gives an empty Ref; anything else has to match T or the load fails. For a Ref<Rigidbody>,
// "Player" picks the first live component on that object that is a Rigidbody, whereas
// "Player#Animator" looks at the Animator alone and fails if it is not one.
template <class T>
Ref<T> LoadReference(const Json& value, LoadContext& context) {
    ReferenceTarget target = context.Resolve(value);
    if (value.is_null()) return {};
    const std::string wanted = TypeName<T>();
    if constexpr (std::is_same_v<T, GameObject>) {
        // A GameObject reference takes a plain object or template path. "Path#Type" sets component
        // and an asset leaves object null, so both are refused.
        if (target.component || !target.object) context.Fail("expected an object reference for " + wanted);
        return Ref<T>(target.object);
    } else {
        // An asset target carries no object, so this has to be settled before the code below
        // dereferences target.object.
        if (target.asset) {
            if constexpr (std::is_polymorphic_v<T> || std::is_base_of_v<Asset, T>) {
                if (T* asset = dynamic_cast<T*>(target.asset)) return Ref<T>(asset);
            }
            context.Fail("asset \"" + target.asset->path() + "\" is not a " + wanted);
        }
        if constexpr (std::is_base_of_v<Asset, T>) {
            context.Fail("expected an asset reference ({\"asset\": ...}) for " + wanted);
        } else if constexpr (std::is_polymorphic_v<T>) {
            if (target.component) {
                // The cast also works when T is an interface the component implements, not just
                // its own class or a base.
                if (T* found = dynamic_cast<T*>(target.component)) return Ref<T>(found);
                context.Fail("component " + TypeName(typeid(*target.component)) + " is not a " + wanted);
            }
            for (const auto& c : target.object->components())
                if (T* found = dynamic_cast<T*>(c.get()); found && c->IsAlive()) return Ref<T>(found);
            context.Fail("object \"" + target.object->name() + "\" has no component that is a " + wanted);
        } else {
            static_assert(detail::kUnsupported<T>,
                          "references need an object, component, asset or interface type");
        }
    }
}

// Loads one value, or throws through the context. Scalars and lists are assigned only once they
// have been read in full, but fixed arrays and records are filled in place, so a fault part way
// leaves their earlier elements changed. The order of the branches matters: a FieldCodec comes
// first and so overrides the built-in handling of its type.
template <class T>
void LoadValue(T& out, const Json& value, LoadContext& context) {
    if constexpr (detail::HasCodec<T>) {
        FieldCodec<T>::Load(out, value, context);
    } else if constexpr (std::is_same_v<T, bool>) {
        // Tested ahead of the integral branch, because bool is an integral type too and would
        // otherwise accept 0 and 1.
        if (!value.is_boolean()) context.FailExpected("a bool", value);
        out = value.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(detail::IsDeclaredEnum<T>, "declare the enumeration's names with TROWEL_ENUM");
        out =
            static_cast<T>(detail::LoadEnumValue(TrowelEnumValues(static_cast<T*>(nullptr)), value, context));
    } else if constexpr (std::is_integral_v<T>) {
        // The limits come from the field's own type, so the cast cannot change the value: an 8-bit
        // unsigned field takes 255 and refuses 256.
        out = static_cast<T>(detail::LoadInteger(value, context,
                                                 static_cast<long long>(std::numeric_limits<T>::min()),
                                                 static_cast<long long>(std::numeric_limits<T>::max())));
    } else if constexpr (std::is_floating_point_v<T>) {
        // The limit is that of the field's type, so 1e39 fails for a float but loads into a
        // double.
        out = static_cast<T>(
            detail::LoadNumber(value, context, static_cast<double>(std::numeric_limits<T>::max())));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) context.FailExpected("a text", value);
        out = value.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vector2>) {
        auto c = detail::LoadComponents(value, context, 2, false);
        out = Vector2(static_cast<float>(c[0]), static_cast<float>(c[1]));
    } else if constexpr (std::is_same_v<T, Vector3>) {
        auto c = detail::LoadComponents(value, context, 3, false);
        out = Vector3(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]));
    } else if constexpr (std::is_same_v<T, Vector2Int>) {
        auto c = detail::LoadComponents(value, context, 2, true);
        out = Vector2Int(static_cast<int>(c[0]), static_cast<int>(c[1]));
    } else if constexpr (std::is_same_v<T, Vector3Int>) {
        auto c = detail::LoadComponents(value, context, 3, true);
        out = Vector3Int(static_cast<int>(c[0]), static_cast<int>(c[1]), static_cast<int>(c[2]));
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        // Written as Euler degrees, like transform rotations.
        auto c = detail::LoadComponents(value, context, 3, false);
        out = Quaternion::Euler(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]));
    } else if constexpr (detail::IsRefT<T>::value) {
        out = LoadReference<typename detail::IsRefT<T>::Target>(value, context);
    } else if constexpr (detail::IsVectorT<T>::value) {
        if (!value.is_array()) context.FailExpected("a list", value);
        // Filled apart from out, so a bad element leaves the old list untouched. The new list
        // replaces the old one and does not append to it.
        T list(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            LoadContext::FieldScope scope(context, i);
            LoadValue(list[i], value[i], context);
        }
        out = std::move(list);
    } else if constexpr (detail::IsArrayT<T>::value) {
        // A fixed array has no notion of missing elements, so a shorter list is refused just like
        // a longer one.
        if (!value.is_array() || value.size() != out.size())
            context.FailExpected("a list of " + std::to_string(out.size()), value);
        for (size_t i = 0; i < out.size(); ++i) {
            LoadContext::FieldScope scope(context, i);
            LoadValue(out[i], value[i], context);
        }
    } else if constexpr (detail::IsRecord<T>) {
        detail::LoadRecordFields(TrowelRecordFields(static_cast<T*>(nullptr)), &out, value, context);
    } else if constexpr (detail::IsEventT<T>::value) {
        static_assert(detail::kUnsupported<T>, "wired events must be top-level fields of a component");
    } else {
        static_assert(detail::kUnsupported<T>,
                      "no content codec for this field type: specialise FieldCodec<T>");
    }
}

// Copies a field from an original to its clone. Containers and records are walked element by
// element instead of being assigned whole, so that a Ref at any depth goes through Remapped with
// the clone map.
template <class T>
void CopyValue(T& out, const T& in, const CloneMap& map) {
    if constexpr (detail::HasCodec<T>) {
        FieldCodec<T>::Copy(out, in, map);
    } else if constexpr (detail::IsRefT<T>::value) {
        out = in.Remapped(map);
    } else if constexpr (detail::IsVectorT<T>::value) {
        out.resize(in.size());
        for (size_t i = 0; i < in.size(); ++i) CopyValue(out[i], in[i], map);
    } else if constexpr (detail::IsArrayT<T>::value) {
        for (size_t i = 0; i < in.size(); ++i) CopyValue(out[i], in[i], map);
    } else if constexpr (detail::IsRecord<T>) {
        // Goes by the declared fields, so members of the record that are not declared keep what
        // out already held.
        for (const FieldInfo& f : TrowelRecordFields(static_cast<T*>(nullptr))) f.copy(&out, &in, map);
    } else {
        // Types with no Ref that this function can reach need no remapping, so plain assignment
        // will do.
        out = in;
    }
}

}  // namespace engine
