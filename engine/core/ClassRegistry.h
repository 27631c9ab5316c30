#pragma once
// Maps full class names to factories, base classes and field readers. Classes are registered
// from explicit lists in a fixed order, because listing order is behaviour (offers, options).
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/JsonFieldPlan.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Reflection.h"

namespace engine {

struct ClassInfo {
    std::string name;
    std::type_index type;
    std::vector<std::type_index> bases;  // every registered ancestor, nearest first
    std::function<std::unique_ptr<Component>()> createComponent;
    // Reads fields into an object of exactly this class (passed as Component& for components). With a
    // plan, the read follows it once it is ready and makes it otherwise.
    std::function<void(Component&, const nlohmann::json&, JsonReadContext&, JsonFieldPlan*)>
        readComponentFields;
    std::function<void(Component&, const FieldRefFn&)> visitComponentFields;
    std::any factory;  // std::function<std::unique_ptr<Base>(Args...)> for classes built with arguments

    bool IsA(std::type_index t) const;
    bool IsComponent() const { return static_cast<bool>(createComponent); }
};

class ClassRegistry {
public:
    static ClassRegistry& Instance();

    // A component class; its fields come from Reflect() when it has one.
    template <class T, class... Bases>
    ClassInfo& RegisterComponent(std::string name) {
        ClassInfo& info = Add(std::move(name), typeid(T), {std::type_index(typeid(Bases))...});
        info.createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        info.readComponentFields = [](Component& c, const nlohmann::json& j, JsonReadContext& ctx,
                                      JsonFieldPlan* plan) {
            if (plan && plan->Ready()) {
                PlannedFieldReader reader(j, *plan, ctx);
                if constexpr (Reflectable<T>) static_cast<T&>(c).Reflect(reader);
            } else if (plan && !plan->Unusable()) {
                PlanningFieldReader reader(j, *plan, ctx);
                if constexpr (Reflectable<T>) static_cast<T&>(c).Reflect(reader);
                reader.Finish({"type"});
            } else {
                JsonFieldReader reader(j, ctx);
                if constexpr (Reflectable<T>) static_cast<T&>(c).Reflect(reader);
                reader.ReportUnknown({"type"});
            }
        };
        info.visitComponentFields = [](Component& c, const FieldRefFn& fn) {
            if constexpr (Reflectable<T>) VisitFields(static_cast<T&>(c), fn);
        };
        return info;
    }

    // A plain class built with arguments through `factory`, listed under Base.
    template <class T, class Base, class... Args>
    ClassInfo& RegisterClass(std::string name, std::function<std::unique_ptr<Base>(Args...)> factory) {
        ClassInfo& info = Add(std::move(name), typeid(T), {std::type_index(typeid(Base))});
        info.factory = std::move(factory);
        return info;
    }
    // A plain class with no factory, only so that it can be named and listed (an abstract base).
    template <class T, class... Bases>
    ClassInfo& RegisterAbstract(std::string name) {
        return Add(std::move(name), typeid(T), {std::type_index(typeid(Bases))...});
    }

    const ClassInfo* Find(std::string_view name) const;
    const ClassInfo* Find(std::type_index type) const;
    template <class T>
    const ClassInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    // Full name of an object's dynamic class, or empty when it was never registered.
    std::string_view NameOf(const Component& c) const;

    // Registered classes derived from Base, in registration order.
    template <class Base>
    std::vector<const ClassInfo*> SubclassesOf() const {
        std::vector<const ClassInfo*> out;
        for (const auto& info : classes_)
            if (info->IsA(typeid(Base)) && info->type != std::type_index(typeid(Base)))
                out.push_back(info.get());
        return out;
    }

    std::unique_ptr<Component> CreateComponent(std::string_view name) const;

    // Builds a class registered with RegisterClass<T, Base, Args...>; nullptr (logged) when the
    // name is unknown or the arguments do not match its factory.
    template <class Base, class... Args>
    std::unique_ptr<Base> Create(std::string_view name, Args... args) const {
        const ClassInfo* info = Find(name);
        if (!info) {
            ReportMissing(name);
            return nullptr;
        }
        const auto* factory = std::any_cast<std::function<std::unique_ptr<Base>(Args...)>>(&info->factory);
        if (!factory) {
            ReportBadFactory(name);
            return nullptr;
        }
        return (*factory)(std::forward<Args>(args)...);
    }

    void Clear();

private:
    ClassInfo& Add(std::string name, std::type_index type, std::vector<std::type_index> directBases);
    static void ReportMissing(std::string_view name);
    static void ReportBadFactory(std::string_view name);
    void IndexByType();

    std::vector<std::unique_ptr<ClassInfo>> classes_;
    // Templates look a class up for every component they build; the list is long.
    std::unordered_map<std::string_view, const ClassInfo*> byName_;
    // The first registration of a type answers for it, as the list order has it.
    std::unordered_map<std::type_index, const ClassInfo*> byType_;
};

}  // namespace engine
