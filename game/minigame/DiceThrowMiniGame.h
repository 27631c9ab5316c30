#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/minigame/BoostType.h"
#include "game/minigame/DiceMiniGameItem.h"
#include "game/minigame/MinigameBoostArea.h"
#include "game/minigame/MultiplierMiniGameItem.h"
#include "game/minigame/Trajectory.h"
#include "game/runner/MiniGameBase.h"

class MainPlayerController;

// The mini-game that ends a level's run: the dice collected on the road wait in slots, the player
// drags each one to aim and throws it onto the boost areas, and the faces that end on top, changed
// by tokens they rest on, pay stat and year rewards before the player runs on.
class DiceThrowMiniGame final : public MiniGameBase {
public:
    engine::Handle<engine::Transform> playerWaitTransform;
    engine::Handle<engine::Transform> diceTransformParent;
    std::vector<engine::Handle<engine::Transform>> diceTransforms;
    std::vector<engine::Handle<MinigameBoostArea>> boostAreas;
    engine::Handle<Trajectory> diceTrajectory;
    engine::Handle<engine::Transform> stationOutTransform;
    engine::Handle<engine::GameObject> tutorialDragDropWidget;
    // Game seconds after activation before the mini-game ends with the values it has.
    float timeLimit = 40.f;

    template <class V>
    void Reflect(V& v) {
        MiniGameBase::Reflect(v);
        v("playerWaitTransform", playerWaitTransform);
        v("diceTransformParent", diceTransformParent);
        v("diceTransforms", diceTransforms);
        v("boostAreas", boostAreas);
        v("diceTrajectory", diceTrajectory);
        v("stationOutTransform", stationOutTransform);
        v("tutorialDragDropWidget", tutorialDragDropWidget);
        v("timeLimit", timeLimit);
    }

    const std::vector<engine::Handle<DiceMiniGameItem>>& DiceMinigGameItemList() const {
        return diceMinigGameItemList;
    }
    const std::vector<engine::Handle<MultiplierMiniGameItem>>& MultiplierMinigGameItemList() const {
        return multiplierMinigGameItemList;
    }
    const std::vector<engine::Handle<MinigameBoostArea>>& BoostAreasWithValues() const {
        return boostAreasWithValues;
    }
    bool IsActive() const { return isActive_; }
    bool IsExited() const { return exited_; }
    // A field without dice slots or without boost areas cannot be played: the run passes it by.
    bool IsSkipped() const { return skipped_; }
    int ThrownDiceCount() const { return thrownDiceCount_; }
    // Road distance of the player's wait point, along this mini-game's road.
    float PlayerWaitDistance() const;

    void OnMinigameActive(MainPlayerController& mainPlayerController);
    void OnDiceThrowed();
    void OnDiceStopped(DiceMiniGameItem& stopeedDice);
    void PlayTutorial();
    void SetBoostAreaVisuals();
    void BoostAreaFeedbacks(const std::vector<engine::Handle<MinigameBoostArea>>& areas);
    bool CheckIfAllDicesThrowed() const;
    void CollectRewardsAndExit();
    void GiveRewards(BoostType rewardType, float rewardValue);
    void ExitMinigame();

protected:
    void OnInitialize() override;
    void OnItemCollected(MiniGameItemBase& item) override;
    void Update() override;

private:
    void ArriveDice(DiceMiniGameItem& dice);
    void ArriveToken(MultiplierMiniGameItem& token);
    // Makes a waiting die throwable and listens to it.
    void ArmDice(DiceMiniGameItem& dice);
    void ApplyOneDiceRule();
    void ScheduleExit();

    std::vector<engine::Handle<DiceMiniGameItem>> diceMinigGameItemList;
    std::vector<engine::Handle<MultiplierMiniGameItem>> multiplierMinigGameItemList;
    std::vector<engine::Handle<MinigameBoostArea>> boostAreasWithValues;
    engine::Handle<MainPlayerController> _mainPlayerController;
    float activeTime_ = 0.f;
    int thrownDiceCount_ = 0;
    bool isActive_ = false;
    bool rewarding_ = false;
    bool exited_ = false;
    bool skipped_ = false;
};
