/*
 * Looks up the base and chosen names in the class registry and accepts only a true subclass; a
 * name the registry lacks fails.
 */
#include "game/core/TypeSelectorAttribute.h"

bool TypeSelectorAttribute::IsValidChoice(const engine::FieldMarks& marks, std::string_view typeFullName) {
    if (!marks.Has(Flag)) return false;
    const engine::ClassRegistry& registry = engine::ClassRegistry::Instance();
    const engine::ClassInfo* base = registry.Find(marks.text);
    const engine::ClassInfo* chosen = registry.Find(typeFullName);
    return base && chosen && chosen != base && chosen->IsA(base->type);
}
