/*
 * Keeps the registered classes in a list that owns them, with two maps for lookup by name and by
 * type. Add fills in a class's ancestors from its direct bases and indexes it; the registration
 * templates then attach the factories to the entry it returns. Lookups answer null or an empty
 * name for an unknown class. The maps borrow names and pointers from the list, so both must change
 * together with it.
 */
#include "engine/core/ClassRegistry.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

bool ClassInfo::IsA(std::type_index t) const {
    return type == t || std::find(bases.begin(), bases.end(), t) != bases.end();
}

ClassRegistry& ClassRegistry::Instance() {
    static ClassRegistry registry;
    return registry;
}

ClassInfo& ClassRegistry::Add(std::string name, std::type_index type,
                              std::vector<std::type_index> directBases) {
    bool replaced = false;
    if (const ClassInfo* existing = Find(name)) {
        LogWarning("ClassRegistry: \"", name, "\" registered twice; the later registration wins");
        // The map's key is a view of the old entry's name, so it has to go before the entry that
        // holds the text is freed.
        byName_.erase(existing->name);
        std::erase_if(classes_, [existing](const auto& c) { return c.get() == existing; });
        replaced = true;
    }
    // Held by pointer so that its address, and the name the map views, stay put when the list
    // grows.
    auto info = std::make_unique<ClassInfo>(ClassInfo{std::move(name), type, {}, {}, {}, {}, {}});
    for (std::type_index base : directBases) {
        info->bases.push_back(base);
        // Ancestors are copied at this moment, so a base must be registered before its derived
        // classes; otherwise only the base itself is recorded.
        if (const ClassInfo* baseInfo = Find(base))
            for (std::type_index ancestor : baseInfo->bases)
                if (!info->IsA(ancestor)) info->bases.push_back(ancestor);
    }
    classes_.push_back(std::move(info));
    const ClassInfo& added = *classes_.back();
    byName_[added.name] = &added;
    // After a replacement the type map is rebuilt from the list, since it may still point to the
    // freed entry or hide another registration of that type.
    if (replaced)
        IndexByType();
    else
        byType_.try_emplace(added.type, &added);
    return *classes_.back();
}

void ClassRegistry::IndexByType() {
    byType_.clear();
    for (const auto& c : classes_) byType_.try_emplace(c->type, c.get());
}

const ClassInfo* ClassRegistry::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it != byName_.end() ? it->second : nullptr;
}

const ClassInfo* ClassRegistry::Find(std::type_index type) const {
    const auto it = byType_.find(type);
    return it != byType_.end() ? it->second : nullptr;
}

std::string_view ClassRegistry::NameOf(const Component& c) const {
    const ClassInfo* info = Find(std::type_index(typeid(c)));
    return info ? std::string_view(info->name) : std::string_view{};
}

std::unique_ptr<Component> ClassRegistry::CreateComponent(std::string_view name) const {
    const ClassInfo* info = Find(name);
    // Classes registered with arguments or as abstract have no component factory, so they give
    // null here, like unknown names, and nothing is logged.
    if (!info || !info->createComponent) return nullptr;
    return info->createComponent();
}

void ClassRegistry::ReportMissing(std::string_view name) {
    LogError("ClassRegistry: no class named \"", name, "\"");
}

void ClassRegistry::ReportBadFactory(std::string_view name) {
    LogError("ClassRegistry: \"", name, "\" cannot be built with these arguments");
}

void ClassRegistry::Clear() {
    byName_.clear();
    byType_.clear();
    classes_.clear();
}

}  // namespace engine
