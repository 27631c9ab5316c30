#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/Transform.h"

class ObstacleYearUpgradeGunItem;

// The column of dice lines of a year item, nearest line first. Hits wear the lines down one by one;
// a broken line's dice fly apart and pay year points by the line's kind (0, 1 or 2, bigger dice
// further back).
class SpreadDices final : public engine::Component {
public:
    std::vector<engine::TemplateRef> diceTemplates;  // the dice of each line kind
    engine::Handle<engine::Transform> lineParent;
    float radius = 3.f;
    int lineDiceCount = 3;
    int lineCount = 10;
    float lineDistance = 0.6f;
    float lineScale = 1.f;
    float diceScale = 0.5f;
    float explodeForce = 600.f;
    float lineYposition = 0.3f;
    bool addRandomRotation = true;
    engine::Vec2 density{0.4f, 0.75f};

    template <class V>
    void Reflect(V& v) {
        v("diceTemplates", diceTemplates);
        v("lineParent", lineParent);
        v("radius", radius);
        v("lineDiceCount", lineDiceCount);
        v("lineCount", lineCount);
        v("lineDistance", lineDistance);
        v("lineScale", lineScale);
        v("diceScale", diceScale);
        v("explodeForce", explodeForce);
        v("lineYposition", lineYposition);
        v("addRandomRotation", addRandomRotation);
        v("density", density);
    }

    bool IsInitialized() const { return isInitialized_; }
    int TotalUnits() const { return totalUnits_; }
    int CurrentLine() const { return currentLine_; }
    const std::vector<int>& LineDiceIndexes() const { return lineDiceIndexes_; }
    const std::vector<float>& LineHealths() const { return lineHealths_; }
    std::vector<float>& LineHealths() { return lineHealths_; }
    engine::GameObject* Line(int index) const;

    // Builds the lines (levels are files, not edited scenes) and remembers the owner.
    void Initialize(ObstacleYearUpgradeGunItem& obstacleYearUpgradeGunItem);
    // The kind of a line by its place in the column; adds its units to the total.
    int SetDiceForLine(int lineIndex);
    void Hit(float value);
    void Spread(int lineIndex);

private:
    void BuildLine(int lineIndex, int kind);

    engine::Handle<ObstacleYearUpgradeGunItem> _obstacleYearUpgradeGunItem;
    std::vector<engine::Handle<engine::GameObject>> allLines_;
    std::vector<int> lineDiceIndexes_;
    std::vector<float> lineHealths_;
    int totalUnits_ = 0;
    int currentLine_ = 0;
    bool isInitialized_ = false;
};
