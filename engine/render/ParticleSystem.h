#pragma once
// CPU particles drawn as camera-facing quads: gate feedback, coin bursts, upgrade sparkles, confetti.
// A template sets it up, e.g.
//   {"type": "engine.ParticleSystem", "looping": false, "duration": 1, "rateOverTime": 0,
//    "bursts": [{"time": 0, "count": 30}], "startLifetime": [0.6, 1.2], "startSpeed": [3, 6],
//    "startSize": [0.2, 0.4], "startColor": "#FFD23F", "gravityModifier": 1, "shape": 3,
//    "colorOverLifetime": [[0, "#FFFFFF"], [1, "#FFFFFF00"]], "sizeOverLifetime": [[0, 1], [1, 0]],
//    "stopAction": 2}
// Enum fields take their numbers: shape Point 0, Sphere 1, Hemisphere 2, Cone 3, Box 4, Circle 5;
// simulationSpace Local 0, World 1; stopAction None 0, Disable 1, Destroy 2; renderMode Billboard 0,
// Stretched 1, Horizontal 2; blend Alpha 1, Additive 2.
//
// Shapes emit along the object's local up (+y): a cone opens upwards, a circle lies in the xz plane
// and throws outwards. Particles live in a fixed pool of `maxParticles`; a frame allocates nothing
// once the pool and the vertex buffer have grown. Particle systems on child objects are child
// systems: Play, Stop, Clear and IsAlive reach them too (unless told not to).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/render/BasicIcons.h"
#include "engine/render/FloatRange.h"
#include "engine/render/Gradient.h"
#include "engine/render/IconSlot.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RendererComponent.h"

namespace engine {

enum class ParticleShape : uint8_t { Point, Sphere, Hemisphere, Cone, Box, Circle };
enum class ParticleSpace : uint8_t { Local, World };
enum class ParticleStopAction : uint8_t { None, Disable, Destroy };
enum class ParticleRenderMode : uint8_t { Billboard, Stretched, Horizontal };

struct ParticleBurst {
    float time = 0.f;  // seconds into each loop
    FloatRange count{30.f};
    int cycles = 1;  // 0: repeat every interval to the end of the loop
    float interval = 0.1f;

    template <class V>
    void Reflect(V& v) {
        v("time", time);
        v("count", count);
        v("cycles", cycles);
        v("interval", interval);
    }
};

class ParticleSystem final : public RendererComponent {
public:
    struct Particle {
        Vec3 position{0.f};  // in the simulation space
        Vec3 velocity{0.f};
        Color color;                  // start colour
        float size = 1.f;             // start size
        float rotation = 0.f;         // degrees
        float angularVelocity = 0.f;  // degrees per second
        float age = 0.f;
        float lifetime = 1.f;
    };

    // Playback
    float duration = 5.f;  // one loop, seconds
    bool looping = true;
    bool playOnAwake = true;  // plays whenever the component is enabled
    float startDelay = 0.f;
    bool useUnscaledTime = false;  // real time: effects that play while the game is paused
    ParticleStopAction stopAction = ParticleStopAction::None;
    int maxParticles = 1000;
    uint32_t seed = 0;  // repeats the same particles on every play; 0: a fresh seed from the global source

    // Particle start values
    FloatRange startLifetime{5.f};
    FloatRange startSpeed{5.f};
    FloatRange startSize{1.f};
    FloatRange startRotation{0.f};    // degrees
    FloatRange angularVelocity{0.f};  // degrees per second
    Color startColor = Color::White();
    Color startColor2 = Color::White();
    bool randomStartColor = false;  // pick between startColor and startColor2
    float gravityModifier = 0.f;    // times 9.81 m/s^2 downwards
    float drag = 0.f;               // share of the velocity lost per second
    ParticleSpace simulationSpace = ParticleSpace::Local;

    // Emission
    float rateOverTime = 10.f;     // particles per second
    float rateOverDistance = 0.f;  // particles per world unit the emitter moves
    std::vector<ParticleBurst> bursts;

    // Shape
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1.f;
    float shapeAngle = 25.f;  // cone half-angle, degrees
    Vec3 shapeBoxSize{1.f};
    bool emitFromShell = false;  // the surface (or rim) instead of the volume

    // Over the particle's life (0 at birth, 1 at death)
    Gradient colorOverLifetime;
    AnimationCurve sizeOverLifetime;  // multiplies the start size; no keys: constant

