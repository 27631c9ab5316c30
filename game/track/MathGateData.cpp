/*
 * Copies one lane's level data onto its MathGateSub; MathGate::LayoutLanes sets width and place
 * afterwards.
 */
#include "game/track/MathGateData.h"

#include "game/track/MathGateSub.h"

void MathGateData::ApplyDataTo(MathGateSub& mathGateSub) const {
    mathGateSub.GateType = GateType;
    mathGateSub.Operation = Operation;
    mathGateSub.OperationNumber = OperationNumber;
    mathGateSub.IsHidden = IsHidden;
}
