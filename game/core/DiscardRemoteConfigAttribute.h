#pragma once
#include <cstdint>

#include "engine/core/Reflection.h"

// Field mark: never bind this field to remote configuration (wins over every other mark).
struct DiscardRemoteConfigAttribute {
    static constexpr uint32_t Flag = engine::mark::FirstGameMark << 1;
    static engine::FieldMarks Mark() { return engine::FieldMarks::Flags(Flag); }
};
