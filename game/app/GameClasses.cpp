/*
 * Fills a class registry with the game's components, abstract bases and plain classes, each under
 * a text name and, where one is given, a base class. Upgrade items, gate types and offers are not
 * components, so two helpers wrap a factory for them. The sections follow the parts of the game,
 * and a game class used as a base is registered before the classes that name it. FieldRangeChecker
 * reads such entries back: it finds a component's class by type, lists its fields and prints its
 * name, and passes over a component whose class has no entry.
 */
#include "game/app/GameClasses.h"

#include <functional>
#include <memory>

#include "engine/core/ClassRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Toggle.h"
#include "game/app/AutoplayBot.h"
#include "game/economy/IncomeUpgradeItem.h"
#include "game/economy/PowerUpgradeItem.h"
#include "game/economy/RangeUpgradeItem.h"
#include "game/economy/RateUpgradeItem.h"
#include "game/economy/UpgradeItemBase.h"
#include "game/economy/UpgradeVisualEffector.h"
#include "game/economy/UpgradeVisualParticle.h"
#include "game/economy/UpgradesController.h"
#include "game/economy/YearUpgradeItem.h"
#include "game/ending/CenteredEndingArea.h"
#include "game/ending/HighScoreTracker.h"
#include "game/ending/PreEndingRoadBreakable.h"
#include "game/ending/PreEndingRoadCollectable.h"
#include "game/ending/PreEndingSplineRoad.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelManager.h"
#include "game/marketing/AdsManager.h"
#include "game/marketing/AnalyticsManager.h"
#include "game/marketing/AppTrackingManager.h"
#include "game/marketing/DummyAdPanelBase.h"
#include "game/marketing/InterstitialDummyPanel.h"
#include "game/marketing/ManagerBase.h"
#include "game/marketing/MarketingManager.h"
#include "game/marketing/NativeManager.h"
#include "game/marketing/RewardedDummyPanel.h"
#include "game/minigame/DiceBodyRelay.h"
#include "game/minigame/DiceMiniGameItem.h"
#include "game/minigame/DiceThrowMiniGame.h"
#include "game/minigame/MiniGameItemManager.h"
#include "game/minigame/MinigameBoostArea.h"
#include "game/minigame/MultiplierMiniGameItem.h"
#include "game/minigame/Trajectory.h"
#include "game/offers/ExamplePopupOffer.h"
#include "game/offers/IPopupOfferGameplay.h"
#include "game/offers/MathGateLimitPopupOffer.h"
#include "game/offers/PopupOfferBase.h"
#include "game/offers/PopupOfferController.h"
#include "game/offers/StatPopupOfferBase.h"
#include "game/player/CharacterFigure.h"
#include "game/player/GunDataCollectionManager.h"
#include "game/player/GunDataVisual.h"
#include "game/player/IKController.h"
#include "game/player/MainPlayerController.h"
#include "game/player/PlayerAnimatorController.h"
#include "game/player/PlayerControllerBase.h"
#include "game/player/PlayerDiceManager.h"
#include "game/player/Projectile.h"
#include "game/player/ProjectileThrower.h"
#include "game/runner/CameraController.h"
#include "game/runner/ConveyorBelt.h"
#include "game/runner/EndingAreaBase.h"
#include "game/runner/EnvironmentManager.h"
#include "game/runner/GenericSplineRoad.h"
#include "game/runner/ItemConsumeStation.h"
#include "game/runner/MiniGameBase.h"
#include "game/runner/MiniGameEntryGate.h"
#include "game/runner/MiniGameItemBase.h"
#include "game/runner/RoadBase.h"
#include "game/runner/RoadManager.h"
#include "game/runner/RunnerFollowerBase.h"
#include "game/runner/RunnerFollowerInput.h"
#include "game/runner/RunnerFollower_CharacterController.h"
#include "game/runner/RunnerFollower_Transform.h"
#include "game/runner/RunnerLevel.h"
#include "game/runner/RunnerLevelManagerBase.h"
#include "game/runner/RunnerLevelObjectTransform.h"
#include "game/support/AudioManager.h"
#include "game/support/AudioSourceManager.h"
#include "game/support/ColorPaletteManager.h"
#include "game/support/FadingNotificationCreator.h"
#include "game/support/FadingNotificationItemBase.h"
#include "game/support/FadingNotificationItemUI.h"
#include "game/support/FadingNotificationItemWorld.h"
#include "game/support/FeelingsManager.h"
#include "game/support/HapticManager.h"
#include "game/support/PhysicEventsListener.h"
#include "game/track/DiceObject.h"
#include "game/track/DiceValueVisualizer.h"
#include "game/track/GenericMathGateType.h"
#include "game/track/HealthSystem.h"
#include "game/track/MathGate.h"
#include "game/track/MathGateDice.h"
#include "game/track/MathGateLayerObject.h"
#include "game/track/MathGateLayerObjectContainer.h"
#include "game/track/MathGateManager.h"
#include "game/track/MathGateSub.h"
#include "game/track/MathGateSubLayered.h"
#include "game/track/MathGateSubLayoutController.h"
#include "game/track/MathGateTypeBase.h"
#include "game/track/ObstacleBase.h"
#include "game/track/ObstacleDice.h"
#include "game/track/ObstacleDynamic.h"
#include "game/track/ObstacleManager.h"
#include "game/track/ObstacleRotator.h"
#include "game/track/ObstacleSpeedBand.h"
#include "game/track/ObstacleStatic.h"
#include "game/track/ObstacleWithHealth.h"
#include "game/track/ObstacleYearUpgradeGunItem.h"
#include "game/track/PowerMathGateType.h"
#include "game/track/RangeMathGateType.h"
#include "game/track/RateMathGateType.h"
#include "game/track/SpreadDices.h"
#include "game/ui/AnimatedTextWidget.h"
#include "game/ui/BackButtonRouter.h"
#include "game/ui/BonusMoneyFinishPanelStage.h"
#include "game/ui/CurrencyHudWidget.h"
#include "game/ui/DesaturationImageEffectController.h"
#include "game/ui/ExamplePopupOfferPanel.h"
#include "game/ui/FinishFailPanel.h"
#include "game/ui/FinishPanelStageBase.h"
#include "game/ui/FinishSuccessPanel.h"
#include "game/ui/GameplayPanel.h"
#include "game/ui/GenericButton.h"
#include "game/ui/GenericExtendedButton.h"
#include "game/ui/ImageCursorWidget.h"
#include "game/ui/ImageDoubleColor.h"
#include "game/ui/ImageToggle.h"
#include "game/ui/LoadingPanel.h"
#include "game/ui/MathGateLimitPopupOfferPanel.h"
#include "game/ui/MenuPanel.h"
#include "game/ui/NoThanksButton.h"
#include "game/ui/PausePanel.h"
#include "game/ui/PopupOfferControllerPanel.h"
#include "game/ui/PopupOfferPanelBase.h"
#include "game/ui/PopupStatInfoLine.h"
#include "game/ui/PopupStatsInfoPanel.h"
#include "game/ui/QuitQuestionPanel.h"
#include "game/ui/RewardedButton.h"
#include "game/ui/RewardedMoneyMultiplierWidget.h"
#include "game/ui/ScreenCanvasFitter.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/ShadowDoubleColor.h"
#include "game/ui/SteeringTutorial.h"
#include "game/ui/TutorialDragDropWidget.h"
#include "game/ui/TutorialTapWidget.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanel.h"
#include "game/ui/UIShineEffect.h"
#include "game/ui/UpgradeFinishPanelStage.h"
#include "game/ui/UpgradeItemWidget.h"
#include "game/ui/UpgradeYearPanelController.h"
#include "game/ui/UpgradesPanel.h"

