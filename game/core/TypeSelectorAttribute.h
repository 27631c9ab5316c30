#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Reflection.h"

// Field mark of a text field that holds the full name of a registered class derived from a base
// class (the mark's text is the base's registered name), e.g. a gate lane's gate type.
class TypeSelectorAttribute {
public:
    static constexpr uint32_t Flag = engine::mark::FirstGameMark << 3;

    // The marks for a field choosing among Base's subclasses; Base must be registered.
    template <class Base>
    static engine::FieldMarks Mark() {
        const engine::ClassInfo* base = engine::ClassRegistry::Instance().Find<Base>();
        return engine::FieldMarks::Flags(Flag, base ? std::string_view(base->name) : std::string_view());
    }

    // Whether the text names a registered class, other than the base, derived from the marked base.
    static bool IsValidChoice(const engine::FieldMarks& marks, std::string_view typeFullName);
};
