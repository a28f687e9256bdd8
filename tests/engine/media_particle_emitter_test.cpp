/*
 * Checks ParticleEmitter's bursts, continuous emission and particle motion. Emit adds particles at
 * once, playing or not, while Play and Stop govern emission over time. Live particles age with the
 * engine's steps or a direct Simulate call, and the total emitted is counted apart from those
 * alive.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/media/particle_emitter.hpp"

using namespace engine;

namespace {

struct EmitterTest : ::testing::Test {
    Engine engine;
    GameObject& object = GameObject::Create("digParticles");
    ParticleEmitter& emitter = object.AddComponent<ParticleEmitter>();
};

TEST_F(EmitterTest, BurstsAddUpWhetherPlayingOrNot) {
    EXPECT_FALSE(emitter.isPlaying());
    emitter.Emit(10);
    emitter.Emit(10);
    emitter.Emit(0);
    // Zero and negative counts add nothing, so the total stays at 10 + 10 = 20.
    emitter.Emit(-5);
    EXPECT_EQ(emitter.emittedCount(), 20);
    EXPECT_EQ(emitter.particleCount(), 20);
    emitter.Play();
    EXPECT_TRUE(emitter.isPlaying());
    emitter.Stop();
    EXPECT_FALSE(emitter.isPlaying());
    emitter.Emit(10);
    EXPECT_EQ(emitter.emittedCount(), 30);
}

TEST_F(EmitterTest, StopLetsLiveParticlesFinishTheirLifetime) {
    emitter.startLifetime = 0.5f;
    emitter.Emit(10);
    emitter.Stop();
    engine.Step(0.3f);
    EXPECT_EQ(emitter.particleCount(), 10);
    // 0.5 - 0.3 leaves 0.2 seconds; the next step of 0.3 uses that up and removes the particles.
    EXPECT_NEAR(emitter.particles()[0].remainingLifetime, 0.2f, 1e-5f);
    engine.Step(0.3f);
    EXPECT_EQ(emitter.particleCount(), 0);
    EXPECT_EQ(emitter.emittedCount(), 10);
}

TEST_F(EmitterTest, ParticlesStartAtTheEmitterAndMove) {
    object.transform().SetPosition({1, 2, 3});
    // Without gravity and spread the start speed alone moves the particle, so its path can be
    // worked out exactly.
    emitter.gravity = Vector3::zero();
    emitter.spread = 0.0f;
    emitter.startSpeed = 4.0f;
    emitter.Emit(1);
    const Particle start = emitter.particles()[0];
    EXPECT_EQ(start.position, (Vector3{1, 2, 3}));
    emitter.Simulate(0.5f);
    const Vector3 p = emitter.particles()[0].position;
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.y, 4.0f, 1e-4f);  // straight up at 4 m/s for 0.5 s
    EXPECT_NEAR(p.z, 3.0f, 1e-4f);
}

TEST_F(EmitterTest, ContinuousEmissionWhilePlayingCarriesFractions) {
    emitter.rateOverTime = 15.0f;
    emitter.startLifetime = 100.0f;
    emitter.Play();
    // The half particle left over from a frame must carry into the next: 10 * 1.5 = 15, where
    // dropping fractions would give 10.
    for (int i = 0; i < 10; ++i) engine.Step(0.1f);  // 1.5 per frame
    EXPECT_EQ(emitter.emittedCount(), 15);
    emitter.Stop();
    engine.Step(0.1f);
    EXPECT_EQ(emitter.emittedCount(), 15);
}

TEST_F(EmitterTest, LiveParticlesAreCappedButCountedAndHugeBurstsAreSafe) {
    emitter.maxParticles = 50;
    // The two bursts sum to more than a 32-bit int holds, so the total needs a wider type, while
    // the live particles stop at 50.
    emitter.Emit(2'000'000'000);
    emitter.Emit(2'000'000'000);
    EXPECT_EQ(emitter.particleCount(), 50);
    EXPECT_EQ(emitter.emittedCount(), 4'000'000'000LL);
}

TEST_F(EmitterTest, EmittingLeavesTheSharedRandomSequenceAlone) {
    Random::InitState(7);
    const float expected = Random::value();
    // The same seed is set again, so any number that Emit drew from the shared generator would
    // shift the next value.
    Random::InitState(7);
    emitter.Emit(100);
    EXPECT_EQ(Random::value(), expected);
}

TEST_F(EmitterTest, PlayOnAwakeStartsAtTheFirstFrame) {
    auto& other = GameObject::Create("smoke").AddComponent<ParticleEmitter>();
    // Set after the component was added to an active object, so the flag has to be read no earlier
    // than the first frame.
    other.playOnAwake = true;
    EXPECT_FALSE(other.isPlaying());
    engine.Step(0.1f);
    EXPECT_TRUE(other.isPlaying());
}

}  // namespace
