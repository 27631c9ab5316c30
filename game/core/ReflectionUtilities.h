#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/ClassRegistry.h"

// Classes chosen by name in data (gate types, popup offers), looked up in the class registry.
class ReflectionUtilities {
public:
    // A new object of the registered class with this full name, built with these arguments; null
    // for an empty name, and null (logged) when no class has the name or it is not built that way.
    template <class T, class... Args>
    static std::unique_ptr<T> CreateInstanceFromTypeName(std::string_view typeFullName,
                                                         Args... constructorParameters) {
        if (typeFullName.empty()) return nullptr;
        return engine::ClassRegistry::Instance().Create<T, Args...>(typeFullName,
                                                                    std::move(constructorParameters)...);
    }

    // Every registered class derived from each base, in registration order, base by base; a class
    // deriving from two listed bases is listed twice. Abstract classes are included.
    template <class... Bases>
    static std::vector<const engine::ClassInfo*> GetInheritedClassTypes() {
        std::vector<const engine::ClassInfo*> out;
        (Append(out, engine::ClassRegistry::Instance().SubclassesOf<Bases>()), ...);
        return out;
    }

    // Every registered class other than the base itself that derives from it.
    template <class Base>
    static std::vector<const engine::ClassInfo*> FindDerivedTypes() {
        return engine::ClassRegistry::Instance().SubclassesOf<Base>();
    }

private:
    static void Append(std::vector<const engine::ClassInfo*>& out,
                       const std::vector<const engine::ClassInfo*>& more) {
        out.insert(out.end(), more.begin(), more.end());
    }
};
