// Contact bookkeeping: which collider pairs touch after a step, and the enter/exit callbacks
// for the pairs that started or stopped touching.
#include <algorithm>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/world_impl.h"

namespace lc::physics_internal {

namespace {

// Contacts in order of (trigger, a, b).
bool KeyLess(const TrackedContact& x, const TrackedContact& y) {
  if (x.trigger != y.trigger) return !x.trigger;
  if (x.a != y.a) return x.a < y.a;
  return x.b < y.b;
}

bool SameKey(const TrackedContact& x, const TrackedContact& y) {
  return x.trigger == y.trigger && x.a == y.a && x.b == y.b;
}

// A body's velocity at a point as it was before the step, that is at the impact.
btVector3 VelocityAt(const btCollisionObject* o, const btVector3& point) {
  const auto* owner = static_cast<const Owner*>(o->getUserPointer());
  if (!owner->isBody) return {0, 0, 0};
  const auto& b = *static_cast<const BodyState*>(owner);
  return b.velocityBeforeStep + b.spinBeforeStep.cross(point - b.body->getCenterOfMassPosition());
}

template <class Fn>
void DeliverTo(GameObject& go, Fn& fn) {
  if (!go.activeInHierarchy() || go.IsDestroying()) return;
  // By index: a callback may add components.
  for (std::size_t i = 0; i < go.components().size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(go.components()[i].get());
    if (b && !b->IsDestroying()) fn(*b);
  }
}

// The collider's object, then its body's object when that is another one.
template <class Fn>
void DeliverTo(Collider& c, Fn&& fn) {
  GameObject& own = c.gameObject();
  Rigidbody* body = own.GetComponentInParent<Rigidbody>();
  DeliverTo(own, fn);
  if (body && &body->gameObject() != &own) DeliverTo(body->gameObject(), fn);
}

Collision Describe(const TrackedContact& t, Collider& self, Collider& other, bool enter,
                   bool mirrored) {
  Collision c;
  c.collider = &other;
  c.thisCollider = &self;
  c.rigidbody = other.gameObject().GetComponentInParent<Rigidbody>();
  const float sign = mirrored ? -1.0f : 1.0f;
  c.relativeVelocity = t.relativeVelocity * sign;
  c.contactCount = enter ? t.count : 0;
  for (int i = 0; i < c.contactCount; ++i) {
    c.contacts[i] = t.points[i];
    c.contacts[i].normal *= sign;
  }
  return c;
}

}  // namespace

void WorldImpl::AddContact(const btPersistentManifold& m, bool trigger) {
  const btCollisionObject* o0 = m.getBody0();
  const btCollisionObject* o1 = m.getBody1();
  // The points that touch now (a trigger's manifold is fresh, a solid one may keep points of
  // the last few millimetres).
  int touching = 0;
  std::array<const btManifoldPoint*, Collision::kMaxContacts> points{};
  for (int k = 0; k < m.getNumContacts() && touching < Collision::kMaxContacts; ++k)
    if (!trigger || m.getContactPoint(k).getDistance() <= 0)
      points[touching++] = &m.getContactPoint(k);
  if (touching == 0) return;
  Collider* c0 = ColliderOf(o0, points[0]->m_index0);
  Collider* c1 = ColliderOf(o1, points[0]->m_index1);
  if (!c0 || !c1 || c0 == c1) return;
  const bool swapped = c1->serial() < c0->serial();
  TrackedContact t;
  t.a = swapped ? c1->serial() : c0->serial();
  t.b = swapped ? c0->serial() : c1->serial();
  t.trigger = trigger;
  t.ca = swapped ? c1 : c0;
  t.cb = swapped ? c0 : c1;
  if (!trigger) {
    // The manifold's normal points from body 1 towards body 0.
    const float sign = swapped ? -1.0f : 1.0f;
    t.count = touching;
    for (int k = 0; k < touching; ++k) {
      const btManifoldPoint& p = *points[k];
      const btVector3 at = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
      t.points[k] = {ToVec3(at), ToVec3(p.m_normalWorldOnB) * sign, p.getDistance()};
    }
    const btVector3 at = ToBt(t.points[0].point);
    t.relativeVelocity = ToVec3(VelocityAt(o0, at) - VelocityAt(o1, at)) * sign;
  }
  nextContacts_.push_back(t);
}

void WorldImpl::TestTriggerPair(btBroadphasePair& pair) {
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!TriggerPairWanted(o0, o1)) return;
  const btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(),
                                    -1, -1);
  const btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(),
                                    -1, -1);
  // The pair keeps its algorithm (and so allocates once); its remembered points are dropped
  // first, because a point from the entry side would outlive the overlap.
  if (!pair.m_algorithm)
    pair.m_algorithm = dispatcher_->findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
  if (!pair.m_algorithm) return;
  manifolds_.resize(0);
  pair.m_algorithm->getAllContactManifolds(manifolds_);
  for (int i = 0; i < manifolds_.size(); ++i) manifolds_[i]->clearManifold();
  btManifoldResult result(&w0, &w1);
  pair.m_algorithm->processCollision(&w0, &w1, world_->getDispatchInfo(), &result);
  manifolds_.resize(0);
  pair.m_algorithm->getAllContactManifolds(manifolds_);
  for (int i = 0; i < manifolds_.size(); ++i) AddContact(*manifolds_[i], true);
}

