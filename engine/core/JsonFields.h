#pragma once
// Reads reflected fields from JSON values, reporting every problem with file, object and field.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/TemplateRef.h"

namespace engine {

// Where a read happens and what it found wrong; references are resolved after the whole tree exists.
class JsonReadContext {
public:
    struct PendingReference {
        std::string path;  // relative to the template root it was written in
        GameObject* root;  // that root
        std::function<bool(GameObject&)> assign;
        const void* target = nullptr;  // the field the reference is written into
        // Where it was read, spelled out only for a message: a level reads thousands of references.
        std::shared_ptr<const std::string> source;
        const GameObject* object = nullptr;
        std::string_view component;
        std::string field;
    };

    explicit JsonReadContext(std::string source)
        : source_(std::make_shared<const std::string>(std::move(source))) {}

    const std::string& Source() const { return *source_; }
    // The file the errors from now on are in (a nested template's, while it is read).
    void SetSource(std::string source) { source_ = std::make_shared<const std::string>(std::move(source)); }
    // The source shared, to be put back without a copy once a nested template is read.
    const std::shared_ptr<const std::string>& SharedSource() const { return source_; }
    void SetSource(std::shared_ptr<const std::string> source) { source_ = std::move(source); }
    // The object and component being read; the object's path is only spelled out for a message.
    const GameObject* object = nullptr;
    std::string_view component;
    GameObject* referenceRoot = nullptr;

    void Error(std::string_view field, std::string_view message);
    bool HasErrors() const { return !errors_.empty(); }
    const std::vector<std::string>& Errors() const { return errors_; }
    std::string Where(std::string_view field) const;

    // A reference in `field` of the object and component being read.
    void AddReference(std::string path, std::string_view field, std::function<bool(GameObject&)> assign,
                      const void* target);
    // Forgets the references still to be written into [begin, end): an override is replacing that
    // storage, so they would write into freed memory.
    void DropReferencesInto(const void* begin, const void* end);
    // Resolves every pending reference; a dangling one is an error.
    void ResolveReferences();

private:
    static std::string Where(const std::string& source, const GameObject* object, std::string_view component,
                             std::string_view field);

    std::shared_ptr<const std::string> source_;
    std::vector<std::string> errors_;
    std::vector<PendingReference> references_;
};

template <class T>
bool ReadJsonValue(const nlohmann::json& j, T& out, JsonReadContext& ctx, std::string_view field);

// The Reflect() visitor that reads one JSON object's members into the visited fields.
class JsonFieldReader {
public:
    JsonFieldReader(const nlohmann::json& object, JsonReadContext& ctx) : object_(object), ctx_(ctx) {}

    template <class T>
    void operator()(std::string_view name, T& field, const FieldMarks& = {}) {
        if (const nlohmann::json* value = Claim(name)) ReadJsonValue(*value, field, ctx_, name);
    }

    // The member named `name`, counted as read; nullptr when there is none.
    const nlohmann::json* Claim(std::string_view name) {
        const auto it = object_.find(name);
        if (it == object_.end()) return nullptr;
        claimed_.push_back(&*it);
        return &*it;
    }

