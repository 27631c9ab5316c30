/*
 * Takes one reflected field at a time from its marks to a remote answer and back into the field.
 * ApplyRemoteConfigForField asks IsBound first, builds the key with RemoteKey, then picks the
 * binding by the field's type. Each request carries the field's current value, and numbers and
 * arrays are written only after their range check, so a refused answer leaves the field as it was.
 * JoinArray and ParseArrayData are the two directions of the array text.
 */
#include "game/core/RemoteConfigHelper.h"

#include <charconv>
#include <cmath>
#include <type_traits>
#include <variant>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/RemoteConfigService.h"
#include "game/core/DiscardRemoteConfigAttribute.h"
#include "game/core/NamePrefixRemoteConfigAttribute.h"
#include "game/core/RemoteConfigParameterAttribute.h"

namespace {

template <class Element>
std::string JoinArray(const std::vector<Element>& values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        // The separator goes before each element but the first, so {0, 80, 100} gives "0_80_100"
        // with nothing trailing that would read back as an empty piece.
        if (i > 0) text += RemoteConfigHelper::ArraySeperatorChar;
        // The shortest form of a double takes at most 24 characters, so 64 is enough for the three
        // element types and the error code needs no check.
        char buf[64];
        // Shortest text that reads back as the same value, "." as decimal point.
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, values[i]);
        text.append(buf, end);
    }
    return text;
}

template <class Element>
bool ParsePiece(std::string_view piece, Element& out) {
    // std::from_chars takes a leading minus but no plus, so one plus is dropped by hand: "+5"
    // gives 5. The second sign check is needed because "+-5" would otherwise be read as -5.
    if (!piece.empty() && piece.front() == '+') {
        piece.remove_prefix(1);
        if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) return false;
    }
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), out);
    // Parsing stops at the first character that does not fit, so success alone is not enough:
    // "1.5" as an integer yields 1 with ".5" left over, and the end check refuses it. Empty pieces
    // and numbers too large for the type arrive here as errors.
    if (ec != std::errc() || end != piece.data() + piece.size()) return false;
    // std::from_chars also accepts "inf" and "nan", which are refused here.
    if constexpr (std::is_floating_point_v<Element>) return std::isfinite(out);
    return true;
}

std::string RangeText(const engine::FieldMarks& marks) {
    return engine::Concat(engine::ToString(marks.min), " .. ", engine::ToString(marks.max));
}

// The answer, unless the field's range refuses it: the shipped value is then kept.
template <class Number>
void BindNumber(std::string_view key, Number& field, Number answer, const engine::FieldMarks& marks) {
    if (marks.Admits(answer)) {
        field = answer;
        return;
    }
    engine::LogWarning("Remote config: \"", key, "\" = ", answer, " is outside its range ", RangeText(marks),
                       "; keeping ", field);
}

template <class Element>
void BindArray(std::string_view key, std::vector<Element>& field, const engine::FieldMarks& marks,
               const engine::RemoteConfigService& service) {
    // This text serves twice: it goes to the service with the key, and it is what the answer is
    // compared with to see whether anything changed.
    const std::string current = RemoteConfigHelper::GetArrayDefaultData(field);
    const std::string answer = service.GetString(key, current);
    // The current text reads back as the current array, so only a different answer can change it.
    if (answer == current) return;
    // An empty array has empty text, so the warnings show "[]" instead of nothing.
    const std::string kept = current.empty() ? "[]" : current;
    // An empty answer for a non-empty array fails to parse, so a remote value cannot clear an
    // array.
    std::optional<std::vector<Element>> parsed = RemoteConfigHelper::ParseArrayData<Element>(answer);
    if (!parsed) {
        engine::LogWarning("Remote config: \"", key, "\" = \"", engine::Excerpt(answer),
                           "\" is not a list of numbers joined by '_'; keeping ", kept);
        return;
    }
    // Every element is checked before the field is touched, so one bad element refuses the whole
    // list and the array is never half updated.
    for (const Element element : *parsed) {
        if (marks.Admits(element)) continue;
        engine::LogWarning("Remote config: \"", key, "\" = \"", engine::Excerpt(answer), "\" holds ", element,
                           ", outside its range ", RangeText(marks), "; keeping ", kept);
        return;
    }
    field = std::move(*parsed);
}

}  // namespace

