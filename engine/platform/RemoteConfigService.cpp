/*
 * Holds a flat set of JSON values by key and converts them to the type the caller asks for.
 * Loading clears the old set, drops entries that cannot be represented and keeps the rest in their
 * JSON form. Conversion happens at each read: the typed getters look the key up, try the
 * conversion through shared helpers and fall back to the caller's default. A missing key is
 * silent, while a value of the wrong type is logged once per key and type until the next load or
 * Clear.
 */
#include "engine/platform/RemoteConfigService.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// Joins array elements into one text: [1, 2, 3] reads as "1_2_3". Text elements containing it are
// refused on load, because splitting the result would give too many parts.
constexpr char ArraySeparator = '_';

std::string Dump(const json& value) {
    // Compact output. The replace handler substitutes invalid UTF-8, where the default handler
    // would throw.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Without a precision, to_chars writes the shortest text that reads back as the same double, so
// 0.1 stays "0.1". The longest such text has 24 characters and fits the buffer.
std::string ShortestText(double value) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, end);
}

// Signed and unsigned integers are read separately, so the full range of both keeps its digits
// instead of passing through a double.
std::string ScalarText(const json& value) {
    switch (value.type()) {
        case json::value_t::string:
            return value.get<std::string>();
        case json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case json::value_t::number_integer:
            return ToString(value.get<int64_t>());
        case json::value_t::number_unsigned:
            return ToString(value.get<uint64_t>());
        case json::value_t::number_float:
            return ShortestText(value.get<double>());
        default:
            return Dump(value);
    }
}

// [true, 2, "a"] becomes "true_2_a", and an empty array becomes empty text.
std::string Text(const json& value) {
    if (!value.is_array()) return ScalarText(value);
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
        if (i > 0) text += ArraySeparator;
        text += ScalarText(value[i]);
    }
    return text;
}

// Why a value cannot be kept, or empty when it can.
std::string Unsupported(const json& value) {
    if (value.is_null()) return "it has no value";
    if (value.is_object()) return "nested objects are not supported";
    if (value.is_number_float() && !std::isfinite(value.get<double>())) return "it is not a finite number";
    if (!value.is_array()) return {};
    // One bad element rejects the whole array, since dropping just that element would shift the
    // positions of those after it. An empty array is accepted.
    for (const json& element : value) {
        if (element.is_string() && element.get<std::string>().find(ArraySeparator) != std::string::npos)
            return "an array text element contains the separator '_'";
        if (!element.is_primitive() || element.is_null() ||
            (element.is_number_float() && !std::isfinite(element.get<double>())))
            return "array elements must be numbers, booleans or texts";
    }
    return {};
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Accepts JSON numbers and texts that parse as one. Booleans and arrays give nothing, and neither
// does text that parses to infinity or NaN.
std::optional<double> AsNumber(const json& value) {
    double number = 0.0;
    if (value.is_number()) {
        number = value.get<double>();
    } else if (!value.is_string() || !ParseDouble(value.get<std::string>(), number)) {
        return std::nullopt;
    }
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

std::optional<int64_t> AsInteger(const json& value) {
    // The library's is_number_integer is also true for unsigned values, so these are excluded here
    // and get their own range check below.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<int64_t>();
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    // Text is tried as an integer before going through a double, which cannot hold every whole
    // number above 2^53: 9007199254740993 would turn into 9007199254740992.
    long long parsed = 0;
    if (value.is_string() && ParseInt(value.get<std::string>(), parsed)) return parsed;
    // "12.0" and 1e3 are whole numbers too; 12.5 is not.
    const std::optional<double> number = AsNumber(value);
    if (!number || std::trunc(*number) != *number) return std::nullopt;
    // The lower bound is inclusive because -2^63 fits exactly. The upper one is exclusive because
    // the largest int64_t is 2^63 - 1, and casting 2^63 itself would be undefined.
    if (*number < -9223372036854775808.0 || *number >= 9223372036854775808.0) return std::nullopt;
    return static_cast<int64_t>(*number);
}

}  // namespace

bool RemoteConfigService::Load(const std::string& path) {
    // Whatever happens below, nothing from an earlier load survives.
    Clear();
    std::error_code ec;
    // With the error code, exists does not throw; a path that cannot be examined counts as no
    // file.
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        LogInfo("Remote config: no file at '", path, "'; every value keeps its default");
        return false;
    }
    const std::optional<json> document =
        JsonFile::Load(path, "Remote config", "ignored, every value keeps its default");
    return document && LoadFromJson(*document, path);
}

