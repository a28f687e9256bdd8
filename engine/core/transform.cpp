/*
 * Derives world poses lazily from local ones and edits the hierarchy. A local change or a new
 * parent marks the subtree stale through Changed, and the world getters bring the stale part of
 * the parent chain up to date through UpdateWorld. World setters convert to local values and go
 * through the local setters. A transform without a parent is listed by its scene instead, so
 * sibling operations choose between two lists.
 */
#include "engine/core/transform.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.hpp"

namespace engine {

void Transform::Changed() {
    // Changes made before the next world read therefore raise the version only once.
    if (_worldStale) return;
    _worldStale = true;
    ++_version;
    for (Transform* child : _children) child->Changed();
}

void Transform::UpdateWorld() const {
    if (!_worldStale) return;
    if (_parent) {
        // The parent must be fresh first. Clearing this flag below a stale parent would also break
        // the rule that lets Changed stop early, and later changes would not reach this transform.
        _parent->UpdateWorld();
        // The parent's TransformPoint, written out on its cached values.
        _worldPosition = _parent->_worldPosition +
                         _parent->_worldRotation * Vector3::Scale(_parent->_worldScale, _localPosition);
        _worldRotation = _parent->_worldRotation * _localRotation;
        _worldScale = Vector3::Scale(_parent->_worldScale, _localScale);
    } else {
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _worldStale = false;
}

Vector3 Transform::position() const {
    UpdateWorld();
    return _worldPosition;
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return _worldRotation;
}

void Transform::SetRotation(Quaternion world) {
    SetLocalRotation(_parent ? _parent->rotation().Inverse() * world : world);
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return _worldScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 scale = lossyScale();
    // Undoes TransformPoint in reverse order: offset, rotation, scale. Under an unrotated parent
    // at x 10 with scale 2, world x 16 gives (16 - 10) / 2 = 3. An axis scaled to zero gives 0
    // rather than a division by zero.
    const Vector3 unrotated = rotation().Inverse() * (world - position());
    auto divide = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    return {divide(unrotated.x, scale.x), divide(unrotated.y, scale.y), divide(unrotated.z, scale.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // A subtree being destroyed is walked by the engine: nothing joins or leaves it.
    const auto dying = [](const Transform* t) { return t && t->gameObject().isBeingDestroyed(); };
    if (dying(this) || dying(parent) || dying(_parent))
        throw std::logic_error("cannot move " + gameObject().name() +
                               " into or out of an object being destroyed");
    // Refuse cycles: a transform cannot hang below its own subtree.
    for (Transform* p = parent; p; p = p->_parent)
        if (p == this) return;

    // Read before relinking, since afterwards the getters would answer for the new parent. The
    // reads also leave this transform fresh, so the Changed call below is not cut short.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    GameObject& self = gameObject();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        self.scene().RemoveRoot(*this);
    }
    _parent = parent;
    Changed();
    if (parent) {
        parent->_children.push_back(this);
        // An object belongs to the same scene as its parent, so joining a parent elsewhere takes
        // it along.
        Scene& target = parent->gameObject().scene();
        if (&target != &self.scene()) self.engine().MoveToScene(self, target);
    } else {
        self.scene().AddRoot(*this);
    }

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // World scale 6 under a parent scale of 2 becomes local scale 3; under a zero parent scale
        // the axis becomes 0 and its world scale is lost.
        const Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
        auto divide = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
        SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)});
    }
    self.RefreshActiveInHierarchy();
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : _children)
        if (child->gameObject().name() == name) return child;
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    const auto& list = _parent ? _parent->_children : gameObject().scene()._roots;
    auto it = std::find(list.begin(), list.end(), this);
    // -1 means the transform is in neither its parent's list nor its scene's roots.
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : gameObject().scene()._roots;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Clamped after the removal, so the index counts places among the other siblings: moving A to
    // 2 in A, B, C gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

}  // namespace engine
