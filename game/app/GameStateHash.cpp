/*
 * Turns the game's state into text and hashes that text. Describe writes the player, the wallet
 * and then the stored preferences, and Of feeds the result to a stable hash. Since the text is the
 * only input, two differing hashes can be explained by comparing the two descriptions.
 */
#include "game/app/GameStateHash.h"

#include <charconv>
#include <variant>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/StableHash.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/economy/PlayerWallet.h"
#include "game/flow/GameplayController.h"
#include "game/player/GameplayElementStat.h"
#include "game/player/MainPlayerController.h"
#include "game/player/PlayerDiceManager.h"
#include "game/player/ProjectileThrower.h"
#include "game/track/DiceObject.h"

namespace {

// Every bit of the float, so states that only round alike still differ.
std::string Exact(float value) {
    char buf[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float:
    // 0.1f gives "0.1" and the next float up "0.10000001". Such text is at most about 15
    // characters, so it fits the buffer.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, end);
}

// The parts are written beside the final value, so equal totals reached through different
// percentages still hash differently.
void Stat(std::string& out, const char* name, const GameplayElementStat& stat) {
    out += engine::Concat(name, "=", Exact(stat.BasePercent()), ",", Exact(stat.UpgradePercent()), ",",
                          Exact(stat.MathGatePercent()), ",", Exact(stat.MiniGameRewardPercent()), ",",
                          Exact(stat.FinalValue()), "\n");
}

void Player(std::string& out, const MainPlayerController& player) {
    const engine::Vec3 at = player.transform().Position();
    out += engine::Concat("player=", Exact(at.x), ",", Exact(at.y), ",", Exact(at.z), "\n");
    out += engine::Concat("gunLevel=", player.ShownGunLevel(), "\n");
    if (const ProjectileThrower* gun = player.projectileThrower.Get(); gun && gun->IsInitialized()) {
        Stat(out, "power", gun->Stats().Power());
        Stat(out, "rate", gun->Stats().Rate());
        Stat(out, "range", gun->Stats().Range());
    }
    if (const PlayerDiceManager* dice = player.playerDiceManager.Get()) {
        out += "dice=";
        // Order counts, and an empty slot writes -1 to hold its place: 3, empty, 5 becomes
        // "3,-1,5,".
        for (const DiceObject* die : dice->Dices())
            out += engine::Concat(die ? die->CurrentDiceValue() : -1, ",");
        out += "\n";
    }
}

}  // namespace

std::string GameStateHash::Describe(const GameplayController* gameplay, const PlayerWallet* wallet) {
    std::string out;
    if (const MainPlayerController* player = gameplay ? gameplay->MainPlayerController() : nullptr)
        Player(out, *player);
    if (wallet) out += engine::Concat("wallet=", Exact(wallet->CurrencyAmount()), "\n");
    // Entries are written in the order the store lists them, so the same keys in another order
    // would change the hash.
    for (const engine::PreferencesStore::Entry& entry : engine::Prefs::Store().Entries()) {
        out += engine::Concat("key ", entry.key, "=");
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // Floats take the exact form here too; the other value types go to Concat as they
                // are.
                if constexpr (std::is_same_v<T, float>) {
                    out += Exact(v);
                } else {
                    out += engine::Concat(v);
                }
            },
            entry.value);
        out += "\n";
    }
    return out;
}

// Any change to the wording or order in Describe changes the hashes, so they can no longer be
// compared with ones kept from earlier runs.
std::string GameStateHash::Of(const GameplayController* gameplay, const PlayerWallet* wallet) {
    engine::StableHash hash;
    hash.Add(Describe(gameplay, wallet));
    return hash.Hex();
}