    // Drawing
    std::string icon = "softDot";  // a name in the shared IconAtlas
    BlendMode blend = BlendMode::Alpha;
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 2.f;  // stretched: length = size * lengthScale + speed * velocityScale
    float velocityScale = 0.f;
    int sortingOrder = 0;
    bool sortByDistance = false;  // alpha-blended particles far to near

    template <class V>
    void Reflect(V& v) {
        v("duration", duration, FieldMarks::Ranged(0.01f, 600.f));
        v("looping", looping);
        v("playOnAwake", playOnAwake);
        v("startDelay", startDelay);
        v("useUnscaledTime", useUnscaledTime);
        v("stopAction", stopAction);
        v("maxParticles", maxParticles);
        v("seed", seed);
        v("startLifetime", startLifetime);
        v("startSpeed", startSpeed);
        v("startSize", startSize);
        v("startRotation", startRotation);
        v("angularVelocity", angularVelocity);
        v("startColor", startColor);
        v("startColor2", startColor2);
        v("randomStartColor", randomStartColor);
        v("gravityModifier", gravityModifier);
        v("drag", drag, FieldMarks::Ranged(0.f, 50.f));
        v("simulationSpace", simulationSpace);
        v("rateOverTime", rateOverTime, FieldMarks::Ranged(0.f, 10000.f));
        v("rateOverDistance", rateOverDistance, FieldMarks::Ranged(0.f, 1000.f));
        v("bursts", bursts);
        v("shape", shape);
        v("shapeRadius", shapeRadius);
        v("shapeAngle", shapeAngle, FieldMarks::Ranged(0.f, 90.f));
        v("shapeBoxSize", shapeBoxSize);
        v("emitFromShell", emitFromShell);
        v("colorOverLifetime", colorOverLifetime);
        v("sizeOverLifetime", sizeOverLifetime);
        v("icon", icon);
        v("blend", blend);
        v("renderMode", renderMode);
        v("lengthScale", lengthScale);
        v("velocityScale", velocityScale);
        v("sortingOrder", sortingOrder);
        v("sortByDistance", sortByDistance);
    }

    // Starts emitting from the beginning of the loop; particles already alive go on. A system that is
    // already playing is left alone.
    void Play(bool withChildren = true);
    // Stops emitting; alive particles finish their lives.
    void Stop(bool withChildren = true);
    // Removes every alive particle at once.
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not (as many as the pool has room for).
    void Emit(int count);
    // Emitting, or with particles alive.
    bool IsAlive(bool withChildren = true) const;
    // Between Play and Stop (or the end of a one-shot's duration).
    bool IsPlaying() const { return playing_; }
    int ParticleCount() const { return int(particles_.size()); }
    // The alive particles, oldest first.
    std::span<const Particle> Particles() const { return particles_; }
    // Seconds into the current loop (negative during the start delay).
    float PlaybackTime() const { return time_; }
    // Advances the simulation by `seconds`; LateUpdate calls it with the frame's time.
    void Simulate(float seconds);

    // Draws this texture region instead of the named icon (the upgrade item's picture).
    void SetTexture(std::shared_ptr<Texture> texture, const Vec2& uvMin = Vec2(0.f),
                    const Vec2& uvMax = Vec2(1.f));

    Bounds WorldBounds() const override { return bounds_; }
    void Submit(RenderQueue& queue) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnRendererEnable() override;

private:
    void ClampMaxParticles();
    void EnsureCapacity();
    void Reseed();
    // One new particle at a point of the shape; `emitterOffset` moves it back along this frame's
    // emitter path (world space), so trails stay continuous.
    void Spawn(const Vec3& emitterOffset);
    void SampleShape(Vec3& position, Vec3& direction);
    void EmitOverPath(int count, const Vec3& travelled);
    // Ages and moves the alive particles, dropping those past their lifetime.
    void Age(float seconds);
    // Fires every burst due by `to` (seconds into the loop) that has not fired yet.
    void RunBursts(float to);
    void UpdateBounds();
    void FinishIfDone();

    std::vector<Particle> particles_;
    std::vector<int> burstCycles_;  // cycles fired per burst in the current loop
    std::vector<DynamicVertex> vertices_;
    std::vector<uint32_t> order_;
    std::vector<float> depth_;
    IconSlot iconSlot_{BasicIcons::SoftDot};
    Random random_;
    uint32_t seededWith_ = 0;
    Bounds bounds_;
    Vec3 lastEmitterPosition_{0.f};
    float time_ = 0.f;
    float rateCarry_ = 0.f;  // fractional particles owed by the rates
    bool playing_ = false;
    bool stopActionPending_ = false;
    bool hasLastPosition_ = false;
};

}  // namespace engine
