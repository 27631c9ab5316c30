#pragma once
#include <vector>

class MainPlayerController;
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

    static std::vector<Span> Look(RunnerLevel& level, float fromDistance, float lookAheadDistance,
                                  const MainPlayerController* player = nullptr);

private:
    static void LookAtGates(RunnerLevel& level, float fromDistance, float lookAheadDistance,
                            const MainPlayerController& player, std::vector<Span>& spans);
};
