#pragma once
// The game's sounds by name, from a JSON file of synth parameters:
//   {"sampleRate": 44100, "clips": [{"name": "Coin", "waveform": "square", ...}, ...]}
// A bad entry is reported with its index and name and skipped; the others still load. Entries are
// checked when loaded; a clip's samples are synthesised the first time it is looked up.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/ClipSynth.h"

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
    // The samples the clips synthesised so far hold.
    size_t SampleBytes() const;
    std::vector<std::string> Names() const;
    void Clear() { clips_.clear(); }

private:
    struct Entry {
        ClipSynth::Params params;
        int sampleRate = ClipSynth::DefaultSampleRate;
        mutable std::shared_ptr<const AudioClip> clip;  // once looked up
    };
    std::map<std::string, Entry, std::less<>> clips_;
};

}  // namespace engine