namespace {
// A plain class created by name with no arguments (upgrade items, gate types).
template <class T, class Base>
void RegisterPlainClass(engine::ClassRegistry& registry, const char* name) {
    // The lambda returns unique_ptr<T>, and std::function converts it to the unique_ptr<Base> that
    // its signature promises. T therefore needs a constructor without arguments and must derive
    // publicly from Base, and since the object is later deleted through a Base pointer, Base needs
    // a virtual destructor. PowerUpgradeItem, for example, is made as itself but handed over as a
    // unique_ptr<UpgradeItemBase>, owned by whoever asked for it.
    registry.RegisterClass<T, Base>(
        name, std::function<std::unique_ptr<Base>()>([] { return std::make_unique<T>(); }));
}

// An offer, created by name with the gameplay controller and the offer controller.
template <class T>
void RegisterPopupOffer(engine::ClassRegistry& registry, const char* name) {
    // The base is fixed to PopupOfferBase, so an offer is registered directly under it even if its
    // C++ class derives through another base in between. The factory's signature fixes the two
    // arguments, so a new offer class needs a constructor that takes both, in this order.
    registry.RegisterClass<T, PopupOfferBase>(
        name, std::function<std::unique_ptr<PopupOfferBase>(IPopupOfferGameplay*, PopupOfferController*)>(
                  [](IPopupOfferGameplay* gameplay, PopupOfferController* offers) {
                      return std::make_unique<T>(gameplay, offers);
                  }));
}

}  // namespace

