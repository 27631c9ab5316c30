#pragma once
// The game's sounds by name, from a JSON file of synth parameters:
//   {"sampleRate": 44100, "clips": [{"name": "Coin", "waveform": "square", ...}, ...]}
// A bad entry is reported with its index and name and skipped; the others still load. Entries are
// checked when loaded; their samples are synthesised on a worker thread, so that neither start-up nor
// the first play of a sound in a level waits for them (a look-up that comes first makes its own).
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <thread>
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

    ClipLibrary() = default;
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    // Null when there is no clip of that name. The same clip every time, so that a device's upload of
    // it stays valid.
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    size_t Size() const { return clips_.size(); }
    // The samples the clips synthesised so far hold.
    size_t SampleBytes() const;
    std::vector<std::string> Names() const;
    void Clear();

private:
    struct Entry {
        ClipSynth::Params params;
        int sampleRate = ClipSynth::DefaultSampleRate;
        mutable std::shared_ptr<const AudioClip> clip;  // once synthesised; guarded by mutex_
    };
    void StopSynthesis();
    void SynthesizeAll(const std::stop_token& stop);

    std::map<std::string, Entry, std::less<>> clips_;  // changed only while no worker runs
    mutable std::mutex mutex_;
    std::jthread worker_;  // last, so that it is stopped before the clips go
};

}  // namespace engine
