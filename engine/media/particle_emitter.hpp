#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

// One live particle, in world space, for the front end to draw.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float remainingLifetime = 0.0f;
    float startLifetime = 0.0f;
    Color color;
    float size = 0.1f;
};

// A particle effect: bursts through Emit, continuous emission while playing. Particles move and
// age on game time. The spread uses the emitter's own random stream, derived from the run's
// seed and `seed`, so that effects never shift the shared random sequence that game logic
// depends on.
class ParticleEmitter : public Component {
public:
    bool playOnAwake = false;   // honoured at Start, once the content loader has set the fields
    float rateOverTime = 0.0f;  // particles per second while playing
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float spread = 0.5f;  // 0 fires straight along the object's up axis, 1 anywhere in the upper half
    float startSize = 0.1f;
    Color startColor = Color::white();
    Vector3 gravity = {0.0f, -9.81f, 0.0f};
    int maxParticles = 1000;
    uint32_t seed = 12345;

    void Play();
    // Stops emitting; particles already out live their lifetime.
    void Stop();
    // Stops emitting and removes the live particles at once.
    void Clear();
    bool isPlaying() const { return _playing; }
    // Emits n particles now, playing or not; n <= 0 emits nothing.
    void Emit(int n);

    // Every particle asked for since creation, also those dropped because maxParticles was full.
    int64_t emittedCount() const { return _emitted; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // Advances the live particles and continuous emission by dt seconds.
    void Simulate(float dt);

private:
    void Spawn(int n);
    float NextUnit();  // [0, 1)

    std::vector<Particle> _particles;
    int64_t _emitted = 0;
    float _rateCarry = 0.0f;
    bool _playing = false;
    bool _seeded = false;
    uint32_t _state = 0;
};

}  // namespace engine