// The names are string literals, not derived from the types, so renaming a class in C++ leaves its
// registered name as it was until the string is changed too. Outside the marketing section the
// string equals the class name. To add a class, put it after its base, and use RegisterAbstract
// for one that cannot be instantiated. A component left out here still compiles, but
// FieldRangeChecker then finds no entry for it and does not test its ranges.
void RegisterGameClasses(engine::ClassRegistry& registry) {
    // support
    registry.RegisterComponent<AudioManager>("AudioManager");
    registry.RegisterComponent<AudioSourceManager>("AudioSourceManager");
    registry.RegisterComponent<HapticManager>("HapticManager");
    registry.RegisterComponent<FeelingsManager>("FeelingsManager");
    registry.RegisterComponent<FadingNotificationCreator>("FadingNotificationCreator");
    // RegisterAbstract is given just a name and no factory, because there is no object of this
    // class to make. It comes first so that the UI and world items below can name it as their
    // base.
    registry.RegisterAbstract<FadingNotificationItemBase>("FadingNotificationItemBase");
    // The second template argument is the base; where it is left out, as for the components above,
    // no game base is named for the class.
    registry.RegisterComponent<FadingNotificationItemUI, FadingNotificationItemBase>(
        "FadingNotificationItemUI");
    registry.RegisterComponent<FadingNotificationItemWorld, FadingNotificationItemBase>(
        "FadingNotificationItemWorld");
    registry.RegisterComponent<PhysicEventsListener>("PhysicEventsListener");
    registry.RegisterComponent<ColorPaletteManager>("ColorPaletteManager");

    // economy
    registry.RegisterComponent<UpgradesController>("UpgradesController");
    registry.RegisterComponent<UpgradeVisualEffector>("UpgradeVisualEffector");
    registry.RegisterComponent<UpgradeVisualParticle>("UpgradeVisualParticle");
    // Upgrade items are plain objects that UpgradesController holds, not components on a game
    // object. A walk over components does not reach them, which is why ContentCheck::CheckTemplate
    // goes through AllUpgradeItems to test their fields.
    registry.RegisterAbstract<UpgradeItemBase>("UpgradeItemBase");
    RegisterPlainClass<PowerUpgradeItem, UpgradeItemBase>(registry, "PowerUpgradeItem");
    RegisterPlainClass<RateUpgradeItem, UpgradeItemBase>(registry, "RateUpgradeItem");
    RegisterPlainClass<RangeUpgradeItem, UpgradeItemBase>(registry, "RangeUpgradeItem");
    RegisterPlainClass<IncomeUpgradeItem, UpgradeItemBase>(registry, "IncomeUpgradeItem");
    RegisterPlainClass<YearUpgradeItem, UpgradeItemBase>(registry, "YearUpgradeItem");

    // runner
    registry.RegisterComponent<RunnerLevel>("RunnerLevel");
    // This base is shared across sections: RoadManager here, MathGateManager and ObstacleManager
    // under track, and MiniGameItemManager under minigame all name it. Its entry has to stay ahead
    // of those sections if the base-first order is to hold.
    registry.RegisterAbstract<RunnerLevelManagerBase>("RunnerLevelManagerBase");
    registry.RegisterComponent<RoadManager, RunnerLevelManagerBase>("RoadManager");
    // Roads form a chain: GenericSplineRoad names RoadBase, and PreEndingSplineRoad, in the ending
    // section, names GenericSplineRoad in turn.
    registry.RegisterAbstract<RoadBase>("RoadBase");
    registry.RegisterComponent<GenericSplineRoad, RoadBase>("GenericSplineRoad");
    registry.RegisterComponent<RunnerLevelObjectTransform>("RunnerLevelObjectTransform");
    registry.RegisterAbstract<RunnerFollowerBase>("RunnerFollowerBase");
    registry.RegisterComponent<RunnerFollower_CharacterController, RunnerFollowerBase>(
        "RunnerFollower_CharacterController");
    registry.RegisterComponent<RunnerFollower_Transform, RunnerFollowerBase>("RunnerFollower_Transform");
    // Despite the shared prefix this class does not name RunnerFollowerBase as its base, so it is
    // not registered as a kind of follower.
    registry.RegisterComponent<RunnerFollowerInput>("RunnerFollowerInput");
    registry.RegisterComponent<CameraController>("CameraController");
    registry.RegisterComponent<EnvironmentManager>("EnvironmentManager");
    // An abstract class can have a base too: an ending area is registered as a road, so
    // CenteredEndingArea further down leads through EndingAreaBase to RoadBase.
    registry.RegisterAbstract<EndingAreaBase, RoadBase>("EndingAreaBase");
    // The two mini game bases have no derived class in this section; DiceThrowMiniGame,
    // DiceMiniGameItem and MultiplierMiniGameItem name them under minigame.
    registry.RegisterAbstract<MiniGameBase>("MiniGameBase");
    registry.RegisterAbstract<MiniGameItemBase>("MiniGameItemBase");
    registry.RegisterComponent<MiniGameEntryGate>("MiniGameEntryGate");
    registry.RegisterComponent<ItemConsumeStation>("ItemConsumeStation");
    registry.RegisterComponent<ConveyorBelt>("ConveyorBelt");

    // ending
    registry.RegisterComponent<HighScoreTracker>("HighScoreTracker");
    registry.RegisterComponent<PreEndingSplineRoad, GenericSplineRoad>("PreEndingSplineRoad");
    // This class and PreEndingRoadCollectable carry PreEndingRoad in their names but name no road
    // base, unlike the road above and CenteredEndingArea below.
    registry.RegisterComponent<PreEndingRoadBreakable>("PreEndingRoadBreakable");
    registry.RegisterComponent<PreEndingRoadCollectable>("PreEndingRoadCollectable");
    registry.RegisterComponent<CenteredEndingArea, EndingAreaBase>("CenteredEndingArea");

    // track
    registry.RegisterComponent<MathGateManager, RunnerLevelManagerBase>("MathGateManager");
    registry.RegisterComponent<MathGate>("MathGate");
    // A dice gate is registered as a MathGate, which is a component itself and not an abstract
    // base; the same pattern holds for MathGateSubLayered over MathGateSub.
    registry.RegisterComponent<MathGateDice, MathGate>("MathGateDice");
    registry.RegisterComponent<MathGateSub>("MathGateSub");
    registry.RegisterComponent<MathGateSubLayered, MathGateSub>("MathGateSubLayered");
    registry.RegisterComponent<MathGateLayerObjectContainer>("MathGateLayerObjectContainer");
    registry.RegisterComponent<MathGateLayerObject>("MathGateLayerObject");
    registry.RegisterComponent<MathGateSubLayoutController>("MathGateSubLayoutController");
    // Gate types are plain classes like the upgrade items: made through RegisterPlainClass without
    // arguments and handed over as a unique_ptr<MathGateTypeBase>. As they are not components,
    // FieldRangeChecker does not visit them when it walks an object tree.
    registry.RegisterAbstract<MathGateTypeBase>("MathGateTypeBase");
    RegisterPlainClass<PowerMathGateType, MathGateTypeBase>(registry, "PowerMathGateType");
    RegisterPlainClass<RateMathGateType, MathGateTypeBase>(registry, "RateMathGateType");
    RegisterPlainClass<RangeMathGateType, MathGateTypeBase>(registry, "RangeMathGateType");
    RegisterPlainClass<GenericMathGateType, MathGateTypeBase>(registry, "GenericMathGateType");
    registry.RegisterComponent<ObstacleManager, RunnerLevelManagerBase>("ObstacleManager");
    // Obstacles split here. ObstacleStatic and ObstacleDynamic name ObstacleWithHealth, whose own
    // base is ObstacleBase, so they lie two steps below it; ObstacleSpeedBand, ObstacleDice and
    // ObstacleYearUpgradeGunItem name ObstacleBase directly and are not registered under
    // ObstacleWithHealth.
    registry.RegisterAbstract<ObstacleBase>("ObstacleBase");
    registry.RegisterAbstract<ObstacleWithHealth, ObstacleBase>("ObstacleWithHealth");
    registry.RegisterComponent<ObstacleStatic, ObstacleWithHealth>("ObstacleStatic");
    registry.RegisterComponent<ObstacleDynamic, ObstacleWithHealth>("ObstacleDynamic");
    registry.RegisterComponent<ObstacleSpeedBand, ObstacleBase>("ObstacleSpeedBand");
    // Names no obstacle base in spite of its own name, so its entry does not make it a kind of
    // ObstacleBase.
    registry.RegisterComponent<ObstacleRotator>("ObstacleRotator");
    registry.RegisterComponent<HealthSystem>("HealthSystem");
    registry.RegisterComponent<ObstacleDice, ObstacleBase>("ObstacleDice");
    registry.RegisterComponent<ObstacleYearUpgradeGunItem, ObstacleBase>("ObstacleYearUpgradeGunItem");
    registry.RegisterComponent<SpreadDices>("SpreadDices");
    registry.RegisterComponent<DiceObject>("DiceObject");
    registry.RegisterComponent<DiceValueVisualizer>("DiceValueVisualizer");

    // player
    registry.RegisterAbstract<PlayerControllerBase>("PlayerControllerBase");
    registry.RegisterComponent<MainPlayerController, PlayerControllerBase>("MainPlayerController");
    registry.RegisterComponent<PlayerAnimatorController>("PlayerAnimatorController");
    registry.RegisterComponent<IKController>("IKController");
    registry.RegisterComponent<GunDataCollectionManager>("GunDataCollectionManager");
    registry.RegisterComponent<GunDataVisual>("GunDataVisual");
    registry.RegisterComponent<PlayerDiceManager>("PlayerDiceManager");
    registry.RegisterComponent<CharacterFigure>("CharacterFigure");
    registry.RegisterComponent<ProjectileThrower>("ProjectileThrower");
    registry.RegisterComponent<Projectile>("Projectile");

    // minigame
    registry.RegisterComponent<MiniGameItemManager, RunnerLevelManagerBase>("MiniGameItemManager");
    registry.RegisterComponent<DiceThrowMiniGame, MiniGameBase>("DiceThrowMiniGame");
    registry.RegisterComponent<DiceMiniGameItem, MiniGameItemBase>("DiceMiniGameItem");
    registry.RegisterComponent<DiceBodyRelay>("DiceBodyRelay");
    registry.RegisterComponent<MultiplierMiniGameItem, MiniGameItemBase>("MultiplierMiniGameItem");
    // Written with a small g, unlike the MiniGame names around it; the string repeats that
    // spelling.
    registry.RegisterComponent<MinigameBoostArea>("MinigameBoostArea");
    registry.RegisterComponent<Trajectory>("Trajectory");

    // marketing
    registry.RegisterComponent<TavikGames::Marketing::MarketingManager>(
        "TavikGames.Marketing.MarketingManager");
    // The classes in this section live in a namespace, and their strings write it with dots where
    // C++ has '::'. FieldRangeChecker puts the registered name in front of a field, so a report
    // shows the dotted form. The manager above names no base; the four below name this one.
    registry.RegisterAbstract<TavikGames::Marketing::ManagerBase>("TavikGames.Marketing.ManagerBase");
    registry.RegisterComponent<TavikGames::Marketing::AnalyticsManager, TavikGames::Marketing::ManagerBase>(
        "TavikGames.Marketing.AnalyticsManager");
    registry.RegisterComponent<TavikGames::Marketing::AppTrackingManager, TavikGames::Marketing::ManagerBase>(
        "TavikGames.Marketing.AppTrackingManager");
    registry.RegisterComponent<TavikGames::Marketing::AdsManager, TavikGames::Marketing::ManagerBase>(
        "TavikGames.Marketing.AdsManager");
    registry.RegisterComponent<TavikGames::Marketing::NativeManager, TavikGames::Marketing::ManagerBase>(
        "TavikGames.Marketing.NativeManager");
    registry.RegisterAbstract<TavikGames::Marketing::DummyAdPanelBase>(
        "TavikGames.Marketing.DummyAdPanelBase");
    registry.RegisterComponent<TavikGames::Marketing::InterstitialDummyPanel,
                               TavikGames::Marketing::DummyAdPanelBase>(
        "TavikGames.Marketing.InterstitialDummyPanel");
    registry.RegisterComponent<TavikGames::Marketing::RewardedDummyPanel,
                               TavikGames::Marketing::DummyAdPanelBase>(
        "TavikGames.Marketing.RewardedDummyPanel");

    // offers, in the order they are created and shown
    registry.RegisterComponent<PopupOfferController>("PopupOfferController");
    // No offer can be made from this entry or the next, as neither is given a factory; they are
    // there as bases.
    registry.RegisterAbstract<PopupOfferBase>("PopupOfferBase");
    registry.RegisterAbstract<StatPopupOfferBase, PopupOfferBase>("StatPopupOfferBase");
    // The order of these two lines has an effect in the game: ExamplePopupOffer comes before
    // MathGateLimitPopupOffer. A new offer goes at the place where it should be shown.
    RegisterPopupOffer<ExamplePopupOffer>(registry, "ExamplePopupOffer");
    RegisterPopupOffer<MathGateLimitPopupOffer>(registry, "MathGateLimitPopupOffer");

    // flow
    registry.RegisterComponent<LevelManager>("LevelManager");
    registry.RegisterComponent<GameplayController>("GameplayController");
    // ContentCheck::Build also uses this class without creating it: its TweenCapacity and
    // SequenceCapacity size the tweens for the scene a template is built in.
    registry.RegisterComponent<GameManager>("GameManager");

    // ui
    registry.RegisterComponent<UIManager>("UIManager");
    registry.RegisterComponent<BackButtonRouter>("BackButtonRouter");
    // The panels from LoadingPanel to UpgradeYearPanelController name this base. A class name is
    // no guide to it: UpgradesPanel, PopupStatsInfoPanel and PopupOfferControllerPanel are
    // registered without it, while SettingsPopup has it.
    registry.RegisterAbstract<UIPanel>("UIPanel");
    registry.RegisterComponent<LoadingPanel, UIPanel>("LoadingPanel");
    registry.RegisterComponent<MenuPanel, UIPanel>("MenuPanel");
    registry.RegisterComponent<SettingsPopup, UIPanel>("SettingsPopup");
    registry.RegisterComponent<PausePanel, UIPanel>("PausePanel");
    registry.RegisterComponent<QuitQuestionPanel, UIPanel>("QuitQuestionPanel");
    registry.RegisterComponent<GameplayPanel, UIPanel>("GameplayPanel");
    registry.RegisterComponent<FinishSuccessPanel, UIPanel>("FinishSuccessPanel");
    registry.RegisterComponent<FinishFailPanel, UIPanel>("FinishFailPanel");
    registry.RegisterComponent<UpgradeYearPanelController, UIPanel>("UpgradeYearPanelController");
    registry.RegisterAbstract<FinishPanelStageBase>("FinishPanelStageBase");
    registry.RegisterComponent<BonusMoneyFinishPanelStage, FinishPanelStageBase>(
        "BonusMoneyFinishPanelStage");
    registry.RegisterComponent<UpgradeFinishPanelStage, FinishPanelStageBase>("UpgradeFinishPanelStage");
    registry.RegisterComponent<RewardedMoneyMultiplierWidget>("RewardedMoneyMultiplierWidget");
    // RewardedButton and NoThanksButton name no base, whereas GenericButton and
    // GenericExtendedButton are registered under engine::Button.
    registry.RegisterComponent<RewardedButton>("RewardedButton");
    registry.RegisterComponent<NoThanksButton>("NoThanksButton");
    registry.RegisterComponent<CurrencyHudWidget>("CurrencyHudWidget");
    registry.RegisterComponent<UpgradesPanel>("UpgradesPanel");
    registry.RegisterComponent<UpgradeItemWidget>("UpgradeItemWidget");
    registry.RegisterComponent<PopupOfferControllerPanel>("PopupOfferControllerPanel");
    registry.RegisterAbstract<PopupOfferPanelBase>("PopupOfferPanelBase");
    registry.RegisterComponent<ExamplePopupOfferPanel, PopupOfferPanelBase>("ExamplePopupOfferPanel");
    registry.RegisterComponent<MathGateLimitPopupOfferPanel, PopupOfferPanelBase>(
        "MathGateLimitPopupOfferPanel");
    registry.RegisterComponent<PopupStatsInfoPanel>("PopupStatsInfoPanel");
    registry.RegisterComponent<PopupStatInfoLine>("PopupStatInfoLine");
    registry.RegisterComponent<TutorialTapWidget>("TutorialTapWidget");
    registry.RegisterComponent<ImageCursorWidget>("ImageCursorWidget");
    // The base now comes from the engine, which is why the engine/ui headers are included at the
    // top. This function adds no entry for engine::Button, Toggle, Graphic or Shadow themselves,
    // so unlike the game's own bases they are not registered here before the classes that name
    // them.
    registry.RegisterComponent<GenericButton, engine::Button>("GenericButton");
    registry.RegisterComponent<GenericExtendedButton, engine::Button>("GenericExtendedButton");
    registry.RegisterComponent<ImageToggle, engine::Toggle>("ImageToggle");
    registry.RegisterComponent<AnimatedTextWidget>("AnimatedTextWidget");
    registry.RegisterComponent<TutorialDragDropWidget>("TutorialDragDropWidget");
    registry.RegisterComponent<SteeringTutorial>("SteeringTutorial");
    registry.RegisterComponent<UIShineEffect>("UIShineEffect");
    registry.RegisterComponent<ImageDoubleColor, engine::Graphic>("ImageDoubleColor");
    registry.RegisterComponent<ShadowDoubleColor, engine::Shadow>("ShadowDoubleColor");
    // From here to the end the entries name no base again, after the two colour classes registered
    // under engine types.
    registry.RegisterComponent<DesaturationImageEffectController>("DesaturationImageEffectController");
    registry.RegisterComponent<ScreenCanvasFitter>("ScreenCanvasFitter");

    // app
    registry.RegisterComponent<AutoplayBot>("AutoplayBot");
}
