/*
 * Turns two static tables of member-function pointers into debug console entries, then serves the
 * console's calls by looking up the live game objects each time. OnStartup must run first, because
 * it makes the single instance that the console callbacks point to. A request walks from a global
 * such as the level manager down to the object it needs; a missing link ends it quietly, reads as
 * zero or, for a teleport with no player, logs a warning. Change notices travel the other way
 * through OnPropertyChanged, to the event's listeners and then to the console.
 */
#include "game/debug/DebugOptions.h"

#include "engine/core/Log.h"
#include "game/core/GameConfigs.h"
#include "game/economy/IncomeData.h"
#include "game/economy/IncomeUpgradeItem.h"
#include "game/economy/PlayerWallet.h"
#include "game/economy/PowerUpgradeItem.h"
#include "game/economy/RangeUpgradeItem.h"
#include "game/economy/RateUpgradeItem.h"
#include "game/ending/PreEndingSplineRoad.h"
#include "game/flow/LevelManager.h"
#include "game/player/MainPlayerController.h"
#include "game/runner/CameraController.h"
#include "game/runner/EndingAreaBase.h"
#include "game/runner/MiniGameBase.h"
#include "game/runner/RoadManager.h"
#include "game/runner/RunnerLevel.h"

// The console callbacks hold this object's raw address, so it has to outlive them; resetting it
// while they are registered would leave them dangling.
std::unique_ptr<DebugOptions> DebugOptions::current_;

namespace {

constexpr const char* MainControlsCategory = "Main Controls";
constexpr const char* LevelCategory = "Level";
constexpr const char* MiniGameCategory = "Mini Game";
constexpr const char* TeleportationCategory = "Teleportation";
constexpr const char* CheatsCategory = "Cheats";
constexpr const char* UpgradesCategory = "Upgrades";
constexpr const char* MainPlayerCategory = "Gameplay - Main Player";
constexpr const char* CameraCategory = "Camera";

// Properties of the configuration read and write the live copy, never the shipped defaults.
GameConfigs* LiveConfigs() {
    return GameConfigs::Instance;
}

// Null when there is no level manager or it has no current level, so callers check the result
// before using it.
RunnerLevel* CurrentLevel() {
    LevelManager* levels = LevelManager::HasInstance() ? LevelManager::Instance() : nullptr;
    return levels ? levels->CurrentRunnerLevelInstance() : nullptr;
}

// The camera's fields read as nothing and are left alone while no gameplay camera exists.
template <class T>
T CameraField(const CameraController* camera, T CameraController::*field) {
    // The pointer to member lets one function read int and float fields alike; T{} is zero for
    // both, so without a camera the distance reads 0.
    return camera ? camera->*field : T{};
}
// T is deduced from both the field and the value, so the two types must match exactly: passing a
// float for an int field does not compile.
template <class T>
void SetCameraField(CameraController* camera, T CameraController::*field, T value) {
    if (camera) camera->*field = value;
}

}  // namespace

void DebugOptions::OnStartup(engine::DebugConsole& console) {
    // A repeat call keeps the existing instance, so callbacks registered earlier stay valid. The
    // entries below are added on every call, which is why startup should run this once.
    if (!current_) current_ = std::make_unique<DebugOptions>();
    DebugOptions* options = current_.get();
    options->console_ = &console;
    // The callback captures the instance's address and a copy of the member pointer, so it needs
    // nothing from the loop once it is registered.
    for (const Action& action : Actions())
        console.AddAction(action.category, action.name, [options, run = action.run] { (options->*run)(); });
    for (const Property& property : Properties()) {
        // Whichever getter is set decides the kind of console value; an entry with neither, such
        // as "Current", is passed over. The setter is bound without a null check, so a row that
        // has a getter must also give the setter of the same type.
        if (property.getInt)
            console.AddInt(
                property.category, property.name,
                [options, get = property.getInt] { return (options->*get)(); },
                [options, set = property.setInt](int v) { (options->*set)(v); }, property.intRange);
        else if (property.getFloat)
            console.AddFloat(
                property.category, property.name,
                [options, get = property.getFloat] { return (options->*get)(); },
                [options, set = property.setFloat](float v) { (options->*set)(v); });
    }
}

