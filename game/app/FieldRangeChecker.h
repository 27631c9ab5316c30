#pragma once
#include <string_view>

#include "engine/core/Reflection.h"

namespace engine {
class GameObject;
}
class ContentReport;

// Every number a class marks with a range and a file sets outside it: the code that reads such a
// field clamps it (or misbehaves) at run time, so the value written is not the value played. The
// configuration assets carry the same ranges that the remote binding enforces.
class FieldRangeChecker {
public:
    // The tree as the file wrote it, before any level building corrects a field.
    void Check(std::string_view file, const engine::GameObject& root, ContentReport& report) const;
    // A configuration asset as loaded; `owner` ("GameConfigs.") goes in front of each field name.
    template <engine::Reflectable T>
    void CheckAsset(std::string_view file, std::string_view objectPath, std::string_view owner, T& asset,
                    ContentReport& report) const {
        engine::VisitFields(
            asset, [&](std::string_view name, engine::FieldRef ref, const engine::FieldMarks& marks) {
                CheckField(file, objectPath, owner, name, ref, marks, report);
            });
    }
    // One field of a component or an asset.
    static void CheckField(std::string_view file, std::string_view objectPath, std::string_view owner,
                           std::string_view name, const engine::FieldRef& ref,
                           const engine::FieldMarks& marks, ContentReport& report);
};
