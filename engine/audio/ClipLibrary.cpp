/*
 * Turns a JSON clip list into named sounds whose samples are made in the background. LoadFromJson
 * checks the entries into a local map, stops the old worker, moves the map in and starts a new
 * worker over it. SynthesizeAll and Find can each fill an entry's clip, whichever comes first,
 * under mutex_. The map itself is read without that lock, so it may change only after
 * StopSynthesis has joined the worker.
 */
#include "engine/audio/ClipLibrary.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"

namespace engine {

bool ClipLibrary::LoadFromFile(const std::string& path) {
    const std::optional<nlohmann::json> document =
        JsonFile::Load(path, "Sound clips", "no sounds are loaded");
    return document && LoadFromJson(*document, path);
}

bool ClipLibrary::LoadFromJson(const nlohmann::json& document, std::string_view source) {
    if (!document.is_object() || !document.contains("clips") || !document["clips"].is_array()) {
        LogError("Sound clips: '", source,
                 "' must be an object with a \"clips\" array; no sounds are loaded");
        return false;
    }
    int sampleRate = ClipSynth::DefaultSampleRate;
    if (const auto it = document.find("sampleRate"); it != document.end()) {
        // Compared as long long so that a huge whole number is not narrowed to int before the
        // range test.
        if (it->is_number_integer() && it->get<long long>() >= 8000 && it->get<long long>() <= 192000) {
            sampleRate = it->get<int>();
        } else {
            LogError("Sound clips: '", source,
                     "': \"sampleRate\" must be a whole number from 8000 to 192000; using ", sampleRate);
        }
    }

    std::map<std::string, Entry, std::less<>> loaded;
    const auto& entries = document["clips"];
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        const std::string label = entry.is_object() && entry.contains("name") && entry["name"].is_string()
                                      ? Concat("clips[", i, "] '", entry["name"].get<std::string>(), "'")
                                      : Concat("clips[", i, "]");
        ClipSynth::Params params;
        std::string error;
        if (!ClipSynth::Parse(entry, params, error)) {
            LogError("Sound clips: '", source, "': ", label, ": ", error, "; entry skipped");
            continue;
        }
        if (params.name.empty()) {
            LogError("Sound clips: '", source, "': ", label, " has no \"name\"; entry skipped");
            continue;
        }
        if (loaded.contains(params.name)) {
            LogError("Sound clips: '", source, "': ", label, " repeats an earlier name; entry skipped");
            continue;
        }
        // The key needs its own copy: Entry takes params by move in the same call, so params.name
        // would be moved from before the map read it.
        std::string name = params.name;
        loaded.emplace(std::move(name), Entry{std::move(params), sampleRate, nullptr});
    }
    // The old worker iterates over clips_, so it must be joined before the map is replaced.
    StopSynthesis();
    clips_ = std::move(loaded);
    worker_ = std::jthread([this](const std::stop_token& stop) { SynthesizeAll(stop); });
    LogInfo("Sound clips: ", clips_.size(), " of ", entries.size(), " loaded from '", source, "'");
    return true;
}

void ClipLibrary::Clear() {
    StopSynthesis();
    clips_.clear();
}

// Does nothing when no worker was started or it is already joined. A stop request is noticed only
// between clips, so the join can wait for the one being synthesised.
void ClipLibrary::StopSynthesis() {
    if (!worker_.joinable()) return;
    worker_.request_stop();
    worker_.join();
}

void ClipLibrary::SynthesizeAll(const std::stop_token& stop) {
    for (const auto& [name, entry] : clips_) {
        if (stop.stop_requested()) return;
        {
            const std::lock_guard lock(mutex_);
            if (entry.clip) continue;
        }
        // Synthesised outside the lock so that Find can serve other clips meanwhile. Find may have
        // made this same clip by then, hence the second test: replacing it would give one name two
        // different clips.
        auto clip = std::make_shared<const AudioClip>(ClipSynth::Synthesize(entry.params, entry.sampleRate));
        const std::lock_guard lock(mutex_);
        if (!entry.clip) entry.clip = std::move(clip);
    }
}

std::shared_ptr<const AudioClip> ClipLibrary::Find(std::string_view name) const {
    const auto it = clips_.find(name);
    if (it == clips_.end()) return nullptr;
    const Entry& entry = it->second;
    const std::lock_guard lock(mutex_);
    // Synthesis runs under the lock here, so the worker or another look-up waits instead of
    // storing a second clip.
    if (!entry.clip)
        entry.clip = std::make_shared<const AudioClip>(ClipSynth::Synthesize(entry.params, entry.sampleRate));
    return entry.clip;
}

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& [name, entry] : clips_) names.push_back(name);
    return names;
}

size_t ClipLibrary::SampleBytes() const {
    size_t bytes = 0;
    const std::lock_guard lock(mutex_);
    for (const auto& [name, entry] : clips_)
        if (entry.clip) bytes += entry.clip->Samples().capacity() * sizeof(float);
    return bytes;
}

}  // namespace engine