// Clearing comes first, so a refused document leaves the service empty rather than with its old
// values. A single unsupported entry is only skipped, and the load still succeeds.
bool RemoteConfigService::LoadFromJson(const json& document, std::string_view source) {
    Clear();
    if (!document.is_object()) {
        LogError("Remote config: '", source, "' must be a JSON object of key -> value, not ",
                 document.type_name(), "; ignored, every value keeps its default");
        return false;
    }
    std::map<std::string, json, std::less<>> values;
    for (const auto& [key, value] : document.items()) {
        if (const std::string why = Unsupported(value); !why.empty()) {
            LogWarning("Remote config: '", source, "': key \"", Excerpt(key), "\" dropped: ", why);
            continue;
        }
        values.emplace(key, value);
    }
    values_ = std::move(values);
    LogInfo("Remote config: ", values_.size(), " values from '", source, "'");
    return true;
}

void RemoteConfigService::Clear() {
    values_.clear();
    // Forgetting the warnings lets a mismatch in newly loaded values be reported again.
    warned_.clear();
}

// The returned pointer refers into the map and is valid only until the next load or Clear.
const json* RemoteConfigService::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool RemoteConfigService::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

void RemoteConfigService::WarnMismatch(std::string_view key, const json& value, std::string_view type,
                                       std::string_view defaultText) const {
    // A getter polled every frame must not flood the log.
    std::string id = Concat(key, '\n', type);
    // The insert fails when this key and type were already reported. Reading one key as both a
    // float and a boolean can therefore warn twice, once for each type.
    if (!warned_.insert(std::move(id)).second) return;
    LogWarning("Remote config: value ", Excerpt(Dump(value)), " of \"", key, "\" is not a valid ", type,
               "; using the default ", defaultText);
}

std::string RemoteConfigService::GetString(std::string_view key, std::string_view defaultValue) const {
    const json* value = Find(key);
    // Needs no mismatch warning, since every kind of value that loading keeps has a text form.
    return value ? Text(*value) : std::string(defaultValue);
}

// Lets the caller tell a missing key from a stored empty text, which GetString with an empty
// default cannot.
std::optional<std::string> RemoteConfigService::GetRawText(std::string_view key) const {
    const json* value = Find(key);
    if (!value) return std::nullopt;
    return Text(*value);
}

bool RemoteConfigService::GetBool(std::string_view key, bool defaultValue) const {
    const json* value = Find(key);
    if (!value) return defaultValue;
    if (value->is_boolean()) return value->get<bool>();
    // Text is compared without regard to ASCII case or surrounding space. Other values fall
    // through to the number test, where 1, 1.0 and "1" mean true, 0 means false, and 2 is a
    // mismatch.
    const std::string text = value->is_string() ? Lower(Trim(value->get<std::string>())) : std::string();
    if (text == "true") return true;
    if (text == "false") return false;
    if (const std::optional<int64_t> number = AsInteger(*value); number && (*number == 0 || *number == 1))
        return *number == 1;
    WarnMismatch(key, *value, "boolean", ToString(defaultValue));
    return defaultValue;
}

int32_t RemoteConfigService::GetInt(std::string_view key, int32_t defaultValue) const {
    const json* value = Find(key);
    if (!value) return defaultValue;
    const std::optional<int64_t> number = AsInteger(*value);
    // Range-checked before narrowing: 3000000000 is a valid 64-bit value but yields the default
    // here instead of wrapping to a negative number.
    if (number && *number >= std::numeric_limits<int32_t>::min() &&
        *number <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(*number);
    WarnMismatch(key, *value, "32-bit integer", ToString(defaultValue));
    return defaultValue;
}

int64_t RemoteConfigService::GetLong(std::string_view key, int64_t defaultValue) const {
    const json* value = Find(key);
    if (!value) return defaultValue;
    const std::optional<int64_t> number = AsInteger(*value);
    if (number) return *number;
    WarnMismatch(key, *value, "64-bit integer", ToString(defaultValue));
    return defaultValue;
}

float RemoteConfigService::GetFloat(std::string_view key, float defaultValue) const {
    const json* value = Find(key);
    if (!value) return defaultValue;
    const std::optional<double> number = AsNumber(*value);
    // A double such as 1e39 lies beyond the float range and gives the default. Values within it
    // may still lose precision in the cast.
    if (number && std::fabs(*number) <= std::numeric_limits<float>::max()) return static_cast<float>(*number);
    WarnMismatch(key, *value, "float", ToString(defaultValue));
    return defaultValue;
}

double RemoteConfigService::GetDouble(std::string_view key, double defaultValue) const {
    const json* value = Find(key);
    if (!value) return defaultValue;
    const std::optional<double> number = AsNumber(*value);
    // AsNumber has already refused non-finite results, so no further range check is needed.
    if (number) return *number;
    WarnMismatch(key, *value, "double", ToString(defaultValue));
    return defaultValue;
}

}  // namespace engine
