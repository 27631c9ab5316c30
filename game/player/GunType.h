#pragma once
#include <cstdint>

// Which chain of gun models a collection holds.
enum class GunType : int32_t {
    None = 0,
    Main = 1,
};
