#pragma once
// Identifier of a named shader property ("_Color", "_MainTex"): resolve once, keep the number.
#include <string>
#include <string_view>

namespace engine {

class PropertyId {
public:
    PropertyId() = default;
    // Resolves the name; for hot paths keep the result (static const PropertyId id = ...).
    PropertyId(std::string_view name) : value_(Resolve(name)) {}
    PropertyId(const char* name) : value_(Resolve(name)) {}
    PropertyId(const std::string& name) : value_(Resolve(name)) {}

    static PropertyId Get(std::string_view name) { return PropertyId(name); }

    int Value() const { return value_; }
    bool Valid() const { return value_ >= 0; }
    const std::string& Name() const;

    friend bool operator==(PropertyId a, PropertyId b) { return a.value_ == b.value_; }

private:
    static int Resolve(std::string_view name);
    int value_ = -1;
};

}  // namespace engine
