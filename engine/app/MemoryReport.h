#pragma once
// One line of what the process holds: resident and peak memory, the game's own textures, meshes and
// sounds on the CPU, what was uploaded of them to the driver, and the rest (code, the driver's own
// memory, the heap):
// "memory resident_mb=204.1 peak_mb=210.0 textures=12 texture_pixels_mb=8.0 uploaded_textures_mb=10.7
// meshes=340 mesh_data_mb=3.2 uploaded_meshes_mb=2.0 sound_clips=13 sound_mb=2.3 rest_mb=177.9"
#include <string>

namespace engine {

std::string MemoryReportLine();
// The goal for the window, on the software renderer too, against the peak resident memory so far:
// "memory_goal window_peak_mb=148.2 goal <= 150 MB: met"
std::string MemoryGoalLine();

// The most a windowed run may ever have resident, driver included.
constexpr double WindowPeakGoalMb = 150.0;

}  // namespace engine
