/*
 * Checks the math gates of a level in two passes. CheckWritten looks at each gate's own data, its
 * lanes and lane width, while CheckBuilt compares the gate's total width with the road at the
 * place where it stands. Both search the level's children and name a gate by its path from the
 * level's object.
 */
#include "game/app/MathGateChecker.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "game/app/ContentReport.h"
#include "game/runner/RoadManager.h"
#include "game/runner/RunnerLevel.h"
#include "game/runner/RunnerLevelObjectTransform.h"
#include "game/track/MathGate.h"
#include "game/track/MathGateTypeBase.h"

namespace {

// A lane a little wider than the road from rounding (three lanes of 2.67) still fits.
constexpr float WidthTolerance = 0.05f;

// The name must be registered and its class must derive from MathGateTypeBase; the base itself is
// turned down, as is an unknown name, for which the lookup gives null.
bool IsGateType(const std::string& name) {
    const engine::ClassInfo* info = engine::ClassRegistry::Instance().Find(name);
    return info && info->IsA(typeid(MathGateTypeBase)) &&
           info->type != std::type_index(typeid(MathGateTypeBase));
}

// The tests are independent, so one lane can add several findings. The index goes into the field
// name, as in "MathGate.MathGateDatas[2].GateType" for the third lane.
void CheckLane(std::string_view file, const std::string& path, size_t index, const MathGateData& lane,
               ContentReport& report) {
    const std::string field = engine::Concat("MathGate.MathGateDatas[", index, "]");
    if (!IsGateType(lane.GateType))
        report.Add(file, path, field + ".GateType",
                   engine::Concat("\"", lane.GateType, "\" is no gate type; the player ignores the lane"));
    // Compared as a number because the enum can hold a value outside its named operations. The
    // test relies on Add being the lowest and Divide the highest, so a new operation needs this
    // range and the message updated.
    const auto operation = static_cast<int>(lane.Operation);
    if (operation < static_cast<int>(MathOperation::Add) ||
        operation > static_cast<int>(MathOperation::Divide))
        report.Add(file, path, field + ".Operation",
                   engine::Concat(operation, " is no operation (1 add, 2 subtract, 3 multiply, 4 divide)"));
    if (lane.Operation == MathOperation::Divide && lane.OperationNumber == 0.f)
        report.Add(file, path, field + ".OperationNumber", "a division by 0");
}

}  // namespace

void MathGateChecker::CheckWritten(std::string_view file, RunnerLevel& level, ContentReport& report) const {
    for (const MathGate* gate : level.gameObject().GetComponentsInChildren<MathGate>(true)) {
        const std::string path = ContentReport::PathFrom(level.gameObject(), gate->gameObject());
        if (gate->MathGateDatas.empty())
            report.Add(file, path, "MathGate.MathGateDatas", "a gate without lanes");
        // Written as a negated comparison so that NaN is reported along with zero and negative
        // widths; a plain "<= 0" would let NaN through.
        if (!(gate->GateWidth > 0.f))
            report.Add(file, path, "MathGate.GateWidth",
                       engine::Concat("lanes ", engine::ToString(gate->GateWidth, 3),
                                      " wide cannot be walked through"));
        for (size_t i = 0; i < gate->MathGateDatas.size(); ++i)
            CheckLane(file, path, i, gate->MathGateDatas[i], report);
    }
}

// Needs the road manager and the gate's placement; where either is missing there is no road width
// to compare with, and the check is skipped without a finding.
void MathGateChecker::CheckBuilt(std::string_view file, RunnerLevel& level, ContentReport& report) const {
    const RoadManager* roads = level.roadManager.Get();
    if (!roads) return;
    for (MathGate* gate : level.gameObject().GetComponentsInChildren<MathGate>(true)) {
        const auto* placement = gate->gameObject().GetComponent<RunnerLevelObjectTransform>();
        if (!placement) continue;
        // The width is taken at the gate's own distance along the road, not once for the whole
        // level.
        const float roadWidth = roads->GetRoadPoint(placement->roadDistance, 0.f).RoadWidth;
        const float width = gate->TotalWidth();
        const std::string path = ContentReport::PathFrom(level.gameObject(), gate->gameObject());
        // On a road 8 wide the limit is 8.05: a total of 8.01 passes and 8.1 is reported. A gate
        // that is too wide gets only this finding, even if it also moves.
        if (width > roadWidth + WidthTolerance) {
            report.Add(
                file, path, "MathGate.GateWidth",
                engine::Concat(gate->MathGateDatas.size(), " lanes of ", engine::ToString(gate->GateWidth, 3),
                               " are wider than the road's ", engine::ToString(roadWidth, 3)));
        } else if (gate->IsMoving && width >= roadWidth - WidthTolerance) {
            // A standing gate may fill the road, but a moving one needs space to slide. On a road
            // 8 wide a moving gate from 7.95 up to 8.05 lands here, while 7.9 is accepted.
            report.Add(
                file, path, "MathGate.IsMoving",
                engine::Concat("a sliding gate ", engine::ToString(width, 3), " wide has no room on a road ",
                               engine::ToString(roadWidth, 3), " wide"));
        }
    }
}
