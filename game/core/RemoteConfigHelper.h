#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {
class RemoteConfigService;
}

// Overrides a configuration object's reflected fields with remote values, with no per-field code.
// Key = field name, or the mark's prefix followed by the name for NamePrefixRemoteConfigAttribute
// fields. Booleans, 32/64-bit integers, floats, doubles and texts are bound; arrays of integers,
// floats and doubles travel as text joined by ArraySeperatorChar ("0_80_100"); other types are
// skipped. A value that does not fit its field, or falls outside the field's range mark (for an
// array: any element), keeps the field's value and is reported once.
class RemoteConfigHelper {
public:
    static constexpr char ArraySeperatorChar = '_';

    // Binds the fields T::Reflect lists (a base class binds only its own fields). With
    // autoRemoteConfig false only fields marked RemoteConfigParameterAttribute are bound; fields
    // marked DiscardRemoteConfigAttribute never are. The service defaults to the platform's.
    template <engine::Reflectable T>
    static void ApplyRemoteConfigForInstance(T& instance, bool autoRemoteConfig) {
        ApplyRemoteConfigForInstance(instance, autoRemoteConfig, DefaultService());
    }
    template <engine::Reflectable T>
    static void ApplyRemoteConfigForInstance(T& instance, bool autoRemoteConfig,
                                             const engine::RemoteConfigService& service) {
        engine::VisitFields(instance,
                            [autoRemoteConfig, &service](std::string_view name, engine::FieldRef field,
                                                         const engine::FieldMarks& marks) {
                                ApplyRemoteConfigForField(name, field, marks, autoRemoteConfig, service);
                            });
    }

    static void ApplyRemoteConfigForField(std::string_view name, const engine::FieldRef& field,
                                          const engine::FieldMarks& marks, bool autoRemoteConfig,
                                          const engine::RemoteConfigService& service);
    // Whether a field with these marks takes part in a binding.
    static bool IsBound(const engine::FieldMarks& marks, bool autoRemoteConfig);
    static std::string RemoteKey(std::string_view fieldName, const engine::FieldMarks& marks);

    // The array as remote text: elements joined by "_", numbers in their shortest exact form with a
    // decimal point; empty text for an empty array.
    static std::string GetArrayDefaultData(const std::vector<int32_t>& values);
    static std::string GetArrayDefaultData(const std::vector<float>& values);
    static std::string GetArrayDefaultData(const std::vector<double>& values);
    // One element per "_"-separated piece, white space removed, in order. None when the text is
    // empty or a piece is not a number of the element type (an empty array is never valid
    // configuration, and a broken piece would shift every later index).
    template <class Element>
    static std::optional<std::vector<Element>> ParseArrayData(std::string_view arrayData);

private:
    static const engine::RemoteConfigService& DefaultService();
};
