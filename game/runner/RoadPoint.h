#pragma once
#include <limits>

#include "engine/core/Math.h"

class RoadBase;

// A place on the road chain: the segment, where on it, the world pose and the width there.
// A value of the moment: `Road` is a plain pointer, valid while the level exists.
struct RoadPoint {
    RoadBase* Road = nullptr;
    float SplineDistance = 0.f;
    double SplinePercent = 0.0;
    engine::Vec3 Position{0.f};
    engine::Vec3 Forward{0.f};
    engine::Vec3 Right{0.f};
    engine::Quat Rotation = engine::math::Identity;
    float RoadWidth = 0.f;
    float RoadMinOffset = 0.f;
    float RoadMaxOffset = 0.f;

    // The all-zero point of no road.
    RoadPoint() = default;
    // Derives Right (world up x forward) and Rotation (looking along forward, world up as up).
    RoadPoint(RoadBase* road, float splineDistance, double splinePercent, const engine::Vec3& position,
              const engine::Vec3& forward, float roadWidth, float roadMinOffset, float roadMaxOffset);

    engine::Vec3 GetLeftEdgePosition() const { return Position - Right * (RoadWidth * 0.5f); }
    engine::Vec3 GetRightEdgePosition() const { return Position + Right * (RoadWidth * 0.5f); }

    // Half of `objectWidth` in offset units; 0 where the road has no width, so that no offset
    // becomes NaN there (every offset lands on the centre line anyway).
    float HalfWidthInOffset(float objectWidth) const {
        return RoadWidth > std::numeric_limits<float>::min() ? objectWidth / RoadWidth : 0.f;
    }
    // Keeps an object of `objectWidth` inside the edges. An object wider than the road cannot fit:
    // it goes to min + h when it would be below that, else to max - h.
    float ClampOffset(float offset, float objectWidth) const {
        const float h = HalfWidthInOffset(objectWidth);
        if (offset < RoadMinOffset + h) return RoadMinOffset + h;
        if (offset > RoadMaxOffset - h) return RoadMaxOffset - h;
        return offset;
    }
};
