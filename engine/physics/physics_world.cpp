/*
 * Tracks registered colliders in reusable slots, answers area and shape queries, and reports
 * trigger contacts. A refresh copies each changed collider's shape and trigger flag into per-slot
 * arrays and the grid and marks the slot; queries and detection both rely on it. Detection then
 * updates the overlap list around the marked slots, filters it by object and body, and merges it
 * with the previous contacts to find exits and enters. The contact list is brought up to date
 * before the first callback runs, because callbacks may destroy or unregister colliders while
 * messages are still being sent.
 */
#include "engine/physics/physics_world.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/hook_guard.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {
namespace {

// Overlaps and contacts must be sorted by this same order: the merge in DetectTriggers and the
// binary search in FindContact depend on it.
constexpr auto PairLess = [](const auto& x, const auto& y) {
    return x.first != y.first ? x.first < y.first : x.second < y.second;
};

}  // namespace

PhysicsWorld::PhysicsWorld() {
    RegisterPhysicsComponents();
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Register(Collider& collider) {
    if (collider._slot >= 0 || collider.gameObject().scene().isInert()) return;
    int slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<int>(_slots.size());
        _slots.emplace_back();
    }
    // Slots are reused but sequences are not. If the collider with sequence 7 leaves slot 3 and
    // another arrives there with 12, Refresh sees the difference and the old contacts cannot be
    // taken for the newcomer's. Counting starts at 1, which leaves 0 to mean an empty slot.
    _slots[static_cast<size_t>(slot)] = {&collider, _nextSequence++};
    collider._slot = slot;
    collider._sequence = _slots[static_cast<size_t>(slot)].sequence;
    ++_liveCount;
    _stale = true;
}

// Touches neither the grid nor the contacts: the next refresh clears the grid entry, and the next
// detection turns the lost pairs into exits.
void PhysicsWorld::Unregister(Collider& collider) {
    if (collider._slot < 0) return;
    _slots[static_cast<size_t>(collider._slot)] = {};
    _freeSlots.push_back(collider._slot);
    collider._slot = -1;
    --_liveCount;
    _stale = true;
}

void PhysicsWorld::ColliderDestroyed(Collider& collider) {
    Unregister(collider);
    // At shutdown nobody is told, and the leftover contacts die with the world.
    if (collider._contacts == 0 || collider.gameObject().engine().isQuitting()) return;
    // Pull this collider's contacts out first, so that nothing below can report them twice.
    std::vector<Contact> gone;
    auto isMine = [&](const Contact& c) {
        // Matching by lifeline rather than by sequence also finds contacts made before the
        // collider was unregistered and registered again under a new sequence.
        return c.a.lifeline() == collider.lifeline() || c.b.lifeline() == collider.lifeline();
    };
    for (const Contact& c : _pairs)
        if (isMine(c)) gone.push_back(c);
    if (gone.empty()) return;
    // remove_if keeps the order of what stays, so _pairs remains sorted.
    _pairs.erase(std::remove_if(_pairs.begin(), _pairs.end(), isMine), _pairs.end());
    collider._contacts = 0;
    for (const Contact& c : gone)
        if (Collider* partner = (c.a.lifeline() == collider.lifeline() ? c.b : c.a).get())
            --partner->_contacts;
    Ref<Collider> self(collider);
    for (const Contact& c : gone) {
        const bool selfIsA = c.a.lifeline() == collider.lifeline();
        const Ref<Collider>& partner = selfIsA ? c.b : c.a;
        const bool partnerEntered = selfIsA ? c.bEntered : c.aEntered;
        // A callback may destroy either side, so both handles are tested for each contact. A
        // partner whose enter was not yet sent hears nothing.
        if (partnerEntered && partner && self) Deliver(*partner, *self, Message::Exit);
    }
}

