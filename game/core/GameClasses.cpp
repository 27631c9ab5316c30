/*
 * Registers the core and runner classes with the engine's class registry, each under a string
 * equal to its class name. A class with a registered base names it as the second template
 * argument, and bases are entered before the classes that build on them.
 */
#include "game/core/GameClasses.h"

#include "engine/core/ClassRegistry.h"
#include "game/core/LevelManager.h"
#include "game/runner/CameraController.h"
#include "game/runner/EnvironmentManager.h"
#include "game/runner/GenericSplineRoad.h"
#include "game/runner/RoadBase.h"
#include "game/runner/RoadManager.h"
#include "game/runner/RunnerFollowerBase.h"
#include "game/runner/RunnerFollowerInput.h"
#include "game/runner/RunnerFollower_Transform.h"
#include "game/runner/RunnerLevel.h"
#include "game/runner/RunnerLevelManagerBase.h"
#include "game/runner/RunnerLevelObjectTransform.h"

void RegisterGameClasses(engine::ClassRegistry& registry) {
    // runner
    registry.RegisterComponent<LevelManager>("LevelManager");
    registry.RegisterComponent<RunnerLevel>("RunnerLevel");
    // Entered as abstract: it serves as the base of RoadManager below and is not itself a
    // component to create.
    registry.RegisterAbstract<RunnerLevelManagerBase>("RunnerLevelManagerBase");
    registry.RegisterComponent<RoadManager, RunnerLevelManagerBase>("RoadManager");
    registry.RegisterAbstract<RoadBase>("RoadBase");
    registry.RegisterComponent<GenericSplineRoad, RoadBase>("GenericSplineRoad");
    registry.RegisterComponent<RunnerLevelObjectTransform>("RunnerLevelObjectTransform");
    // The base goes in ahead of RunnerFollower_Transform; RunnerFollowerInput is registered
    // without a base.
    registry.RegisterAbstract<RunnerFollowerBase>("RunnerFollowerBase");
    registry.RegisterComponent<RunnerFollower_Transform, RunnerFollowerBase>("RunnerFollower_Transform");
    registry.RegisterComponent<RunnerFollowerInput>("RunnerFollowerInput");
    registry.RegisterComponent<CameraController>("CameraController");
    registry.RegisterComponent<EnvironmentManager>("EnvironmentManager");
}
