/*
 * Checks that a layer index is kept in range when set and turned into a bit mask with that single
 * bit.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/support/SingleLayerProperty.h"

namespace {

TEST(SingleLayerProperty, SetAcceptsOnlyLayersOneToThirtyOne) {
    SingleLayerProperty layer;
    layer.Set(8);
    // Zero is refused too, although it is the default; a refused value leaves the earlier 8 in
    // place.
    for (int refused : {0, 32, -1, 1000}) {
        layer.Set(refused);
        EXPECT_EQ(layer.LayerIndex(), 8) << refused;
    }
    layer.Set(31);
    EXPECT_EQ(layer.Mask(), 0x80000000u) << "only the highest bit";
    layer.Set(1);
    EXPECT_EQ(layer.Mask(), 0b10u);
}

TEST(SingleLayerProperty, DefaultIsLayerZero) {
    EXPECT_EQ(SingleLayerProperty{}.Mask(), 1u);
}

TEST(SingleLayerProperty, OutOfRangeDataGivesAnEmptyMask) {
    SingleLayerProperty layer;
    // Writing the field directly bypasses the check in Set, so Mask has to test the range itself.
    layer.m_LayerIndex = 40;  // as a damaged data file could set it
    const uint64_t errors = engine::Log::ErrorCount();
    EXPECT_EQ(layer.Mask(), 0u);
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 1);
}

}  // namespace
