#pragma once
// Reads a JSON document from a file. Every loader of data files goes through it, so a missing or
// damaged file is reported the same way everywhere: once, with the file, the reason and what the
// game does instead.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class JsonFile {
public:
    // The document in `path`; otherwise nullopt, after logging one error:
    //   "<what>: cannot open '<path>' (<reason>); <fallback>"
    //   "<what>: '<path>' is not valid JSON (<line and column>: <why>); <fallback>"
    static std::optional<nlohmann::json> Load(const std::string& path, std::string_view what,
                                              std::string_view fallback);
};

}  // namespace engine
