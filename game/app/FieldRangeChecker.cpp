/*
 * Walks a tree of game objects and reports the numbers that lie outside the range marked on their
 * field. Check visits a parent's components before its children, looks up each component's class
 * in the ClassRegistry to list its fields, and passes these to CheckField, where the fields from
 * CheckAsset arrive too. The objects are only read.
 */
#include "game/app/FieldRangeChecker.h"

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/app/ContentReport.h"

namespace {

template <class Number>
std::string ValueText(Number value) {
    if constexpr (std::is_floating_point_v<Number>) {
        return engine::ToString(value, 3);
    } else {
        return engine::Concat(value);
    }
}

// The first value of the field that its range refuses, as text; empty when every value fits.
std::string OutsideValue(const engine::FieldRef& ref, const engine::FieldMarks& marks) {
    // FieldRef is a variant; only pointers to numbers or to vectors of numbers are tested, and the
    // other kinds count as fitting.
    return std::visit(
        [&marks](const auto& field) -> std::string {
            using R = std::decay_t<decltype(field)>;
            if constexpr (std::is_pointer_v<R>) {
                using T = std::remove_pointer_t<R>;
                // bool is an arithmetic type in C++, so it has to be excluded by name.
                if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
                    if (!marks.Admits(*field)) return ValueText(*field);
                } else if constexpr (requires { typename T::value_type; }) {
                    // Strings also have a value_type; the comparison with std::vector keeps them
                    // out.
                    if constexpr (std::is_same_v<T, std::vector<typename T::value_type>> &&
                                  std::is_arithmetic_v<typename T::value_type>)
                        for (const auto element : *field)
                            if (!marks.Admits(element)) return ValueText(element);
                }
            }
            return {};
        },
        ref);
}

void CheckObject(std::string_view file, const engine::GameObject& root, const engine::GameObject& object,
                 ContentReport& report) {
    const engine::ClassRegistry& registry = engine::ClassRegistry::Instance();
    for (const auto& component : object.Components()) {
        const engine::Component& dynamic = *component;
        // typeid on the reference gives the object's own class, not Component, so the entry found
        // is that of the derived class.
        const engine::ClassInfo* info = registry.Find(std::type_index(typeid(dynamic)));
        // A component whose class is not registered, or has no field visitor, is passed over
        // without a report line.
        if (!info || !info->visitComponentFields) continue;
        const std::string path = ContentReport::PathFrom(root, object);
        const std::string owner = engine::Concat(info->name, ".");
        info->visitComponentFields(
            *component, [&](std::string_view name, engine::FieldRef ref, const engine::FieldMarks& marks) {
                FieldRangeChecker::CheckField(file, path, owner, name, ref, marks, report);
            });
    }
    for (const engine::Transform* child : object.transform().Children())
        CheckObject(file, root, child->gameObject(), report);
}

}  // namespace

void FieldRangeChecker::Check(std::string_view file, const engine::GameObject& root,
                              ContentReport& report) const {
    CheckObject(file, root, root, report);
}

void FieldRangeChecker::CheckField(std::string_view file, std::string_view objectPath, std::string_view owner,
                                   std::string_view name, const engine::FieldRef& ref,
                                   const engine::FieldMarks& marks, ContentReport& report) {
    if (!marks.Has(engine::mark::Range)) return;
    const std::string value = OutsideValue(ref, marks);
    // The text of a number is not empty, so an empty string means that everything fits; for a
    // vector only the first refused element is reported.
    if (value.empty()) return;
    report.Add(file, objectPath, engine::Concat(owner, name),
               engine::Concat(value, " is outside its range ", engine::ToString(marks.min, 3), " .. ",
                              engine::ToString(marks.max, 3)));
}
