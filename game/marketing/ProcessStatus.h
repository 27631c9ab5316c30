#pragma once

namespace TavikGames::Marketing {

// Initialisation progress of a marketing manager or platform.
enum class ProcessStatus { None = 0, Working = 1, Done = 2 };

inline const char* ToText(ProcessStatus status) {
    switch (status) {
        case ProcessStatus::Working:
            return "Working";
        case ProcessStatus::Done:
            return "Done";
        default:
            return "None";
    }
}

}  // namespace TavikGames::Marketing