const std::vector<DebugOptions::Action>& DebugOptions::Actions() {
    // Built on the first call and reused afterwards. A new action needs a row here as well as its
    // method, since OnStartup registers only what is listed.
    static const std::vector<Action> actions{
        {MainControlsCategory, "ResetSaveData", &DebugOptions::ResetSaveData},
        {MainControlsCategory, "HardRestart", &DebugOptions::HardRestart},
        {LevelCategory, "ReloadCurrentLevel", &DebugOptions::ReloadCurrentLevel},
        {MiniGameCategory, "AddXPToMiniGames_5K", &DebugOptions::AddXPToMiniGames_5K},
        {MiniGameCategory, "AddXPToMiniGames_500K", &DebugOptions::AddXPToMiniGames_500K},
        {TeleportationCategory, "TeleportToNextMiniGame", &DebugOptions::TeleportToNextMiniGame},
        {TeleportationCategory, "TeleportToPreEnding", &DebugOptions::TeleportToPreEnding},
        {TeleportationCategory, "TeleportToEnding", &DebugOptions::TeleportToEnding},
        {CheatsCategory, "AddMoney_5K", &DebugOptions::AddMoney_5K},
        {CheatsCategory, "AddMoney_500K", &DebugOptions::AddMoney_500K},
    };
    return actions;
}

const std::vector<DebugOptions::Property>& DebugOptions::Properties() {
    using D = DebugOptions;
    // Designated initializers must follow the member order of Property. Members a row leaves out
    // keep their defaults, and the null getters among them are what OnStartup and
    // ForceApplySetMethods test to tell int from float rows.
    static const std::vector<Property> properties{
        {.category = "", .name = "Current", .dontForceApply = true},
        {.category = LevelCategory,
         .name = "JumpToLevel",
         .getInt = &D::JumpToLevel,
         .setInt = &D::SetJumpToLevel},
        {.category = UpgradesCategory,
         .name = "SetPowerUpgradeLevel",
         .getInt = &D::SetPowerUpgradeLevel,
         .setInt = &D::SetSetPowerUpgradeLevel},
        {.category = UpgradesCategory,
         .name = "SetRateUpgradeLevel",
         .getInt = &D::SetRateUpgradeLevel,
         .setInt = &D::SetSetRateUpgradeLevel},
        {.category = UpgradesCategory,
         .name = "SetRangeUpgradeLevel",
         .getInt = &D::SetRangeUpgradeLevel,
         .setInt = &D::SetSetRangeUpgradeLevel},
        {.category = UpgradesCategory,
         .name = "SetIncomeUpgradeLevel",
         .getInt = &D::SetIncomeUpgradeLevel,
         .setInt = &D::SetSetIncomeUpgradeLevel},
        {.category = MainPlayerCategory,
         .name = "MainPlayerRunnerForwardSpeed",
         .getFloat = &D::MainPlayerRunnerForwardSpeed,
         .setFloat = &D::SetMainPlayerRunnerForwardSpeed},
        {.category = MainPlayerCategory,
         .name = "MainPlayerInputRadiusInInch",
         .getFloat = &D::MainPlayerInputRadiusInInch,
         .setFloat = &D::SetMainPlayerInputRadiusInInch},
        {.category = CameraCategory,
         .name = "Distance",
         .getFloat = &D::Distance,
         .setFloat = &D::SetDistance},
        {.category = CameraCategory, .name = "Height", .getFloat = &D::Height, .setFloat = &D::SetHeight},
        {.category = CameraCategory,
         .name = "PanAngle",
         .getFloat = &D::PanAngle,
         .setFloat = &D::SetPanAngle},
        {.category = CameraCategory,
         .name = "TiltAngle",
         .getFloat = &D::TiltAngle,
         .setFloat = &D::SetTiltAngle},
        {.category = CameraCategory,
         .name = "PositionClampFactor",
         .getInt = &D::PositionClampFactor,
         .setInt = &D::SetPositionClampFactor,
         .intRange = engine::DebugConsole::IntRange{0, 100}},
        {.category = CameraCategory,
         .name = "ShakeAmount",
         .getFloat = &D::ShakeAmount,
         .setFloat = &D::SetShakeAmount},
        {.category = CameraCategory,
         .name = "ShakeDuration",
         .getFloat = &D::ShakeDuration,
         .setFloat = &D::SetShakeDuration},
    };
    return properties;
}

