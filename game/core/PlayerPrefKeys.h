/*
 * Holds the preference keys as compile-time constants, so that code writing a value and code
 * reading it back can share one spelling. A constant can be renamed freely, but changing its text
 * leaves values stored under the old key out of its reach.
 */
#pragma once
#include <string_view>

// Fixed names of the preferences keys; each equals its own name.
struct PlayerPrefKeys {
    static constexpr std::string_view IsVibrationEnabled = "IsVibrationEnabled";
    static constexpr std::string_view IsSoundEnabled = "IsSoundEnabled";
    static constexpr std::string_view LinearLevelIndex = "LinearLevelIndex";
    static constexpr std::string_view MainWallet = "MainWallet";
    static constexpr std::string_view FullyCompletedLevelCount = "FullyCompletedLevelCount";
    static constexpr std::string_view PreEndingHighscoreDepthIndex = "PreEndingHighscoreDepthIndex";
    static constexpr std::string_view MathGateLimitIndex = "MathGateLimitIndex";
    static constexpr std::string_view YearUpgradeIndex = "YearUpgradeIndex";
    static constexpr std::string_view CollectedYears = "CollectedYears";
    static constexpr std::string_view MinigameTutorial = "MinigameTutorial";
};
