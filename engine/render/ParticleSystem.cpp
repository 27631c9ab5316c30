/*
 * Emits, moves and draws particles on the CPU. LateUpdate runs Simulate, which ages the living
 * particles, works out how many new ones the rates and bursts owe for the step, spawns them,
 * refreshes the bounds and last checks whether the stop action is due. Submit culls by those
 * bounds and turns the particles into quads for the render queue. The particle list stays in birth
 * order throughout, and random values come from one seeded generator, so the order of draws
 * decides what a fixed seed produces.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/QuadBuilder.h"

namespace engine {
namespace {

constexpr float Gravity = 9.81f;
constexpr int PoolLimit = 100000;
// Floor for the loop length: Simulate subtracts that length until the step fits, which would never
// end with zero.
constexpr float MinDuration = 0.01f;

// Every particle system on the active objects below `t`, depth first.
template <class Fn>
void ForEachChildSystem(const Transform& t, Fn&& fn) {
    for (Transform* child : t.Children()) {
        // An inactive child hides its whole subtree, because the recursion below is skipped too.
        if (!child->gameObject().ActiveInHierarchy()) continue;
        if (ParticleSystem* ps = child->gameObject().GetComponent<ParticleSystem>()) fn(*ps);
        ForEachChildSystem(*child, fn);
    }
}

}  // namespace

void ParticleSystem::Awake() {
    Reseed();
    // The pool is reserved when the system first emits: most in a level never do.
    ClampMaxParticles();
    bounds_ = Bounds(transform().Position(), Vec3(0.f));
}

// Forgetting the last position keeps a move made while disabled from counting as travel, which
// would otherwise emit a burst of distance particles along the jump.
void ParticleSystem::OnRendererEnable() {
    hasLastPosition_ = false;
    if (playOnAwake) Play(false);
}

void ParticleSystem::LateUpdate() {
    Simulate(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleSystem::ClampMaxParticles() {
    const int wanted = std::clamp(maxParticles, 0, PoolLimit);
    if (maxParticles == wanted) return;
    LogError("ParticleSystem on '", gameObject().Path(), "': maxParticles ", maxParticles, " outside 0..",
             PoolLimit, "; using ", wanted);
    // Writing the corrected value back means the error is logged once per bad setting, not on
    // every step.
    maxParticles = wanted;
}

// Must run before Spawn, which compares against maxParticles as an unsigned number and so needs it
// clamped to 0 or more. Reserving the full pool here keeps Spawn's push_back from reallocating.
void ParticleSystem::EnsureCapacity() {
    ClampMaxParticles();
    const int wanted = maxParticles;
    if (particles_.capacity() < size_t(wanted)) {
        particles_.reserve(size_t(wanted));
        order_.reserve(size_t(wanted));
        depth_.reserve(size_t(wanted));
    }
    // After maxParticles is lowered, the newest particles go, since they sit at the end.
    if (particles_.size() > size_t(wanted)) particles_.resize(size_t(wanted));
}

void ParticleSystem::Reseed() {
    random_.Seed(seed != 0 ? seed : uint64_t(Random::Global().Range(1, INT_MAX)));
    // Keeps the field's value, not the number drawn for seed 0, so that Spawn can tell when the
    // field has been changed.
    seededWith_ = seed;
}

void ParticleSystem::Play(bool withChildren) {
    if (!playing_) {
        // A fixed seed replays the same effect each time.
        if (seed != 0) Reseed();
        playing_ = true;
        // The start delay is stored as negative time; Simulate emits only for the part of a step
        // above zero.
        time_ = -std::max(startDelay, 0.f);
        rateCarry_ = 0.f;
        burstCycles_.assign(bursts.size(), 0);
    }
    // Armed even if the system was already playing; FinishIfDone disarms it, so the stop action
    // runs once per Play or Emit.
    stopActionPending_ = true;
    // The walk already reaches deeper descendants, so each child is told not to walk its own
    // children again.
    if (withChildren) ForEachChildSystem(transform(), [](ParticleSystem& ps) { ps.Play(false); });
}

void ParticleSystem::Stop(bool withChildren) {
    playing_ = false;
    if (withChildren) ForEachChildSystem(transform(), [](ParticleSystem& ps) { ps.Stop(false); });
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    UpdateBounds();
    if (withChildren) ForEachChildSystem(transform(), [](ParticleSystem& ps) { ps.Clear(false); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (playing_ || !particles_.empty()) return true;
    bool alive = false;
    if (withChildren)
        ForEachChildSystem(transform(), [&alive](ParticleSystem& ps) { alive = alive || ps.IsAlive(false); });
    return alive;
}

void ParticleSystem::Emit(int count) {
    EnsureCapacity();
    for (int i = 0; i < count; ++i) Spawn(Vec3(0.f));
    // A system that only ever gets Emit still runs its stop action once these particles are gone.
    stopActionPending_ = true;
    UpdateBounds();
}

void ParticleSystem::SetTexture(std::shared_ptr<Texture> texture, const Vec2& uvMin, const Vec2& uvMax) {
    iconSlot_.SetTexture(std::move(texture), uvMin, uvMax);
}

// Gives a start point and direction in the object's local space; Spawn converts them for world
// simulation.
void ParticleSystem::SampleShape(Vec3& position, Vec3& direction) {
    const float radius = std::max(shapeRadius, 0.f);
    switch (shape) {
        case ParticleShape::Point:
            position = Vec3(0.f);
            direction = random_.OnUnitSphere();
            return;
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            direction = random_.OnUnitSphere();
            if (shape == ParticleShape::Hemisphere) direction.y = std::fabs(direction.y);
            // Volume grows with the cube of the radius, so the cube root spreads points evenly: a
            // draw of 0.125 lands at half the radius. Without it they would crowd the centre.
            position = direction * radius * (emitFromShell ? 1.f : std::cbrt(random_.Value()));
            return;
        }
        case ParticleShape::Cone: {
            const float phi = random_.Range(0.f, 2.f * glm::pi<float>());
            const Vec3 radial(std::cos(phi), 0.f, std::sin(phi));
            // The square root does the same for a disc's area: a draw of 0.25 lands at half the
            // radius.
            const float u = emitFromShell ? 1.f : std::sqrt(random_.Value());
            const float maxAngle = std::clamp(shapeAngle, 0.f, 90.f) * math::Deg2Rad;
            // From a disc, particles lean out as far as they start from the centre; from a point, anywhere
            // inside the cone.
            const float theta =
                radius > 0.f ? maxAngle * u : std::acos(math::Lerp(1.f, std::cos(maxAngle), random_.Value()));
            position = radial * radius * u;
            direction = radial * std::sin(theta) + math::Up * std::cos(theta);
            return;
        }
        case ParticleShape::Box: {
            const Vec3 half = glm::abs(shapeBoxSize) * 0.5f;
            position = Vec3(random_.Range(-half.x, half.x), random_.Range(-half.y, half.y),
                            random_.Range(-half.z, half.z));
            if (emitFromShell) {
                // Push the point onto one face, chosen by the face's share of the surface.
                const Vec3 area(half.y * half.z, half.x * half.z, half.x * half.y);
                float pick = random_.Value() * (area.x + area.y + area.z);
                const int axis = pick < area.x ? 0 : (pick < area.x + area.y ? 1 : 2);
                position[axis] = half[axis] * random_.Sign();
            }
            direction = math::Up;
            return;
        }
        case ParticleShape::Circle: {
            const float phi = random_.Range(0.f, 2.f * glm::pi<float>());
            direction = Vec3(std::cos(phi), 0.f, std::sin(phi));
            position = direction * radius * (emitFromShell ? 1.f : std::sqrt(random_.Value()));
            return;
        }
    }
    position = Vec3(0.f);
    direction = math::Up;
}

void ParticleSystem::Spawn(const Vec3& emitterOffset) {
    // A full pool drops the new particle rather than replacing an old one.
    if (particles_.size() >= size_t(maxParticles)) return;
    if (seed != seededWith_) Reseed();
    Vec3 position, direction;
    SampleShape(position, direction);
    if (simulationSpace == ParticleSpace::World) {
        const Transform& t = transform();
        position = t.TransformPoint(position) + emitterOffset;
        direction = t.TransformDirection(direction);
    }
    Particle p;
    p.position = position;
    p.velocity = direction * startSpeed.Pick(random_);
    // The minimum keeps the age / lifetime division in Submit away from zero.
    p.lifetime = std::max(startLifetime.Pick(random_), 1e-3f);
    p.size = std::max(startSize.Pick(random_), 0.f);
    p.rotation = startRotation.Pick(random_);
    p.angularVelocity = angularVelocity.Pick(random_);
    p.color = randomStartColor ? Color::Lerp(startColor, startColor2, random_.Value()) : startColor;
    particles_.push_back(p);
}

// Spreads the particles evenly over the step's path, the last at the emitter's present position.
// For a count of 4 they start 3/4, 1/2, 1/4 and 0 of the path back.
void ParticleSystem::EmitOverPath(int count, const Vec3& travelled) {
    for (int i = 0; i < count; ++i) Spawn(-travelled * (1.f - float(i + 1) / float(count)));
}

void ParticleSystem::RunBursts(float to) {
    // The burst list can change while playing; added bursts start with no cycles fired.
    if (burstCycles_.size() != bursts.size()) burstCycles_.resize(bursts.size(), 0);
    for (size_t k = 0; k < bursts.size(); ++k) {
        const ParticleBurst& b = bursts[k];
        const int cycles = b.cycles <= 0 ? INT_MAX : b.cycles;
        // With an interval of 0 an unlimited burst would never get past `to`.
        const float interval = std::max(b.interval, 1e-3f);
        while (burstCycles_[k] < cycles) {
            // Time 0.5 with interval 0.1 and 3 cycles fires at 0.5, 0.6 and 0.7; a long step
            // catches up on several at once.
            const float at = b.time + float(burstCycles_[k]) * interval;
            if (at > to) break;
            const int n = std::max(0, int(std::lround(b.count.Pick(random_))));
            for (int i = 0; i < n; ++i) Spawn(Vec3(0.f));
            ++burstCycles_[k];
        }
    }
}

void ParticleSystem::Simulate(float seconds) {
    // With the clock stopped nothing moves, but the stop action is still checked. The last emitter
    // position is left alone, so movement made meanwhile counts in the next running step.
    if (!(seconds > 0.f)) {
        FinishIfDone();
        return;
    }
    const Vec3 position = transform().Position();
    const Vec3 travelled = hasLastPosition_ ? position - lastEmitterPosition_ : Vec3(0.f);
    lastEmitterPosition_ = position;
    hasLastPosition_ = true;
    if (!playing_ && particles_.empty()) {
        // Most systems wait for their effect: only where the emitter is counts.
        bounds_ = Bounds(position, Vec3(0.f));
        FinishIfDone();
        return;
    }
    EnsureCapacity();
    // Ageing comes before emission, so new particles begin at age 0 and are not moved in the step
    // that creates them.
    if (!particles_.empty()) Age(seconds);

    if (playing_) {
        const float loop = std::max(duration, MinDuration);
        float from = time_;
        float to = time_ + seconds;
        // Added once, outside the loop, so that a step spanning several loops does not count the
        // same travel twice.
        if (to > 0.f) rateCarry_ += std::max(rateOverDistance, 0.f) * glm::length(travelled);
        // Splits the step at loop ends. With duration 1, time 0.9 and a step of 0.3, the first
        // pass covers 0.9 to 1.0, then the burst counts reset and the second covers 0 to 0.2,
        // leaving the time at 0.2.
        for (;;) {
            const float a = std::max(from, 0.f), b = std::min(to, loop);
            if (b > a) {
                rateCarry_ += std::max(rateOverTime, 0.f) * (b - a);
                RunBursts(b);
            }
            if (to < loop) break;
            if (!looping) {
                playing_ = false;
                break;
            }
            from = std::max(from - loop, 0.f);
            to -= loop;
            std::fill(burstCycles_.begin(), burstCycles_.end(), 0);
        }
        time_ = playing_ ? to : loop;
        // Only whole particles are emitted and the fraction is carried over: 2.7 owed gives 2 now
        // and leaves 0.7 for later steps.
        const int owed = int(rateCarry_);
        rateCarry_ -= float(owed);
        // Local particles move with the object, so only world space needs them spread along the
        // path.
        EmitOverPath(owed, simulationSpace == ParticleSpace::World ? travelled : Vec3(0.f));
    }
    UpdateBounds();
    FinishIfDone();
}

void ParticleSystem::Age(float seconds) {
    // Keeping the birth order: it is the drawing order.
    Vec3 gravity(0.f, -Gravity * gravityModifier, 0.f);
    // Local velocities need gravity in local axes, so that it still pulls down in the world when
    // the object is turned.
    if (simulationSpace == ParticleSpace::Local) gravity = transform().InverseTransformDirection(gravity);
    // Clamped so that strong drag over a long step stops a particle instead of reversing it: drag
    // 50 over 0.1 s would give -4.
    const float keep = std::max(0.f, 1.f - drag * seconds);
    size_t alive = 0;
    for (Particle& p : particles_) {
        p.age += seconds;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * seconds) * keep;
        p.position += p.velocity * seconds;
        p.rotation += p.angularVelocity * seconds;
        // Survivors slide down over the dead in place; the write index never passes the read
        // position, so no unread particle is overwritten.
        particles_[alive++] = p;
    }
    particles_.resize(alive);
}

void ParticleSystem::UpdateBounds() {
    const Transform& t = transform();
    if (particles_.empty()) {
        bounds_ = Bounds(t.Position(), Vec3(0.f));
        return;
    }
    Vec3 lo = particles_[0].position, hi = lo;
    float largest = 0.f, fastest = 0.f;
    for (const Particle& p : particles_) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
        largest = std::max(largest, p.size);
        fastest = std::max(fastest, glm::length(p.velocity));
    }
    float curveMax = sizeOverLifetime.Keys().empty() ? 1.f : 0.f;
    for (const AnimationCurve::Key& k : sizeOverLifetime.Keys()) curveMax = std::max(curveMax, k.value);
    // Hermite pieces may overshoot their keys a little.
    const float size = largest * curveMax * 1.25f;
    // Room for the quads around the particle centres, stretched ones included. A largest size of
    // 0.4 with a curve peak of 1 gives 0.5 after the margin; a lengthScale of 2 and no
    // velocityScale make the reach 1.
    const float reach = size * std::max(1.f, lengthScale) + fastest * std::max(velocityScale, 0.f);
    Bounds b = Bounds::FromMinMax(lo, hi);
    if (simulationSpace == ParticleSpace::Local) b = b.Transformed(t.LocalToWorldMatrix());
    // Expanded after the transform because Submit does not scale quad sizes by the object's
    // matrix.
    b.Expand(reach * 2.f);
    bounds_ = b;
}

void ParticleSystem::FinishIfDone() {
    // Waits for child systems too, so a parent is not disabled or destroyed while a child's
    // particles are still showing.
    if (!stopActionPending_ || IsAlive(true)) return;
    stopActionPending_ = false;
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            gameObject().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            scene().Destroy(&gameObject());
            break;
    }
}

void ParticleSystem::Submit(RenderQueue& queue) {
    if (particles_.empty() || !queue.view.IsVisible(bounds_)) return;
    const IconRegion& picture = iconSlot_.Resolve(icon, gameObject());
    const RenderView& view = queue.view;
    const bool local = simulationSpace == ParticleSpace::Local;
    const Mat4& toWorld = transform().LocalToWorldMatrix();
    const auto worldPosition = [&](const Particle& p) {
        return local ? Vec3(toWorld * Vec4(p.position, 1.f)) : p.position;
    };
    const bool useCurve = !sizeOverLifetime.Keys().empty();

    // Sorting works on indices, so the particles themselves keep their birth order. Unsorted, the
    // oldest are drawn first.
    order_.resize(particles_.size());
    for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    if (sortByDistance && blend == BlendMode::Alpha) {
        depth_.resize(particles_.size());
        for (size_t i = 0; i < particles_.size(); ++i)
            depth_[i] = glm::dot(worldPosition(particles_[i]) - view.position, view.forward);
        std::sort(order_.begin(), order_.end(),
                  [this](uint32_t a, uint32_t b) { return depth_[a] > depth_[b]; });
    }

    vertices_.clear();
    for (const uint32_t index : order_) {
        const Particle& p = particles_[index];
        const float life = p.age / p.lifetime;
        const Color color = p.color * colorOverLifetime.Evaluate(life);
        const float size = p.size * (useCurve ? sizeOverLifetime.Evaluate(life) : 1.f);
        if (size <= 0.f || color.a <= 0.f) continue;
        const float half = size * 0.5f;
        Vec3 centre = worldPosition(p);
        Vec3 right = view.right, up = view.up;
        if (renderMode == ParticleRenderMode::Horizontal) {
            // Lies along fixed world axes, whichever way the camera faces.
            right = math::Right;
            up = math::Forward;
        }
        Vec3 halfRight = right * half, halfUp = up * half;
        if (p.rotation != 0.f) {
            const float angle = p.rotation * math::Deg2Rad, c = std::cos(angle), s = std::sin(angle);
            halfRight = (right * c + up * s) * half;
            halfUp = (up * c - right * s) * half;
        }
        if (renderMode == ParticleRenderMode::Stretched) {
            const Vec3 velocity = local ? glm::mat3(toWorld) * p.velocity : p.velocity;
            // Drops the part of the velocity along the view direction, leaving the direction seen
            // on screen. A particle with none left keeps its ordinary quad.
            const Vec3 axis = math::Normalize(velocity - glm::dot(velocity, view.forward) * view.forward);
            if (axis != math::Zero) {
                const float length = size * lengthScale + glm::length(velocity) * velocityScale;
                halfUp = axis * (length * 0.5f);
                halfRight = math::Normalize(glm::cross(axis, view.forward)) * half;
                // Moves the quad back so that the extra length trails behind. With size 0.2 and
                // length 0.4 the centre shifts by 0.1, and the front edge stays 0.1 ahead of the
                // particle, as if unstretched.
                centre -= axis * std::max(length * 0.5f - half, 0.f);
            }
        }
        QuadBuilder::Append(vertices_, centre, halfRight, halfUp, picture.uvMin, picture.uvMax, color);
    }
    queue.AddDynamic(vertices_, picture.texture.get(), blend, sortingOrder);
}

}  // namespace engine
