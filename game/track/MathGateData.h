#pragma once
#include <string>

#include "game/track/MathOperation.h"

class MathGateSub;

// One lane of a gate as a level writes it.
struct MathGateData {
    std::string GateType;
    MathOperation Operation = MathOperation::Add;
    float OperationNumber = 1.f;
    bool IsHidden = false;

    template <class V>
    void Reflect(V& v) {
        v("GateType", GateType);
        v("Operation", Operation);
        v("OperationNumber", OperationNumber);
        v("IsHidden", IsHidden);
    }

    void ApplyDataTo(MathGateSub& mathGateSub) const;
};
