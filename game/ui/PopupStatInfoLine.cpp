/*
 * Fills one row with two formatted numbers and picks the colour of the second.
 */
#include "game/ui/PopupStatInfoLine.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "game/support/GenericUtilities.h"

void PopupStatInfoLine::SetValues(bool isHidden, bool isPreviousEmpty, float previousRealValue,
                                  float nextRealValue) {
    gameObject().SetActive(!isHidden);
    if (previousValueText)
        previousValueText->SetText(
            isPreviousEmpty ? "0" : GenericUtilities::GetSingleDigitSafeFormatString(previousRealValue));
    if (!nextValueText) return;
    nextValueText->SetText(GenericUtilities::GetSingleDigitSafeFormatString(nextRealValue));
    // denorm_min is the smallest positive float, so practically any rise counts: 2 to 2.1 gets
    // higherValueColor, while 2 to 2 or 2 to 1.9 gets sameValueColor.
    const bool higher =
        isPreviousEmpty || nextRealValue - previousRealValue > std::numeric_limits<float>::denorm_min();
    nextValueText->color = higher ? higherValueColor : sameValueColor;
}
