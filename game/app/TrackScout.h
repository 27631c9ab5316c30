#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Collider;
}
class MainPlayerController;
class ObstacleBase;
class ObstacleDynamic;
class ObstacleRotator;
class RunnerLevel;

// What the autoplay bot sees of the track ahead: the pieces between the player and the look-ahead
// distance as spans of road offset, each one to avoid or to seek. Moving and spinning pieces count
// with all the room their motion sweeps. Gate lanes are sought or avoided by what they would do to
// the player's gun.
class TrackScout {
public:
    struct Span {
        float distance = 0.f;  // road distance of the piece
        float low = 0.f;       // road offsets it covers, -1 left edge .. 1 right edge
        float high = 0.f;
        float weight = 0.f;  // < 0 to avoid, > 0 to seek
    };

    // Valid until the next look: the buffer is kept so that a look a frame allocates nothing.
    const std::vector<Span>& Look(RunnerLevel& level, float fromDistance, float lookAheadDistance,
                                  const MainPlayerController* player = nullptr);

private:
    // What an obstacle is made of, kept while its tree stays the same shape: walking its children
    // for colliders every frame cost more than the rest of the look.
    struct ObstacleParts {
        engine::Handle<ObstacleBase> obstacle;
        uint64_t hierarchyVersion = 0;
        std::vector<engine::Collider*> colliders;
        ObstacleDynamic* patrol = nullptr;
        ObstacleRotator* rotator = nullptr;
        bool ignored = false;  // run through, not steered around
        float weight = 0.f;
    };

    // `slot` is the obstacle's place in its manager's list.
    const ObstacleParts& PartsOf(ObstacleBase& obstacle, size_t slot);
    static void LookAtGates(RunnerLevel& level, float fromDistance, float lookAheadDistance,
                            const MainPlayerController& player, std::vector<Span>& spans);

    std::vector<ObstacleParts> parts_;
    std::vector<Span> spans_;
};
