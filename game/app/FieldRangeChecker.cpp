#include "game/app/FieldRangeChecker.h"

#include <string>
#include <variant>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/app/ContentReport.h"

namespace {

template <class Number>
bool Outside(Number value, const engine::FieldMarks& marks) {
    return !(static_cast<float>(value) >= marks.min && static_cast<float>(value) <= marks.max);
}

void CheckObject(std::string_view file, const engine::GameObject& root, const engine::GameObject& object,
                 ContentReport& report) {
    const engine::ClassRegistry& registry = engine::ClassRegistry::Instance();
    for (const auto& component : object.Components()) {
        const engine::Component& dynamic = *component;
        const engine::ClassInfo* info = registry.Find(std::type_index(typeid(dynamic)));
        if (!info || !info->visitComponentFields) continue;
        info->visitComponentFields(
            *component, [&](std::string_view name, engine::FieldRef ref, const engine::FieldMarks& marks) {
                if (!marks.Has(engine::mark::Range)) return;
                std::string value;
                if (const auto* f = std::get_if<float*>(&ref); f && Outside(**f, marks))
                    value = engine::ToString(**f, 3);
                if (const auto* i = std::get_if<int32_t*>(&ref); i && Outside(**i, marks))
                    value = engine::Concat(**i);
                if (value.empty()) return;
                report.Add(file, ContentReport::PathFrom(root, object), engine::Concat(info->name, ".", name),
                           engine::Concat(value, " is outside its range ", engine::ToString(marks.min, 3),
                                          " .. ", engine::ToString(marks.max, 3)));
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
