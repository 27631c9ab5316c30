#pragma once
// Overrides how a layout group sizes this element; a negative value leaves that size to the
// element's content. With ignoreLayout the group leaves the element alone.
#include "engine/core/Component.h"

namespace engine {

class LayoutElement final : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1.f;
    float minHeight = -1.f;
    float preferredWidth = -1.f;
    float preferredHeight = -1.f;
    float flexibleWidth = -1.f;
    float flexibleHeight = -1.f;

    template <class V>
    void Reflect(V& v) {
        v("ignoreLayout", ignoreLayout);
        v("minWidth", minWidth);
        v("minHeight", minHeight);
        v("preferredWidth", preferredWidth);
        v("preferredHeight", preferredHeight);
        v("flexibleWidth", flexibleWidth);
        v("flexibleHeight", flexibleHeight);
    }
};

}  // namespace engine
