/*
 * Simulates an emitter's particles: each update moves and ages the live ones, removes the expired
 * ones, then spawns what the emission rate owes. Playing governs the rate alone, so after Stop
 * existing particles live on, and Emit works either way. Directions come from a private random
 * stream, and the emitter lists itself in Drawables while enabled.
 */
#include "engine/media/particle_emitter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/media/drawables.hpp"

namespace engine {

void ParticleEmitter::Play() {
    _playing = true;
}

void ParticleEmitter::Stop() {
    _playing = false;
    // Drops the fraction of a particle still owed, so the next Play starts its count afresh.
    _rateCarry = 0.0f;
}

void ParticleEmitter::Clear() {
    Stop();
    _particles.clear();
}

void ParticleEmitter::Emit(int n) {
    if (n <= 0) return;
    // Counts particles asked for, even those Spawn then has no room for.
    _emitted += n;
    Spawn(n);
}

void ParticleEmitter::Start() {
    if (playOnAwake) Play();
}

void ParticleEmitter::Update() {
    Simulate(Time::deltaTime());
}

void ParticleEmitter::Simulate(float dt) {
    // Written as a negation so that NaN is turned away too.
    if (!(dt > 0.0f)) return;
    for (Particle& p : _particles) {
        // Velocity is updated before position, so the move already includes this step's gravity.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.remainingLifetime -= dt;
    }
    // Runs before emission so that expired particles free their room for new ones.
    std::erase_if(_particles, [](const Particle& p) { return !(p.remainingLifetime > 0.0f); });

    if (!_playing || !(rateOverTime > 0.0f)) return;
    // The carry keeps fractions between frames: at rate 10 and dt 0.25 it reaches 2.5, emits 2 and
    // keeps 0.5, then reaches 3 and emits 3.
    _rateCarry += rateOverTime * dt;
    // Bounded so one long frame cannot ask for billions of particles.
    const float due = std::min(std::floor(_rateCarry), static_cast<float>(std::max(maxParticles, 0)));
    // Removes the whole part even where the cap cut it, so a long frame leaves no backlog.
    _rateCarry -= std::floor(_rateCarry);
    if (due >= 1.0f) Emit(static_cast<int>(due));
}

void ParticleEmitter::Spawn(int n) {
    // Goes negative if maxParticles is lowered below the live count; nothing spawns until enough
    // expire.
    const int room = std::max(maxParticles, 0) - static_cast<int>(_particles.size());
    const int count = std::min(n, room);
    if (count <= 0 || !(startLifetime > 0.0f)) return;
    const Transform& t = transform();
    const Vector3 origin = t.position();
    const Quaternion rotation = t.rotation();
    // Half-angle around the emitter's local y: spread 0 fires straight along it, spread 1 opens to
    // 90 degrees.
    const float cone = Mathf::Clamp01(spread) * Mathf::PI * 0.5f;
    for (int i = 0; i < count; ++i) {
        // The angle itself is drawn evenly, so directions gather towards the axis rather than
        // covering the cone uniformly.
        const float theta = NextUnit() * cone;
        const float phi = NextUnit() * 2.0f * Mathf::PI;
        const Vector3 local{std::sin(theta) * std::cos(phi), std::cos(theta),
                            std::sin(theta) * std::sin(phi)};
        Particle p;
        p.position = origin;
        p.velocity = rotation * local * startSpeed;
        p.remainingLifetime = startLifetime;
        p.startLifetime = startLifetime;
        p.color = startColor;
        p.size = startSize;
        _particles.push_back(p);
    }
}

float ParticleEmitter::NextUnit() {
    // Seeding waits for the first draw, so a seed assigned before then takes effect.
    if (!_seeded) {
        _state = Random::StreamSeed(seed);
        if (_state == 0) _state = 0x9E3779B9u;  // xorshift stays at 0
        _seeded = true;
    }
    // xorshift32: tiny and private to this emitter.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // The upper 24 bits fit a float exactly, which keeps the result below 1.
    return static_cast<float>(_state >> 8) / 16777216.0f;
}

void ParticleEmitter::OnEnable() {
    if (Drawables* drawables = Drawables::Current()) drawables->particleEmitters.Add(*this);
}

void ParticleEmitter::OnDisable() {
    // Remove also sweeps out entries whose component is gone.
    if (Drawables* drawables = Drawables::Current()) drawables->particleEmitters.Remove(*this);
}

}  // namespace engine
