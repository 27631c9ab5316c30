#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/TemplateRef.h"
#include "game/track/DiceObject.h"

class GameplayElementStat;
class MainPlayerController;
class ObstacleDice;
class Projectile;
class ProjectileThrower;

// The dice riding on the gun, one per slot of the gun model: every shot fires the front dice's
// value and sends that dice to the back. Power sets a floor under every value, and dice collected
// on the road fill a free slot or replace the weakest dice.
class PlayerDiceManager final : public engine::Component {
public:
    engine::TemplateRef gunDiceTemplate{"dice/GunDice"};

    template <class V>
    void Reflect(V& v) {
        v("gunDiceTemplate", gunDiceTemplate);
    }

    bool IsInitialized() const { return isInitialized_; }
    // The queue: element i sits in slot i (the last slot for any beyond); element 0 fires next.
    std::vector<DiceObject*> Dices() const;

    // Once, by the player at start-up, after its gun and gun model exist.
    void Initialize(MainPlayerController& mainPlayerController);
    void CreateGunDices();
    // Raises every dice below `newPowerValue` to it; never lowers one.
    void TryUpdateDiceValues(int newPowerValue);
    void OnCollect_CheckNewDiceForReplace(ObstacleDice* obstacleDice);
    void CreateDiceFromRunner(ObstacleDice& obstacleDice, int index);
    void TrySwapCollectedDice(ObstacleDice& obstacleDice);
    void OnShoot_SwitchActiveDices(Projectile& projectile);
    void TransferActiveDicesToNewActiveGun();

private:
    void Stats_OnStatChanged(const GameplayElementStat& stat);
    void MainPlayerController_OnBeforeActiveGunVisualChanged();
    DiceObject* CreateGunDice(engine::Transform& slot, int value);

    engine::Handle<MainPlayerController> _mainPlayerController;
    engine::Handle<ProjectileThrower> _projectileThrower;
    std::vector<engine::Handle<DiceObject>> _dices;
    bool isInitialized_ = false;
};