    // Members that no field claimed, except the ones listed (e.g. "type"); false when there were any.
    bool ReportUnknown(std::initializer_list<std::string_view> ignored = {}) {
        // Each field is read once, so a count that adds up means every member was claimed.
        size_t expected = claimed_.size();
        for (std::string_view i : ignored) expected += object_.contains(i) ? 1 : 0;
        if (expected == object_.size()) return true;
        bool clean = true;
        for (const auto& [key, value] : object_.items()) {
            if (std::find(claimed_.begin(), claimed_.end(), &value) != claimed_.end()) continue;
            bool skip = false;
            for (std::string_view i : ignored) skip = skip || key == i;
            if (skip) continue;
            ctx_.Error(key, "unknown field");
            clean = false;
        }
        return clean;
    }

private:
    const nlohmann::json& object_;
    JsonReadContext& ctx_;
    // The members read, by address: a template reads thousands of fields, so no names are copied.
    std::vector<const nlohmann::json*> claimed_;
};

template <Reflectable T>
bool ReadReflected(const nlohmann::json& j, T& object, JsonReadContext& ctx,
                   std::initializer_list<std::string_view> ignored = {}) {
    if (!j.is_object()) {
        ctx.Error("", "expected an object");
        return false;
    }
    JsonFieldReader reader(j, ctx);
    object.Reflect(reader);
    reader.ReportUnknown(ignored);
    return true;
}

namespace detail {
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
// Types that read themselves; they get the field's place for messages and keep their value on error.
template <class T>
concept HasFromJson = requires(const nlohmann::json& j, std::string_view where, const T& fallback) {
    { T::FromJson(j, where, fallback) } -> std::same_as<T>;
};

bool ReadFloats(const nlohmann::json& j, float* out, size_t count, JsonReadContext& ctx,
                std::string_view field);
bool ReadColor(const nlohmann::json& j, Color& out, JsonReadContext& ctx, std::string_view field);
bool ReadQuat(const nlohmann::json& j, Quat& out, JsonReadContext& ctx, std::string_view field);
std::string_view TypeName(const nlohmann::json& j);
}  // namespace detail

template <class T>
bool ReadJsonValue(const nlohmann::json& j, T& out, JsonReadContext& ctx, std::string_view field) {
    using detail::TypeName;
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean()) return out = j.get<bool>(), true;
        if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1))
            return out = j.get<long long>() == 1, true;
        ctx.Error(field, Concat("expected a boolean, found ", TypeName(j)));
        return false;
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        U value{};
        if (!ReadJsonValue(j, value, ctx, field)) return false;
        out = static_cast<T>(value);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        long double v = 0;
        if (j.is_number_integer()) {
            v = static_cast<long double>(j.get<long long>());
        } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
            v = j.get<double>();
        } else {
            ctx.Error(field, Concat("expected an integer, found ", TypeName(j)));
            return false;
        }
        if (v < static_cast<long double>(std::numeric_limits<T>::min()) ||
            v > static_cast<long double>(std::numeric_limits<T>::max())) {
            ctx.Error(field, "integer out of range");
            return false;
        }
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) {
            ctx.Error(field, Concat("expected a number, found ", TypeName(j)));
            return false;
        }
        const double v = j.get<double>();
        if (!std::isfinite(v)) {
            ctx.Error(field, "number is not finite");
            return false;
        }
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) {
            ctx.Error(field, Concat("expected a string, found ", TypeName(j)));
            return false;
        }
        out = j.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
        return detail::ReadFloats(j, &out.x, T::length(), ctx, field);
    } else if constexpr (std::is_same_v<T, Quat>) {
        return detail::ReadQuat(j, out, ctx, field);
    } else if constexpr (std::is_same_v<T, Color>) {
        return detail::ReadColor(j, out, ctx, field);
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        if (j.is_null()) return out = {}, true;
        if (!j.is_string()) {
            ctx.Error(field, Concat("expected a template name, found ", TypeName(j)));
            return false;
        }
        out.name = j.get<std::string>();
        return true;
    } else if constexpr (detail::IsHandle<T>::value) {
        using Target = typename detail::IsHandle<T>::Target;
        if (j.is_null()) return out.Reset(), true;
        const nlohmann::json* path = &j;
        if (j.is_object() && j.contains("ref")) path = &j["ref"];
        if (!path->is_string()) {
            ctx.Error(field, Concat("expected a reference path, found ", TypeName(j)));
            return false;
        }
        ctx.AddReference(
            path->get<std::string>(), field,
            [&out](GameObject& go) {
                if constexpr (std::is_same_v<Target, GameObject>) {
                    out = Handle<GameObject>(&go);
                    return true;
                } else if constexpr (std::is_same_v<Target, Transform>) {
                    out = Handle<Transform>(&go.transform());
                    return true;
                } else {
                    Target* c = go.GetComponent<Target>();
                    out = Handle<Target>(c);
                    return c != nullptr;
                }
            },
            &out);
        return true;
    } else if constexpr (detail::IsVector<T>::value) {
        if (!j.is_array()) {
            ctx.Error(field, Concat("expected an array, found ", TypeName(j)));
            return false;
        }
        T values(j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i)
            ok = ReadJsonValue(j[i], values[i], ctx, Concat(field, "[", i, "]")) && ok;
        if (!ok) return false;
        if (!out.empty()) ctx.DropReferencesInto(out.data(), out.data() + out.size());
        out = std::move(values);
        return true;
    } else if constexpr (detail::IsStdArray<T>::value) {
        if (!j.is_array() || j.size() != out.size()) {
            ctx.Error(field, Concat("expected an array of ", out.size()));
            return false;
        }
        bool ok = true;
        for (size_t i = 0; i < out.size(); ++i)
            ok = ReadJsonValue(j[i], out[i], ctx, Concat(field, "[", i, "]")) && ok;
        return ok;
    } else if constexpr (detail::HasFromJson<T>) {
        out = T::FromJson(j, ctx.Where(field), out);
        return true;
    } else if constexpr (Reflectable<T>) {
        if (!j.is_object()) {
            ctx.Error(field, Concat("expected an object, found ", TypeName(j)));
            return false;
        }
        const size_t before = ctx.Errors().size();
        JsonFieldReader reader(j, ctx);
        out.Reflect(reader);
        reader.ReportUnknown();
        return ctx.Errors().size() == before;
    } else {
        static_assert(sizeof(T) == 0, "field type has no JSON reader");
        return false;
    }
}

}  // namespace engine