void PhysicsWorld::Refresh() {
    const size_t n = _slots.size();
    if (_shapes.size() < n) {
        _shapes.resize(n);
        _seenSequence.resize(n, 0);
        _seenStamp.resize(n, 0);
        _trigger.resize(n, 0);
        _changed.resize(n, 0);
    }
    for (size_t i = 0; i < n; ++i) {
        const auto slot = static_cast<std::uint32_t>(i);
        const Slot& s = _slots[i];
        if (!s.collider) {
            // A sequence of 0 means the slot was already cleared, so it is removed from the grid
            // and marked just once.
            if (_seenSequence[i] == 0) continue;
            _seenSequence[i] = 0;
            _grid.Remove(slot);
            MarkChanged(slot);
            continue;
        }
        const CollisionShape& shape = s.collider->worldShape();
        const std::uint8_t trigger = s.collider->isTrigger ? 1 : 0;
        // The sequence catches a slot that changed hands, the stamp a shape derived anew, and the
        // flag a switch between trigger and solid. If all three match, the grid entry and the
        // known overlaps still hold.
        if (_seenSequence[i] == s.sequence && _seenStamp[i] == s.collider->_shapeStamp &&
            _trigger[i] == trigger)
            continue;
        _seenSequence[i] = s.sequence;
        _seenStamp[i] = s.collider->_shapeStamp;
        _trigger[i] = trigger;
        _shapes[i] = shape;
        _grid.Place(slot, shape.bounds);
        MarkChanged(slot);
    }
    _stale = false;
    _refreshFrame = Time::frameCount();
}

// Marks pile up over several refreshes, such as one for a query and one for detection, until
// FindOverlaps clears them. The flag keeps a slot from being listed twice.
void PhysicsWorld::MarkChanged(std::uint32_t slot) {
    if (_changed[slot]) return;
    _changed[slot] = 1;
    _changedSlots.push_back(slot);
}

void PhysicsWorld::RefreshIfStale() {
    // Registering or unregistering forces a refresh; movement alone does not, so a later query in
    // the same frame still searches the grid as it was last refreshed.
    if (_stale || _refreshFrame != Time::frameCount()) Refresh();
}

void PhysicsWorld::FindOverlaps() {
    _nextOverlaps.clear();
    // Carried pairs keep their bodyEpoch and paired values, so the body check is not repeated for
    // them while no body changes.
    for (const OverlapPair& o : _overlaps)
        if (!_changed[o.firstSlot] && !_changed[o.secondSlot]) _nextOverlaps.push_back(o);
    const size_t carried = _nextOverlaps.size();
    for (std::uint32_t i : _changedSlots) {
        if (_seenSequence[i] == 0) continue;
        _grid.ForEachNear(i, [&](std::uint32_t j) {
            // Two changed colliders meet once, from the lower slot.
            if (_changed[j] && j < i) return;
            if (!_trigger[i] && !_trigger[j]) return;
            if (!Overlaps(_shapes[i], _shapes[j])) return;
            // Pairs are ordered by registration, not by slot, because a reused low slot may hold a
            // late collider.
            if (_seenSequence[i] < _seenSequence[j])
                _nextOverlaps.push_back({_seenSequence[i], _seenSequence[j], i, j});
            else
                _nextOverlaps.push_back({_seenSequence[j], _seenSequence[i], j, i});
        });
    }
    // The flags can be cleared only now, as the loop above reads them for neighbours too.
    for (std::uint32_t i : _changedSlots) _changed[i] = 0;
    _changedSlots.clear();
    // The carried pairs keep their order; only the new ones need sorting in.
    const auto middle = _nextOverlaps.begin() + static_cast<std::ptrdiff_t>(carried);
    std::sort(middle, _nextOverlaps.end(), PairLess);
    std::inplace_merge(_nextOverlaps.begin(), middle, _nextOverlaps.end(), PairLess);
    _overlaps.swap(_nextOverlaps);
}

Rigidbody* PhysicsWorld::BodyOf(std::uint32_t slot) {
    // The separate flag lets a null result be remembered as well. Entries last for one detection:
    // DetectTriggers resets both arrays before the first lookup.
    if (!_bodyKnown[slot]) {
        _bodyKnown[slot] = 1;
        _body[slot] = _slots[slot].collider->attachedRigidbody();
    }
    return _body[slot];
}

