#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/math/bounds.hpp"
#include "engine/physics/collision_shape.hpp"
#include "engine/physics/spatial_grid.hpp"

namespace engine {

class Collider;
class Component;
class Rigidbody;

// Every live collider of the engine, and the trigger contacts between them.
//
// Once per frame DetectTriggers finds the overlapping pairs in which at least one collider is
// a trigger (no body is needed on either side), compares them with the previous frame's and
// sends OnTriggerEnter / OnTriggerExit(other) to every component of each side's object,
// disabled ones included, and to the object of its attached Rigidbody when that is another
// one. Objects inactive in the hierarchy receive nothing. Colliders on the same object, or
// sharing a Rigidbody, never report each other.
//
// Order: exits before enters; within each, pairs by the registration order of their colliders
// (lower first), and within a pair the earlier-registered side first.
//
// A collider that is disabled or deactivated leaves its pairs: its partners get the exit at
// the next detection. A destroyed collider sends its partners the exit while it is being
// destroyed, the last moment it can still be handed to them as `other`; it gets nothing
// itself. Each side gets an exit only for a pair it got the enter for.
//
// The world keeps what it learnt from one refresh to the next: a collider whose shape, trigger
// flag and registration did not change keeps its place in the grid and its overlaps, so only
// the moved ones are tested again. One refresh serves the frame's first query and another
// brings the trigger detection up to date; each costs in proportion to what moved.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void DetectTriggers();

    // Colliders whose world bounds intersect `area` (a broad test), in registration order.
    void Query(const Bounds& area, std::vector<Collider*>& out);
    // Colliders whose shape overlaps `shape`, in registration order.
    std::vector<Collider*> Overlap(const CollisionShape& shape, bool includeTriggers = true);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, bool includeTriggers = true);

    // Broad-phase cell edge in metres; about the size of a typical collider works best.
    void SetCellSize(float metres) { _grid.SetCellSize(metres); }
    float cellSize() const { return _grid.cellSize(); }

    int colliderCount() const { return _liveCount; }
    // Trigger contacts as of the last detection.
    int contactCount() const { return static_cast<int>(_pairs.size()); }

private:
    friend class Collider;
    friend class Rigidbody;

    using Sequence = std::uint64_t;

    struct Slot {
        Collider* collider = nullptr;
        Sequence sequence = 0;
    };
    // Two colliders whose shapes overlapped, at least one a trigger, as of the last detection:
    // by registration (first < second) and by slot.
    struct OverlapPair {
        Sequence first, second;
        std::uint32_t firstSlot, secondSlot;
        std::uint64_t bodyEpoch = 0;  // when `paired` was decided
        bool paired = false;          // ShouldPair's answer then
    };
    struct Candidate {
        Sequence first, second;
        Collider* a;
        Collider* b;
    };
    // A contact reported last frame, by the registrations of its two colliders.
    struct Contact {
        Sequence first, second;
        Ref<Collider> a, b;
        bool aEntered = false, bEntered = false;
    };
    enum class Message { Enter, Exit };

    // A body was added, woken, enabled, disabled or destroyed: which colliders share one may
    // have changed.
    void BodiesChanged() { ++_bodyEpoch; }
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void ColliderDestroyed(Collider& collider);

    // Brings the grid and the shapes up to date with the colliders, noting which changed.
    void Refresh();
    void RefreshIfStale();
    void MarkChanged(std::uint32_t slot);
    // This detection's overlapping pairs: last detection's between unchanged colliders, and
    // those found around each changed one.
    void FindOverlaps();
    Rigidbody* BodyOf(std::uint32_t slot);
    bool ShouldPair(std::uint32_t i, std::uint32_t j);
    Contact* FindContact(Sequence first, Sequence second);
    // Sends the message to `self`'s receivers, re-checking every handle before each call.
    void Deliver(Collider& self, Collider& other, Message message);

    std::vector<Slot> _slots;
    std::vector<int> _freeSlots;
    Sequence _nextSequence = 1;
    int _liveCount = 0;

    // Per slot, as of the last refresh.
    std::vector<CollisionShape> _shapes;
    std::vector<Sequence> _seenSequence;    // the collider these describe, 0 for none
    std::vector<std::uint64_t> _seenStamp;  // its shape derivation they were taken from
    std::vector<std::uint8_t> _trigger;
    std::vector<std::uint8_t> _changed;        // since the last detection
    std::vector<std::uint32_t> _changedSlots;  // the slots with _changed set
    std::vector<Rigidbody*> _body;             // looked up on first need in each detection
    std::vector<std::uint8_t> _bodyKnown;
    SpatialGrid _grid;
    std::vector<OverlapPair> _overlaps;  // sorted by (first, second)
    std::vector<OverlapPair> _nextOverlaps;
    std::uint64_t _bodyEpoch = 1;
    bool _stale = true;
    int _refreshFrame = -1;

    std::vector<Contact> _pairs;  // sorted by (first, second)
    std::vector<Contact> _nextPairs;
    std::vector<Candidate> _candidates;
    std::vector<Contact> _exits;
    std::vector<Candidate> _enters;
    bool _detecting = false;
};

}  // namespace engine