// Starting point for the camera, upgrade and player lookups. It is resolved again on each call and
// not cached, so a controller replaced during play is picked up by the next request.
GameplayController* DebugOptions::Gameplay() {
    GameManager* game = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    return game ? game->gameplayController.Get() : nullptr;
}

CameraController* DebugOptions::Camera() {
    GameplayController* gameplay = Gameplay();
    return gameplay ? gameplay->cameraController.Get() : nullptr;
}

UpgradesController* DebugOptions::Upgrades() {
    GameplayController* gameplay = Gameplay();
    return gameplay ? gameplay->upgradesController.Get() : nullptr;
}

void DebugOptions::ResetSaveData() {
    if (GameManager::HasInstance()) GameManager::Instance()->ResetSaveData();
}

void DebugOptions::HardRestart() {
    if (LevelManager::HasInstance()) LevelManager::Instance()->HardRestart();
}

void DebugOptions::ReloadCurrentLevel() {
    if (GameManager::HasInstance()) GameManager::Instance()->RetryGameplay();
}

// Handles that no longer resolve are skipped, so one missing mini game does not stop the rest from
// getting the XP.
void DebugOptions::AddXPToMiniGames(int xp) {
    RunnerLevel* level = CurrentLevel();
    if (!level) return;
    for (const engine::Handle<MiniGameBase>& miniGame : level->AllMiniGames())
        if (MiniGameBase* game = miniGame.Get()) game->DebugTryIncrementMiniGameXP(xp);
}

void DebugOptions::AddXPToMiniGames_5K() {
    AddXPToMiniGames(5000);
}

void DebugOptions::AddXPToMiniGames_500K() {
    AddXPToMiniGames(500000);
}

void DebugOptions::TeleportPlayer(float distance) {
    GameplayController* gameplay = Gameplay();
    MainPlayerController* player = gameplay ? gameplay->MainPlayerController() : nullptr;
    RunnerFollowerBase* follower = player ? player->runnerFollower.Get() : nullptr;
    // The pre-ending and ending teleports rely on this check, as they test only the level's roads
    // and not whether a player exists.
    if (!follower) {
        engine::LogWarning("Debug options: no player on the road to teleport");
        return;
    }
    follower->TeleportToPosition(distance, 0.f);
    // The camera is updated after the move, so that it settles on the new place at once; a missing
    // camera does not undo the teleport.
    if (CameraController* camera = Camera()) camera->ForceUpdateInstantly();
}

void DebugOptions::TeleportToNextMiniGame() {
    GameplayController* gameplay = Gameplay();
    MainPlayerController* player = gameplay ? gameplay->MainPlayerController() : nullptr;
    RunnerLevel* level = CurrentLevel();
    const RunnerFollowerBase* follower = player ? player->runnerFollower.Get() : nullptr;
    // The follower is needed here already, because its current road distance is the input to the
    // mini game lookup. Without it the request ends before TeleportPlayer could log its warning.
    if (!level || !follower) return;
    // Lands 5 units short of the game area, so the player still runs into it: an area starting at
    // 120 puts the player at 115. When the lookup finds no mini game, the player stays put.
    if (const MiniGameBase* miniGame = level->GetMiniGameFromDistance(follower->ActiveRoadDistance()))
        TeleportPlayer(miniGame->GameAreaStartDistance() - 5.f);
}

