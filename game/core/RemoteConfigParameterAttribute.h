#pragma once
#include <cstdint>

#include "engine/core/Reflection.h"

// Field mark: bind this field to remote configuration even when automatic binding is off.
struct RemoteConfigParameterAttribute {
    static constexpr uint32_t Flag = engine::mark::FirstGameMark << 0;
    static engine::FieldMarks Mark() { return engine::FieldMarks::Flags(Flag); }
};
