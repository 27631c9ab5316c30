#pragma once
#include <string_view>

namespace engine {
class GameObject;
}
class ContentReport;

// Every number a class marks with a range and a file sets outside it: the code that reads such a
// field clamps it (or misbehaves) at run time, so the value written is not the value played.
class FieldRangeChecker {
public:
    // The tree as the file wrote it, before any level building corrects a field.
    void Check(std::string_view file, const engine::GameObject& root, ContentReport& report) const;
};
