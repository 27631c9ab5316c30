#include "engine/ui/Shadow.h"

#include "engine/core/Transform.h"

namespace engine {

void Shadow::OnEnable() {
    transform().MarkSubtreeSet();
}

void Shadow::OnDisable() {
    transform().MarkSubtreeSet();
}

void Shadow::ModifyQuads(std::vector<UIQuad>& quads, size_t first) const {
    if (first >= quads.size()) return;
    const size_t count = quads.size() - first;
    quads.resize(quads.size() + count);
    // Originals move to the back; their shadows take the front slots.
    for (size_t i = count; i-- > 0;) {
        UIQuad& original = quads[first + count + i];
        original = quads[first + i];
        UIQuad& shadow = quads[first + i];
        shadow.rect.x += effectDistance.x;
        shadow.rect.y += effectDistance.y;
        const float alpha = useGraphicAlpha ? effectColor.a * original.color.a : effectColor.a;
        shadow.color = effectColor.WithAlpha(alpha);
        shadow.secondaryColor.reset();  // a flat shadow, whatever the graphic blends
    }
}

}  // namespace engine