bool RemoteConfigHelper::IsBound(const engine::FieldMarks& marks, bool autoRemoteConfig) {
    if (!autoRemoteConfig && !marks.Has(RemoteConfigParameterAttribute::Flag)) return false;
    // Discarding is tested last and wins: a field carrying both marks stays unbound.
    return !marks.Has(DiscardRemoteConfigAttribute::Flag);
}

std::string RemoteConfigHelper::RemoteKey(std::string_view fieldName, const engine::FieldMarks& marks) {
    // Without the prefix flag the marks' text is ignored. With it, prefix "A_" and field "Speed"
    // give "A_Speed".
    if (!marks.Has(NamePrefixRemoteConfigAttribute::Flag)) return std::string(fieldName);
    return engine::Concat(marks.text, fieldName);
}

void RemoteConfigHelper::ApplyRemoteConfigForField(std::string_view name, const engine::FieldRef& field,
                                                   const engine::FieldMarks& marks, bool autoRemoteConfig,
                                                   const engine::RemoteConfigService& service) {
    if (!IsBound(marks, autoRemoteConfig)) return;
    const std::string key = RemoteKey(name, marks);
    std::visit(
        [&](const auto& ref) {
            using R = std::decay_t<decltype(ref)>;
            if constexpr (std::is_pointer_v<R>) {
                using T = std::remove_pointer_t<R>;
                // The field view holds a pointer, so writing to this reference changes the
                // configuration object itself.
                T& value = *ref;
                if constexpr (std::is_same_v<T, bool>) {
                    value = service.GetBool(key, value);
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    BindNumber(key, value, service.GetInt(key, value), marks);
                } else if constexpr (std::is_same_v<T, int64_t>) {
                    BindNumber(key, value, service.GetLong(key, value), marks);
                } else if constexpr (std::is_same_v<T, float>) {
                    BindNumber(key, value, service.GetFloat(key, value), marks);
                } else if constexpr (std::is_same_v<T, double>) {
                    BindNumber(key, value, service.GetDouble(key, value), marks);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    std::string answer = service.GetString(key, value);
                    // An empty answer keeps the current text, so a remote value cannot blank a
                    // string.
                    if (!answer.empty()) value = std::move(answer);
                } else if constexpr (std::is_same_v<T, std::vector<int32_t>> ||
                                     std::is_same_v<T, std::vector<float>> ||
                                     std::is_same_v<T, std::vector<double>>) {
                    BindArray(key, value, marks, service);
                }
                // Arrays of texts, vectors and colours are not bound.
            }
            // Neither are enumerations nor types without a field view.
        },
        field);
}

std::string RemoteConfigHelper::GetArrayDefaultData(const std::vector<int32_t>& values) {
    return JoinArray(values);
}
std::string RemoteConfigHelper::GetArrayDefaultData(const std::vector<float>& values) {
    return JoinArray(values);
}
std::string RemoteConfigHelper::GetArrayDefaultData(const std::vector<double>& values) {
    return JoinArray(values);
}

template <class Element>
std::optional<std::vector<Element>> RemoteConfigHelper::ParseArrayData(std::string_view arrayData) {
    if (arrayData.empty()) return std::nullopt;
    std::vector<Element> values;
    size_t start = 0;
    while (true) {
        // For "0_80_100" the separators are found at 1 and 4, so the pieces start at 0, 2 and 5;
        // the last search finds none and ends the loop after its piece is stored. With a trailing
        // separator, as in "5_", start equals the text's length, which substr allows, and the
        // empty piece refuses the list.
        const size_t end = arrayData.find(ArraySeperatorChar, start);
        const std::string piece = engine::RemoveWhiteSpace(
            arrayData.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        Element value{};
        if (!ParsePiece(piece, value)) return std::nullopt;
        values.push_back(value);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return values;
}

// The template's body is in this source file, so other files can link only against the element
// types instantiated here. A new element type needs its own line.
template std::optional<std::vector<int32_t>> RemoteConfigHelper::ParseArrayData<int32_t>(std::string_view);
template std::optional<std::vector<float>> RemoteConfigHelper::ParseArrayData<float>(std::string_view);
template std::optional<std::vector<double>> RemoteConfigHelper::ParseArrayData<double>(std::string_view);

const engine::RemoteConfigService& RemoteConfigHelper::DefaultService() {
    return engine::PlatformServices::RemoteConfig();
}
