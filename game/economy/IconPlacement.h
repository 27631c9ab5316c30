#pragma once
#include <cstdint>

// Where the currency icon goes in an amount text; any other value leaves the icon out.
enum class IconPlacement : int32_t { Before = 0, After = 1 };