void DebugOptions::TeleportToPreEnding() {
    RunnerLevel* level = CurrentLevel();
    RoadManager* roads = level ? level->roadManager.Get() : nullptr;
    float start = 0.f, end = 0.f;
    // The distances count only when the lookup succeeds; otherwise start would still be 0 and the
    // target would be -5. A road starting at 300 gives 295. The call also fills end, which is not
    // needed here.
    if (roads && roads->GetStartEndDistanceForRoad(roads->PreEndingRoad(), start, end))
        TeleportPlayer(start - 5.f);
}

void DebugOptions::TeleportToEnding() {
    RunnerLevel* level = CurrentLevel();
    RoadManager* roads = level ? level->roadManager.Get() : nullptr;
    float start = 0.f, end = 0.f;
    // Stops just 1 unit before the ending road, closer than the 5 used for the pre-ending: a start
    // of 400 gives 399.
    if (roads && roads->GetStartEndDistanceForRoad(roads->EndingRoad(), start, end))
        TeleportPlayer(start - 1.f);
}

void DebugOptions::AddMoney(float amount) {
    // The income is passed as not raw, so the wallet adds the amount as given: 5000 adds 5000 even
    // when the income multiplier is 2.
    if (PlayerWallet::Main) PlayerWallet::Main->AddCurrency(IncomeData("", amount, false));
}

void DebugOptions::AddMoney_5K() {
    AddMoney(5000.f);
}

void DebugOptions::AddMoney_500K() {
    AddMoney(500000.f);
}

// Shown counting from 1 while the manager counts from 0, so index 4 reads as 5. That leaves 0 free
// to mean that there is no level manager.
int DebugOptions::JumpToLevel() const {
    return LevelManager::HasInstance() ? LevelManager::Instance()->LinearLevelIndex() + 1 : 0;
}

void DebugOptions::SetJumpToLevel(int value) {
    // Ignores the 0 that JumpToLevel gives without a manager, as well as negative entries, so no
    // negative index is ever stored from here.
    if (value <= 0 || !LevelManager::HasInstance()) return;
    // Undoes the shift made by the getter, so 5 stores index 4. The index is set before the reload
    // so that the restarted gameplay can use it.
    LevelManager::Instance()->SetLinearLevelIndex(value - 1);
    ReloadCurrentLevel();
}

// Despite its name this is the getter; the setter carries the doubled "Set". The rate, range and
// income pairs follow the same pattern, and each reads 0 when its upgrade item cannot be found.
int DebugOptions::SetPowerUpgradeLevel() const {
    return UpgradeLevel<PowerUpgradeItem>();
}
// Moves through the levels in between and does not assign the number: going from 3 to 5 applies
// two upgrades, from 5 to 2 three downgrades, and entering 0 goes down to 1.
void DebugOptions::SetSetPowerUpgradeLevel(int level) {
    SetUpgradeItemLevel<PowerUpgradeItem>(level);
}
int DebugOptions::SetRateUpgradeLevel() const {
    return UpgradeLevel<RateUpgradeItem>();
}
void DebugOptions::SetSetRateUpgradeLevel(int level) {
    SetUpgradeItemLevel<RateUpgradeItem>(level);
}
int DebugOptions::SetRangeUpgradeLevel() const {
    return UpgradeLevel<RangeUpgradeItem>();
}
void DebugOptions::SetSetRangeUpgradeLevel(int level) {
    SetUpgradeItemLevel<RangeUpgradeItem>(level);
}
int DebugOptions::SetIncomeUpgradeLevel() const {
    return UpgradeLevel<IncomeUpgradeItem>();
}
void DebugOptions::SetSetIncomeUpgradeLevel(int level) {
    SetUpgradeItemLevel<IncomeUpgradeItem>(level);
}