bool PhysicsWorld::ShouldPair(std::uint32_t i, std::uint32_t j) {
    if (&_slots[i].collider->gameObject() == &_slots[j].collider->gameObject()) return false;
    Rigidbody* body = BodyOf(i);
    // Two colliders without a body do pair, so null must not be compared with null.
    return !body || body != BodyOf(j);
}

// The pointer holds only until _pairs changes, so look the contact up again after any callback.
PhysicsWorld::Contact* PhysicsWorld::FindContact(Sequence first, Sequence second) {
    Contact key{first, second, {}, {}};
    auto it = std::lower_bound(_pairs.begin(), _pairs.end(), key, PairLess);
    if (it == _pairs.end() || it->first != first || it->second != second) return nullptr;
    return &*it;
}

void PhysicsWorld::DetectTriggers() {
    // A callback that asks for detection again returns here, leaving the running merge buffers
    // alone. The guard lowers the flag even when an exception leaves the function.
    if (_detecting) return;
    _detecting = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{_detecting};

    Refresh();
    FindOverlaps();
    bool bodiesForgotten = false;
    _candidates.clear();
    for (OverlapPair& o : _overlaps) {
        // New pairs carry epoch 0 while _bodyEpoch starts at 1, so they are always decided here.
        // Pairs that are refused stay in _overlaps and are judged again once a body changes.
        if (o.bodyEpoch != _bodyEpoch) {
            if (!bodiesForgotten) {
                _body.assign(_slots.size(), nullptr);
                _bodyKnown.assign(_slots.size(), 0);
                bodiesForgotten = true;
            }
            o.paired = ShouldPair(o.firstSlot, o.secondSlot);
            o.bodyEpoch = _bodyEpoch;
        }
        if (o.paired)
            _candidates.push_back(
                {o.first, o.second, _slots[o.firstSlot].collider, _slots[o.secondSlot].collider});
    }

    // Merge with last frame's contacts: both sorted by the same key.
    _nextPairs.clear();
    _exits.clear();
    _enters.clear();
    size_t p = 0, c = 0;
    // With old contacts (1,4), (2,3) and candidates (2,3), (2,5), the walk yields an exit for
    // (1,4), keeps (2,3) and yields an enter for (2,5). The _contacts counts change along with it,
    // since ColliderDestroyed skips its scan when the count is zero.
    while (p < _pairs.size() || c < _candidates.size()) {
        int order;  // < 0: only last frame, > 0: only this frame, 0: both
        if (p == _pairs.size()) {
            order = 1;
        } else if (c == _candidates.size()) {
            order = -1;
        } else {
            const Contact& old = _pairs[p];
            const Candidate& now = _candidates[c];
            order = old.first != now.first
                        ? (old.first < now.first ? -1 : 1)
                        : (old.second == now.second ? 0 : (old.second < now.second ? -1 : 1));
        }
        if (order < 0) {
            Contact& old = _pairs[p++];
            if (Collider* a = old.a.get()) --a->_contacts;
            if (Collider* b = old.b.get()) --b->_contacts;
            _exits.push_back(std::move(old));
        } else if (order > 0) {
            const Candidate& now = _candidates[c++];
            ++now.a->_contacts;
            ++now.b->_contacts;
            _nextPairs.push_back({now.first, now.second, Ref<Collider>(now.a), Ref<Collider>(now.b)});
            _enters.push_back(now);
        } else {
            // Moving the old contact over keeps its entered flags, which decide who gets the exit
            // later.
            _nextPairs.push_back(std::move(_pairs[p++]));
            ++c;
        }
    }
    _pairs.swap(_nextPairs);

    // Callbacks may destroy, deactivate or add anything, so each step re-checks its handles
    // and re-finds its contact.
    std::vector<Contact> exits;
    exits.swap(_exits);
    for (const Contact& e : exits) {
        if (e.aEntered && e.a && e.b) Deliver(*e.a, *e.b, Message::Exit);
        if (e.bEntered && e.a && e.b) Deliver(*e.b, *e.a, Message::Exit);
    }
    std::vector<Candidate> enters;
    enters.swap(_enters);
    for (const Candidate& e : enters) {
        for (int side = 0; side < 2; ++side) {
            Contact* contact = FindContact(e.first, e.second);
            // A lost contact ends both sides, whereas an inactive object below skips only its own.
            // The entered flag is set before the call, so that a partner destroyed inside the
            // callback still sends its exit.
            if (!contact || !contact->a || !contact->b) break;
            Collider& self = side == 0 ? *contact->a : *contact->b;
            Collider& other = side == 0 ? *contact->b : *contact->a;
            if (!self.gameObject().activeInHierarchy()) continue;
            (side == 0 ? contact->aEntered : contact->bEntered) = true;
            Deliver(self, other, Message::Enter);
        }
    }
    // Hand the buffers back so that steady frames do not allocate.
    exits.clear();
    enters.clear();
    if (_exits.capacity() < exits.capacity()) _exits.swap(exits);
    if (_enters.capacity() < enters.capacity()) _enters.swap(enters);
}

