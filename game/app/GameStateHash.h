#pragma once
// A short fingerprint of what a finished level leaves behind: the player (place and gun), the
// gun's stats and dice, the main wallet and every stored key. Two runs that end a level with the
// same hash left the game in the same state, bit for bit.
#include <string>

class GameplayController;
class PlayerWallet;

class GameStateHash {
public:
    // Sixteen hexadecimal digits. Missing parts (no player yet, no wallet) hash as absent.
    static std::string Of(const GameplayController* gameplay, const PlayerWallet* wallet);
    // The text that is hashed, one "name=value" line per item; for telling two states apart.
    static std::string Describe(const GameplayController* gameplay, const PlayerWallet* wallet);
};
