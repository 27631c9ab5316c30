/*
 * Hands the screen-to-rectangle conversion to RectTransformUtility and turns its success flag into
 * a plain return value, so callers get a position in either case.
 */
#include "game/support/UIUtilities.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransformUtility.h"

engine::Vec2 UIUtilities::CalculateAnchoredPosition(const engine::RectTransform& parentTransform,
                                                    const engine::Camera* canvasCamera,
                                                    const engine::Vec2& screenPosition,
                                                    const engine::Vec2& defaultPosition) {
    engine::Vec2 local;
    if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parentTransform, screenPosition,
                                                                         canvasCamera, local))
        return local;
    // Reached only when the conversion reports failure; `local` is not returned then, since
    // nothing guarantees it was filled in.
    engine::LogError("CalculateAnchoredPosition failed for position (", screenPosition.x, ", ",
                     screenPosition.y, ")");
    return defaultPosition;
}
