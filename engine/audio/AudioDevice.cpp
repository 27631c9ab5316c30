/*
 * Opens an OpenAL device and context, uploads clips into buffers on first use and keeps track of
 * the sources that play through it. Both constructors go through CreateContext, and a failure on
 * the way ends in FallBackToSilence, which releases what was opened so far. Code that touches
 * sources, buffers or the listener first calls MakeCurrent, whose false result is how silence
 * turns those calls into no-ops. The remembered current context is a plain global shared by all
 * devices, with no locking, so audio calls belong on one thread.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/QuietStandardError.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// OpenAL has one current context per process; remembering it saves a locked call per source call.
ALCcontext* currentContext = nullptr;

}  // namespace

// The buffers map goes from clip id to OpenAL buffer and owns the buffers. The source pointers are
// not owned: sources add and remove themselves through Attach and Detach.
struct AudioDevice::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::unordered_map<uint64_t, ALuint> buffers;
    std::vector<AudioSource*> sources;
};

AudioDevice::AudioDevice(bool forceSilent) : impl_(std::make_unique<Impl>()) {
    Open(forceSilent);
}

AudioDevice::AudioDevice(Loopback, int sampleRate) : impl_(std::make_unique<Impl>()) {
    if (sampleRate <= 0) {
        FallBackToSilence(Concat("loopback sample rate ", sampleRate, " is not positive"));
        return;
    }
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        FallBackToSilence("the OpenAL library has no loopback extension");
        return;
    }
    // These are extension functions, so they are looked up at run time and can each come back
    // null.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto isFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    impl_->renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !isFormatSupported || !impl_->renderSamples) {
        FallBackToSilence("the OpenAL loopback functions are missing");
        return;
    }
    impl_->device = openLoopback(nullptr);
    if (!impl_->device) {
        FallBackToSilence("the loopback device could not be opened");
        return;
    }
    // The device is already open here; falling back closes it again.
    if (!isFormatSupported(impl_->device, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT)) {
        FallBackToSilence(Concat("the loopback device cannot render mono float at ", sampleRate, " Hz"));
        return;
    }
    // Name and value pairs ended by a 0. HRTF, the filtering for headphones, is off so that it
    // does not colour the mix.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_MONO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    // Mode and rate are set only once the context exists; on failure the device stays silent with
    // rate 0.
    if (CreateContext(attributes, "loopback")) {
        mode_ = Mode::Loopback;
        sampleRate_ = sampleRate;
    }
}

std::unique_ptr<AudioDevice> AudioDevice::CreateLoopback(int sampleRate) {
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<AudioDevice>(new AudioDevice(Loopback{}, sampleRate));
}

void AudioDevice::Open(bool forceSilent) {
    if (forceSilent) {
        // Asked for (headless runs, tests): not a fault, so no warning.
        mode_ = Mode::Silent;
        LogInfo("Audio: silent, as asked");
        return;
    }
    {
        // The inner scope ends this object right after the open, so it covers that one call.
        const QuietStandardError quiet;
        impl_->device = alcOpenDevice(nullptr);
    }
    if (!impl_->device) {
        FallBackToSilence("no output device could be opened");
        return;
    }
    // No effects are used: voices without effect sends are smaller (0.75 MB less over OpenAL's 256).
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    if (CreateContext(attributes, "output")) mode_ = Mode::Playback;
}

// Expects an open device. On false the fallback to silence has already been done and logged, so
// callers only have to leave the mode alone.
bool AudioDevice::CreateContext(const int* attributes, std::string_view what) {
    {
        const QuietStandardError quiet;
        impl_->context = alcCreateContext(impl_->device, attributes);
    }
    if (!impl_->context) {
        // The message is built before the call runs, so the ALC error is read while the device is
        // still open.
        FallBackToSilence(Concat("no context could be made on the ", what, " device (ALC error ",
                                 alcGetError(impl_->device), ")"));
        return false;
    }
    if (!MakeCurrent()) {
        FallBackToSilence(Concat("the ", what, " context could not be made current"));
        return false;
    }
    // Sounds are flat: no distance model, the listener stays at the origin.
    alDistanceModel(AL_NONE);
    alListenerf(AL_GAIN, masterVolume_);
    return true;
}

// Works from any stage of opening, since it releases only what exists. The order matters: a
// context must not be current when it is destroyed, and must be gone before its device is closed.
void AudioDevice::FallBackToSilence(std::string_view reason) {
    if (impl_->context) {
        if (currentContext == impl_->context) {
            alcMakeContextCurrent(nullptr);
            // Forgotten as well, or a later context at the same address would be taken for the
            // current one.
            currentContext = nullptr;
        }
        alcDestroyContext(impl_->context);
        impl_->context = nullptr;
    }
    if (impl_->device) {
        alcCloseDevice(impl_->device);
        impl_->device = nullptr;
    }
    mode_ = Mode::Silent;
    LogWarning("Audio: ", reason, "; playing in silence");
}

// Sources go first, because OpenAL refuses to delete a buffer that a source still uses. Buffers
// follow while the context is current, then the context, then the device.
AudioDevice::~AudioDevice() {
    if (!impl_->sources.empty()) {
        LogError("Audio: ", impl_->sources.size(),
                 " audio sources outlived their device; they are now silent");
        // Detaching edits the list, so work from a copy.
        const std::vector<AudioSource*> sources = impl_->sources;
        // Each call also comes back through Detach and clears the source's pointer to this device,
        // so its own destructor will not touch freed memory.
        for (AudioSource* source : sources) source->DetachFromDevice();
    }
    if (MakeCurrent()) {
        for (const auto& [id, buffer] : impl_->buffers) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        currentContext = nullptr;
    }
    if (impl_->context) alcDestroyContext(impl_->context);
    if (impl_->device) alcCloseDevice(impl_->device);
}

// With two devices alive this switches between their contexts; with one, the comparison makes
// repeated calls cheap.
bool AudioDevice::MakeCurrent() {
    if (!impl_->context) return false;
    if (currentContext == impl_->context) return true;
    if (!alcMakeContextCurrent(impl_->context)) return false;
    currentContext = impl_->context;
    return true;
}

void AudioDevice::SetMasterVolume(float volume) {
    // Checked first because std::clamp would let NaN through.
    if (!std::isfinite(volume)) {
        LogError("Audio: master volume ", volume, " refused; keeping ", masterVolume_);
        return;
    }
    // Stored in silence too, so MasterVolume returns what was set.
    masterVolume_ = std::clamp(volume, 0.f, 1.f);
    if (MakeCurrent()) alListenerf(AL_GAIN, masterVolume_);
}

std::vector<float> AudioDevice::Render(size_t frames) {
    std::vector<float> out(frames, 0.f);
    // A device in another mode still returns the requested number of samples, all zero.
    if (mode_ != Mode::Loopback) {
        LogError("Audio: Render is only for loopback devices");
        return out;
    }
    // The renderer takes a signed count; render large requests in pieces.
    constexpr size_t Chunk = 1 << 16;
    // 100000 frames are rendered as 65536 and then 34464; the mix carries on from one piece to the
    // next.
    for (size_t done = 0; done < frames; done += Chunk)
        impl_->renderSamples(impl_->device, out.data() + done,
                             static_cast<ALCsizei>(std::min(Chunk, frames - done)));
    return out;
}

// A result of 0 is OpenAL's name for no buffer, so callers can hand it to a source as it is.
unsigned AudioDevice::BufferFor(const AudioClip& clip) {
    if (!MakeCurrent()) return 0;
    if (const auto it = impl_->buffers.find(clip.Id()); it != impl_->buffers.end()) return it->second;
    if (clip.SampleCount() == 0) return 0;
    // Clears any older error, so the check below reports only this upload.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const std::vector<int16_t> pcm = clip.ToPcm16();
    // OpenAL copies the samples, so the local PCM vector may go out of scope afterwards.
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 clip.SampleRate());
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        LogError("Audio: clip '", clip.Name(), "' could not be uploaded (AL error ", error, ")");
        if (buffer) alDeleteBuffers(1, &buffer);
        // A failure is not remembered: the next request for this clip tries the upload again.
        return 0;
    }
    // Kept until the device closes: clips are made at start-up and live as long as the game.
    impl_->buffers.emplace(clip.Id(), buffer);
    return buffer;
}

size_t AudioDevice::BufferCount() const {
    return impl_->buffers.size();
}

// Silent devices keep the list too, so their sources are also told when the device goes away.
void AudioDevice::Attach(AudioSource* source) {
    impl_->sources.push_back(source);
}

void AudioDevice::Detach(AudioSource* source) {
    std::erase(impl_->sources, source);
}

}  // namespace engine