float DebugOptions::MainPlayerRunnerForwardSpeed() const {
    return LiveConfigs() ? LiveConfigs()->MainPlayerRunnerForwardSpeed : 0.f;
}
void DebugOptions::SetMainPlayerRunnerForwardSpeed(float value) {
    // Writes nothing when no live configuration exists, so the 0 the getter gives in that case is
    // not stored anywhere.
    if (GameConfigs* configs = LiveConfigs()) configs->MainPlayerRunnerForwardSpeed = value;
}
float DebugOptions::MainPlayerInputRadiusInInch() const {
    return LiveConfigs() ? LiveConfigs()->MainPlayerInputRadiusInInch : 0.f;
}
void DebugOptions::SetMainPlayerInputRadiusInInch(float value) {
    if (GameConfigs* configs = LiveConfigs()) configs->MainPlayerInputRadiusInInch = value;
}

float DebugOptions::Distance() const {
    return CameraField(Camera(), &CameraController::distance);
}
void DebugOptions::SetDistance(float value) {
    SetCameraField(Camera(), &CameraController::distance, value);
}
float DebugOptions::Height() const {
    return CameraField(Camera(), &CameraController::height);
}
void DebugOptions::SetHeight(float value) {
    SetCameraField(Camera(), &CameraController::height, value);
}
float DebugOptions::PanAngle() const {
    return CameraField(Camera(), &CameraController::panAngle);
}
void DebugOptions::SetPanAngle(float value) {
    SetCameraField(Camera(), &CameraController::panAngle, value);
}
float DebugOptions::TiltAngle() const {
    return CameraField(Camera(), &CameraController::tiltAngle);
}
void DebugOptions::SetTiltAngle(float value) {
    SetCameraField(Camera(), &CameraController::tiltAngle, value);
}
int DebugOptions::PositionClampFactor() const {
    return CameraField(Camera(), &CameraController::positionClampFactor);
}
// The table offers the console a range of 0 to 100 for this value. The setter does not clamp, so
// code calling it directly has to keep to that range itself.
void DebugOptions::SetPositionClampFactor(int value) {
    SetCameraField(Camera(), &CameraController::positionClampFactor, value);
}
float DebugOptions::ShakeAmount() const {
    return CameraField(Camera(), &CameraController::shakeAmount);
}
void DebugOptions::SetShakeAmount(float value) {
    SetCameraField(Camera(), &CameraController::shakeAmount, value);
}
float DebugOptions::ShakeDuration() const {
    return CameraField(Camera(), &CameraController::shakeDuration);
}
void DebugOptions::SetShakeDuration(float value) {
    SetCameraField(Camera(), &CameraController::shakeDuration, value);
}

// The setters do not call this; code that changes a value has to announce it here. The event is
// raised even when no console has been attached.
void DebugOptions::OnPropertyChanged(const std::string& propertyName) {
    PropertyChanged.Raise(this, propertyName);
    if (console_) console_->NotifyPropertyChanged(propertyName);
}

void DebugOptions::RefreshAll() {
    // Each notice goes through the single instance, so OnStartup must have run before this is
    // called.
    for (const Property& property : Properties()) current_->OnPropertyChanged(property.name);
}

void DebugOptions::ForceApplySetMethods() {
    // Works in table order, so JumpToLevel comes first and, with both managers present, asks for a
    // gameplay retry before the upgrade, player and camera values are read.
    for (const Property& property : Properties()) {
        if (property.dontForceApply) continue;
        // Reads and writes back at once, so values stay as they are and only the setters' side
        // effects count. An upgrade already at level 3 takes no steps, and zeros read for a
        // missing camera are dropped by its setter.
        if (property.getInt) (this->*property.setInt)((this->*property.getInt)());
        if (property.getFloat) (this->*property.setFloat)((this->*property.getFloat)());
    }
}
