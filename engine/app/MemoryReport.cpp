/*
 * Builds two log lines about memory from the kernel's figures in /proc/self/status and the
 * engine's own tallies. Amounts stay in signed 64-bit bytes until they are formatted, so the sums
 * are exact and only the printed text is rounded.
 */
#include "engine/app/MemoryReport.h"

#include <cstdint>
#include <fstream>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/Format.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/GlResourceCache.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// A "VmRSS:   1234 kB" line of /proc/self/status, in bytes; 0 where there is none.
int64_t StatusBytes(const std::string& field) {
    // Without /proc the stream fails to open, the loop never runs and the result is 0.
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        // Reading a word stops at white space, so the label still carries its colon.
        if (name == field + ":") {
            int64_t kilobytes = 0;
            status >> kilobytes;
            // The kernel's kB is 1024 bytes: 1234 kB gives 1263616.
            return kilobytes * 1024;
        }
        // Drops the rest of the line, up to 4096 characters, so the next word read is a label
        // again.
        status.ignore(4096, '\n');
    }
    return 0;
}

double ToMegabytes(int64_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

std::string Megabytes(int64_t bytes) {
    return ToFixed(ToMegabytes(bytes), 1);
}

}  // namespace

std::string MemoryReportLine() {
    const int64_t resident = StatusBytes("VmRSS");
    const int64_t sounds = static_cast<int64_t>(PlatformServices::Clips().SampleBytes());
    const ByteTally& textures = Texture::CpuPixels();
    const ByteTally& meshes = Mesh::CpuData();
    const int64_t uploadedTextures = GlResourceCache::UploadedTextures().Bytes();
    const int64_t uploadedMeshes = GlResourceCache::UploadedMeshes().Bytes();
    // The remainder is signed because it can fall below zero, for instance when resident memory
    // could not be read and counts as 0.
    const int64_t rest =
        resident - textures.Bytes() - meshes.Bytes() - sounds - uploadedTextures - uploadedMeshes;
    return Concat("memory resident_mb=", Megabytes(resident), " peak_mb=", Megabytes(StatusBytes("VmHWM")),
                  " textures=", textures.Count(), " texture_pixels_mb=", Megabytes(textures.Bytes()),
                  " uploaded_textures_mb=", Megabytes(uploadedTextures), " meshes=", meshes.Count(),
                  " mesh_data_mb=", Megabytes(meshes.Bytes()),
                  " uploaded_meshes_mb=", Megabytes(uploadedMeshes),
                  " sound_clips=", PlatformServices::Clips().Size(), " sound_mb=", Megabytes(sounds),
                  " rest_mb=", Megabytes(rest));
}

std::string MemoryGoalLine() {
    const int64_t peak = StatusBytes("VmHWM");
    // The unrounded peak is compared, so 150.04 MB misses the goal although it prints as 150.0.
    return Concat("memory_goal window_peak_mb=", Megabytes(peak), " goal <= ", ToFixed(WindowPeakGoalMb, 0),
                  " MB: ", ToMegabytes(peak) <= WindowPeakGoalMb ? "met" : "MISSED");
}

}  // namespace engine
