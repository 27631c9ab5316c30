#pragma once
// The game's sounds by name, synthesised once at start-up from a JSON file of synth parameters:
//   {"sampleRate": 44100, "clips": [{"name": "Coin", "waveform": "square", ...}, ...]}
// A bad entry is reported with its index and name and skipped; the others still load.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

class ClipLibrary {
public:
    // False (with a logged error) when the file cannot be read or is not a clip list; the
    // library then keeps what it had.
    bool LoadFromFile(const std::string& path);
    // The same from a parsed document; `source` names it in log lines.
    bool LoadFromJson(const nlohmann::json& document, std::string_view source);

    // Null when there is no clip of that name.
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    size_t Size() const { return clips_.size(); }
    // The samples every clip holds.
    size_t SampleBytes() const;
    std::vector<std::string> Names() const;
    void Clear() { clips_.clear(); }

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace engine
