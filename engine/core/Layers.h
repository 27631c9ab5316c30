#pragma once
// The 32 named physics/render layers. Names come from data at start-up; unknown names give -1.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int Count = 32;
    static int NameToLayer(std::string_view name);
    static std::string_view LayerToName(int layer);
    // Mask of the named layers; unknown names are reported and left out.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static void SetName(int layer, std::string name);
    // {"layers": ["Default", "TransparentFX", ...]} or {"layers": {"8": "MathGate", ...}}.
    static bool Load(const nlohmann::json& document, std::string_view source);
    static void ResetToDefaults();

private:
    static std::array<std::string, Count>& Names();
};

}  // namespace engine
