#pragma once
#include <cstdint>

// How the currency display shows a change of balance.
enum class CurrencyAnimation : int32_t {
    None = 0,   // the new total at once
    Text = 1,   // a light counting animation of the change
    Blast = 2,  // icons fly from a screen position to the display
};
