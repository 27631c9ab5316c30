/*
 * Gives each sound a fixed number and a text name, the name coming from a switch that returns
 * views of string literals, so a result stays valid for the whole run and can be computed at
 * compile time.
 */
#pragma once
#include <cstdint>
#include <string_view>

// Every sound the game plays; None marks an idle source.
enum class SoundID : int32_t {
    // The numbers are written out, so moving a line does not change the value that stored data
    // would hold.
    Success = 0,
    Fail = 1,
    Button = 2,
    HitGate = 3,
    HitObstacle = 4,
    HitMoneyStack = 5,
    PlayerUpgrade = 6,
    Shoot = 7,
    ProjectileHit = 8,
    Break = 9,
    LayeredGateBreak = 10,
    DiceThrow = 11,
    DiceHit = 12,
    None = 13,
};

// The identifier's name, as remote keys spell it ("Shoot"); empty for a value outside the list.
constexpr std::string_view ToText(SoundID id) {
    // There is no default label, which lets a compiler warn when a new enumerator has no name
    // here.
    switch (id) {
        case SoundID::Success:
            return "Success";
        case SoundID::Fail:
            return "Fail";
        case SoundID::Button:
            return "Button";
        case SoundID::HitGate:
            return "HitGate";
        case SoundID::HitObstacle:
            return "HitObstacle";
        case SoundID::HitMoneyStack:
            return "HitMoneyStack";
        case SoundID::PlayerUpgrade:
            return "PlayerUpgrade";
        case SoundID::Shoot:
            return "Shoot";
        case SoundID::ProjectileHit:
            return "ProjectileHit";
        case SoundID::Break:
            return "Break";
        case SoundID::LayeredGateBreak:
            return "LayeredGateBreak";
        case SoundID::DiceThrow:
            return "DiceThrow";
        case SoundID::DiceHit:
            return "DiceHit";
        case SoundID::None:
            return "None";
    }
    // Reached by a number cast to the enum that matches no case, such as 14.
    return {};
}