void WorldImpl::GatherContacts() {
  nextContacts_.clear();
  // Solid contacts: the step's manifolds.
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0 || IsTriggerObject(m->getBody0()) ||
        IsTriggerObject(m->getBody1()))
      continue;
    AddContact(*m, false);
  }
  // Trigger overlaps: an exact test of each candidate pair of the broadphase, as things stand
  // after the step.
  btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
  btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
  for (int i = 0; i < cache->getNumOverlappingPairs(); ++i) TestTriggerPair(pairs[i]);
  // Sorted through their indices: the sort meets the same comparisons as it would sorting the
  // contacts themselves, so it makes the same order (of contacts sharing a key too), without
  // moving whole contacts about. The first of each key stays, as std::unique keeps it.
  contactOrder_.clear();
  for (std::uint32_t i = 0; i < nextContacts_.size(); ++i) contactOrder_.push_back(i);
  std::sort(contactOrder_.begin(), contactOrder_.end(), [this](std::uint32_t x, std::uint32_t y) {
    return KeyLess(nextContacts_[x], nextContacts_[y]);
  });
  sortedContacts_.clear();
  for (const std::uint32_t i : contactOrder_)
    if (sortedContacts_.empty() || !SameKey(sortedContacts_.back(), nextContacts_[i]))
      sortedContacts_.push_back(nextContacts_[i]);

  // What changed since the last step: exits first, then enters, each in key order.
  events_.clear();
  for (int pass = 0; pass < 2; ++pass) {
    const bool enter = pass == 1;
    const auto& from = enter ? sortedContacts_ : contacts_;
    const auto& against = enter ? contacts_ : sortedContacts_;
    auto j = against.begin();
    for (const TrackedContact& t : from) {
      while (j != against.end() && KeyLess(*j, t)) ++j;
      if (j == against.end() || !SameKey(*j, t)) events_.push_back({enter, t});
    }
  }
  contacts_.swap(sortedContacts_);
}

void WorldImpl::DispatchEvents() {
  // By index and from copies: a callback may enable, disable or move colliders.
  for (std::size_t i = 0; i < events_.size(); ++i) Deliver(events_[i].contact, events_[i].enter);
}

void WorldImpl::Deliver(const TrackedContact& t, bool enter) {
  // A destroyed collider cannot be handed to anyone: its pairs end silently.
  Collider* a = t.ca.Get();
  Collider* b = t.cb.Get();
  if (!a || !b) return;
  if (t.trigger) {
    DeliverTo(*a, [&](Behaviour& r) { enter ? r.OnTriggerEnter(*b) : r.OnTriggerExit(*b); });
    DeliverTo(*b, [&](Behaviour& r) { enter ? r.OnTriggerEnter(*a) : r.OnTriggerExit(*a); });
    return;
  }
  const Collision forA = Describe(t, *a, *b, enter, false);
  const Collision forB = Describe(t, *b, *a, enter, true);
  DeliverTo(*a, [&](Behaviour& r) { enter ? r.OnCollisionEnter(forA) : r.OnCollisionExit(forA); });
  DeliverTo(*b, [&](Behaviour& r) { enter ? r.OnCollisionEnter(forB) : r.OnCollisionExit(forB); });
}

}  // namespace lc::physics_internal
