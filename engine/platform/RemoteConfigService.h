#pragma once
// Remote values by key, read once from a JSON object of key -> value (a stand-in for the
// publisher's remote configuration). Every getter takes a default and returns it when the key is
// absent or its value does not fit the type asked for; a misfit is logged once per key and type.
// Values may be JSON numbers, booleans, strings ("12", "true", "2_4_8") or arrays of scalars,
// which read as text with "_" between the elements.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class RemoteConfigService {
public:
    // Replaces the values with the file's. A missing file leaves every getter at its default (info
    // line); a malformed one (bad JSON, not an object) is reported and ignored as a whole, with the
    // same result. Entries that cannot be values (null, nested objects) are dropped with a warning.
    bool Load(const std::string& path);
    // The same from a parsed document; `source` names it in log lines.
    bool LoadFromJson(const nlohmann::json& document, std::string_view source);
    void Clear();

    bool Has(std::string_view key) const;
    size_t Size() const { return values_.size(); }

    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    bool GetBool(std::string_view key, bool defaultValue) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    int64_t GetLong(std::string_view key, int64_t defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    double GetDouble(std::string_view key, double defaultValue) const;
    // The value as text (numbers in their shortest exact form, arrays joined by "_"); none when absent.
    std::optional<std::string> GetRawText(std::string_view key) const;

private:
    const nlohmann::json* Find(std::string_view key) const;
    void WarnMismatch(std::string_view key, const nlohmann::json& value, std::string_view type,
                      std::string_view defaultText) const;

    std::map<std::string, nlohmann::json, std::less<>> values_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
