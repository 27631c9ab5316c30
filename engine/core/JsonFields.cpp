/*
 * Turns JSON values into vectors, rotations and colours, and gathers errors and object references
 * while a tree is read. Each error is both logged and kept in the context, so reading can go on
 * and the caller can check afterwards. References work in two steps: AddReference queues them
 * during the read, and ResolveReferences looks them up and empties the queue. The value readers
 * write their output only on success, so a bad value leaves the field as it was.
 */
#include "engine/core/JsonFields.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

std::string JsonReadContext::Where(std::string_view field) const {
    return Where(*source_, object, component, field);
}

std::string JsonReadContext::Where(const std::string& source, const GameObject* object,
                                   std::string_view component, std::string_view field) {
    // Empty parts are left out; a full message place looks like: level.json: object "Root/Door":
    // component Light: field "color".
    std::string where = source;
    if (object) {
        const std::string path = object->Path();
        if (!path.empty()) where += Concat(": object \"", path, "\"");
    }
    if (!component.empty()) where += Concat(": component ", component);
    if (!field.empty()) where += Concat(": field \"", field, "\"");
    return where;
}

void JsonReadContext::Error(std::string_view field, std::string_view message) {
    std::string text = Concat(Where(field), ": ", message);
    LogError(text);
    errors_.push_back(std::move(text));
}

void JsonReadContext::AddReference(std::string path, std::string_view field,
                                   std::function<bool(GameObject&)> assign, const void* target) {
    // The root, source, object and component are captured now because the context moves on before
    // the reference is resolved. The component name is only a view, so its text must outlive the
    // queue.
    references_.push_back({std::move(path), referenceRoot, std::move(assign), target, source_, object,
                           component, std::string(field)});
}

void JsonReadContext::DropReferencesInto(const void* begin, const void* end) {
    // std::less gives a total order even for pointers into unrelated storage, where the built-in <
    // does not.
    const std::less<const void*> before;
    std::erase_if(references_, [&](const PendingReference& ref) {
        return ref.target && !before(ref.target, begin) && before(ref.target, end);
    });
}

void JsonReadContext::ResolveReferences() {
    for (auto& ref : references_) {
        GameObject* target = nullptr;
        // Without a root the target stays null and is reported below as dangling. An empty path or
        // "." is the root itself, "/A/B" is searched in the scene as "A/B", and other paths start
        // at the root's transform.
        if (!ref.root) {
        } else if (ref.path.empty() || ref.path == ".") {
            target = ref.root;
        } else if (ref.path.front() == '/') {
            target = ref.root->scene().Find(std::string_view(ref.path).substr(1));
        } else if (Transform* t = ref.root->transform().Find(ref.path)) {
            target = &t->gameObject();
        }
        if (!target) {
            std::string text = Concat(Where(*ref.source, ref.object, ref.component, ref.field),
                                      ": reference \"", ref.path, "\" names no object");
            LogError(text);
            errors_.push_back(std::move(text));
            continue;
        }
        if (!ref.assign(*target)) {
            std::string text = Concat(Where(*ref.source, ref.object, ref.component, ref.field), ": object \"",
                                      ref.path, "\" has no component of the referenced type");
            LogError(text);
            errors_.push_back(std::move(text));
        }
    }
    references_.clear();
}

namespace detail {

std::string_view TypeName(const nlohmann::json& j) {
    return j.type_name();
}

bool ReadFloats(const nlohmann::json& j, float* out, size_t count, JsonReadContext& ctx,
                std::string_view field) {
    static constexpr const char* names[] = {"x", "y", "z", "w"};
    // Values are staged here so that a bad later element cannot leave the output half written;
    // count must not exceed 4.
    float values[4] = {};
    if (j.is_array() && j.size() == count) {
        for (size_t i = 0; i < count; ++i) {
            if (!j[i].is_number() || !std::isfinite(j[i].get<double>())) {
                ctx.Error(field, Concat("element ", i, " is not a finite number"));
                return false;
            }
            values[i] = j[i].get<float>();
        }
    } else if (j.is_object()) {
        for (size_t i = 0; i < count; ++i) {
            const auto it = j.find(names[i]);
            // A missing member reads as 0 rather than keeping the field's old value: {"y": 2} read
            // as three floats gives 0, 2, 0.
            if (it == j.end()) continue;
            if (!it->is_number() || !std::isfinite(it->get<double>())) {
                ctx.Error(field, Concat("\"", names[i], "\" is not a finite number"));
                return false;
            }
            values[i] = it->get<float>();
        }
    } else {
        ctx.Error(field, Concat("expected an array of ", count, " numbers, found ", TypeName(j)));
        return false;
    }
    for (size_t i = 0; i < count; ++i) out[i] = values[i];
    return true;
}

bool ReadQuat(const nlohmann::json& j, Quat& out, JsonReadContext& ctx, std::string_view field) {
    if (j.is_array() && j.size() == 3) {
        Vec3 euler;
        if (!ReadFloats(j, &euler.x, 3, ctx, field)) return false;
        out = math::Euler(euler);
        return true;
    }
    Vec4 v;
    if (!ReadFloats(j, &v.x, 4, ctx, field)) return false;
    // JSON holds x, y, z, w but the constructor takes w first: [0, 0, 0, 1] becomes Quat(1, 0, 0,
    // 0), the identity.
    out = math::Sanitize(Quat(v.w, v.x, v.y, v.z));
    return true;
}

bool ReadColor(const nlohmann::json& j, Color& out, JsonReadContext& ctx, std::string_view field) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s.front() == '#') s.erase(0, 1);
        unsigned long value = 0;
        // Checked before std::stoul, which would throw on text with no digits and stop quietly at
        // the first bad character.
        const bool hexOk = (s.size() == 6 || s.size() == 8) &&
                           s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
        if (!hexOk) {
            ctx.Error(field, Concat("\"", j.get<std::string>(), "\" is not a #RRGGBB or #RRGGBBAA colour"));
            return false;
        }
        value = std::stoul(s, nullptr, 16);
        if (s.size() == 6) {
            out = Color::FromRgb(static_cast<uint32_t>(value));
        } else {
            // The last two digits are alpha: "#11223380" gives the colour 0x112233 and alpha 0x80
            // / 255, about 0.5.
            out = Color::FromRgb(static_cast<uint32_t>(value >> 8), (value & 0xff) / 255.f);
        }
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Three-element arrays leave the fourth value at 1, so the colour is opaque.
        float v[4] = {1.f, 1.f, 1.f, 1.f};
        if (!ReadFloats(j, v, j.size(), ctx, field)) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    ctx.Error(field, Concat("expected a colour, found ", TypeName(j)));
    return false;
}

}  // namespace detail
}  // namespace engine
