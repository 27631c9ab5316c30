#pragma once
#include <string>
#include <utility>

// Money coming in: who pays, how much, and whether the income multiplier still applies (raw).
struct IncomeData {
    std::string SourceID;
    float Amount = 0.f;
    bool IsRawIncome = false;

    IncomeData(std::string sourceID, float amount, bool isRawIncome)
        : SourceID(std::move(sourceID)), Amount(amount), IsRawIncome(isRawIncome) {}

    bool IsValidIncomeData() const { return Amount >= 0.f; }
};
