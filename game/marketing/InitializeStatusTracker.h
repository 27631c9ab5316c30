#pragma once
#include "engine/core/Event.h"
#include "game/marketing/ProcessStatus.h"

namespace TavikGames::Marketing {

// The initialisation status that managers and platforms share: None -> Working -> Done, each
// change raised once.
class InitializeStatusTracker {
public:
    ProcessStatus InitializeStatus() const { return initializeStatus_; }
    bool IsInitialized() const { return initializeStatus_ == ProcessStatus::Done; }

    // Sets the status and raises the event when it differs from the current one.
    void ChangeInitializeStatus(ProcessStatus newStatus) {
        if (newStatus == initializeStatus_) return;
        initializeStatus_ = newStatus;
        OnInitializeStatusChanged.Raise(newStatus);
    }
    void InitializeCompleted() { ChangeInitializeStatus(ProcessStatus::Done); }

    engine::Event<ProcessStatus> OnInitializeStatusChanged;

private:
    ProcessStatus initializeStatus_ = ProcessStatus::None;
};

}  // namespace TavikGames::Marketing
