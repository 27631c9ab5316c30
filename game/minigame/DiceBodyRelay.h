#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class DiceMiniGameItem;

// Sits on a die's body, where the pointer and contact hooks arrive, and hands them to its item.
class DiceBodyRelay final : public engine::Component {
public:
    engine::Handle<DiceMiniGameItem> item;

    template <class V>
    void Reflect(V& v) {
        v("item", item);
    }

    void OnPointerDrag(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};
