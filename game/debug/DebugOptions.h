#pragma once
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/DebugConsole.h"
#include "game/economy/UpgradeItemBase.h"
#include "game/economy/UpgradesController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"

class CameraController;

// What the debug console offers testers: actions and values that forward to the game's own
// operations, grouped by category. Holds no state of its own besides the single instance.
class DebugOptions {
public:
    // A property as the console lists it. "Current" is listed too, so that a refresh names it, but it
    // has no value the console can show and is never written back.
    struct Property {
        const char* category;
        const char* name;
        int (DebugOptions::*getInt)() const = nullptr;
        void (DebugOptions::*setInt)(int) = nullptr;
        float (DebugOptions::*getFloat)() const = nullptr;
        void (DebugOptions::*setFloat)(float) = nullptr;
        std::optional<engine::DebugConsole::IntRange> intRange = std::nullopt;
        bool dontForceApply = false;
    };
    struct Action {
        const char* category;
        const char* name;
        void (DebugOptions::*run)();
    };

    // The single instance; null before OnStartup.
    static DebugOptions* Current() { return current_.get(); }
    // Once at program start: makes the instance and lists its options in the console.
    static void OnStartup(engine::DebugConsole& console = engine::DebugConsole::Instance());
    // In declaration order.
    static const std::vector<Action>& Actions();
    static const std::vector<Property>& Properties();

    // Raised with the property's name by OnPropertyChanged.
    engine::Event<const DebugOptions*, const std::string&> PropertyChanged;

    void ResetSaveData();
    void HardRestart();
    void ReloadCurrentLevel();
    void AddXPToMiniGames_5K();
    void AddXPToMiniGames_500K();
    void TeleportToNextMiniGame();
    void TeleportToPreEnding();
    void TeleportToEnding();
    void AddMoney_5K();
    void AddMoney_500K();

    int JumpToLevel() const;
    void SetJumpToLevel(int value);
    int SetPowerUpgradeLevel() const;
    void SetSetPowerUpgradeLevel(int level);
    int SetRateUpgradeLevel() const;
    void SetSetRateUpgradeLevel(int level);
    int SetRangeUpgradeLevel() const;
    void SetSetRangeUpgradeLevel(int level);
    int SetIncomeUpgradeLevel() const;
    void SetSetIncomeUpgradeLevel(int level);
    float MainPlayerRunnerForwardSpeed() const;
    void SetMainPlayerRunnerForwardSpeed(float value);
    float MainPlayerInputRadiusInInch() const;
    void SetMainPlayerInputRadiusInInch(float value);
    float Distance() const;
    void SetDistance(float value);
    float Height() const;
    void SetHeight(float value);
    float PanAngle() const;
    void SetPanAngle(float value);
    float TiltAngle() const;
    void SetTiltAngle(float value);
    int PositionClampFactor() const;
    void SetPositionClampFactor(int value);
    float ShakeAmount() const;
    void SetShakeAmount(float value);
    float ShakeDuration() const;
    void SetShakeDuration(float value);

    // Steps the item of class T up or down one level at a time to `level` (below 2 counts as 1).
    template <class T>
    void SetUpgradeItemLevel(int level);

    void OnPropertyChanged(const std::string& propertyName);
    // Every property, "Current" included, is named in a change notification.
    void RefreshAll();
    // Every property but "Current" is read and written back, re-running its setter.
    void ForceApplySetMethods();

private:
    static GameplayController* Gameplay();
    static ::CameraController* Camera();
    static UpgradesController* Upgrades();
    template <class T>
    static int UpgradeLevel();
    // Puts the player's follower at a road distance on the centre line and snaps the camera.
    static void TeleportPlayer(float distance);
    static void AddMoney(float amount);
    static void AddXPToMiniGames(int xp);

    static std::unique_ptr<DebugOptions> current_;
    engine::DebugConsole* console_ = nullptr;
};

template <class T>
void DebugOptions::SetUpgradeItemLevel(int level) {
    UpgradesController* upgrades = Upgrades();
    T* item = upgrades ? upgrades->GetUpgradeItem<T>() : nullptr;
    if (!item) return;
    const int current = item->ReadableLevelIndex();
    level = std::max(level, 1);
    if (level >= current) {
        for (int i = current; i < level; ++i) item->ApplyUpgradeOneLevel();
    } else {
        for (int i = level; i < current; ++i) item->DebugApplyDowngradeOneLevel();
    }
}

template <class T>
int DebugOptions::UpgradeLevel() {
    UpgradesController* upgrades = Upgrades();
    const T* item = upgrades ? upgrades->GetUpgradeItem<T>() : nullptr;
    return item ? item->ReadableLevelIndex() : 0;
}