void PhysicsWorld::Deliver(Collider& self, Collider& other, Message message) {
    const Ref<Collider> selfRef(self), otherRef(other);
    GameObject* receivers[2] = {&self.gameObject(), nullptr};
    if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != receivers[0])
        receivers[1] = &body->gameObject();
    const Ref<GameObject> second(receivers[1]);
    for (int r = 0; r < 2; ++r) {
        if (r == 1 && !second) break;
        const Ref<GameObject> target(r == 0 ? &self.gameObject() : second.get());
        // Hooks may add or remove components, so the loop runs over a snapshot of handles;
        // components added meanwhile do not get this message.
        std::vector<Ref<Component>> components;
        components.reserve(target->components().size());
        for (const auto& component : target->components()) components.emplace_back(component.get());
        for (const Ref<Component>& ref : components) {
            if (!selfRef || !otherRef) return;
            // An inactive object ends only its own round; the body's object may still be told. A
            // lost collider ends the whole delivery.
            if (!target || !target->activeInHierarchy()) break;
            Component* receiver = ref.get();
            if (!receiver) continue;
            Collider& with = *otherRef;
            if (message == Message::Enter)
                CallHook("OnTriggerEnter", *receiver, [&] { receiver->OnTriggerEnter(with); });
            else
                CallHook("OnTriggerExit", *receiver, [&] { receiver->OnTriggerExit(with); });
        }
        if (!selfRef) return;
    }
}

void PhysicsWorld::Query(const Bounds& area, std::vector<Collider*>& out) {
    RefreshIfStale();
    out.clear();
    std::vector<std::pair<Sequence, Collider*>> found;
    _grid.ForEachIn(area, [&](std::uint32_t i) {
        if (Collider* c = _slots[i].collider) found.emplace_back(_slots[i].sequence, c);
    });
    // The grid hands slots over in its own order, so sorting by sequence restores registration
    // order.
    std::sort(found.begin(), found.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& [sequence, collider] : found) out.push_back(collider);
}

std::vector<Collider*> PhysicsWorld::Overlap(const CollisionShape& shape, bool includeTriggers) {
    std::vector<Collider*> candidates;
    Query(shape.bounds, candidates);
    std::vector<Collider*> hits;
    for (Collider* c : candidates) {
        if (!includeTriggers && c->isTrigger) continue;
        // The bounds search may let through shapes that do not touch, so each candidate gets the
        // exact test; filtering in sequence keeps the order from Query.
        if (Overlaps(shape, c->worldShape())) hits.push_back(c);
    }
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, bool includeTriggers) {
    return Overlap(CollisionShape::Sphere(center, radius), includeTriggers);
}

}  // namespace engine
