#pragma once
// A drop shadow under the graphic on the same object: a copy of its quads, moved by effectDistance
// and drawn in effectColor before the graphic itself.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/UIQuad.h"

namespace engine {

class Shadow : public Component {
public:
    Color effectColor{0.f, 0.f, 0.f, 0.5f};
    Vec2 effectDistance{1.f, -1.f};
    // The shadow's alpha follows each quad's alpha.
    bool useGraphicAlpha = true;

    template <class V>
    void Reflect(V& v) {
        v("effectColor", effectColor);
        v("effectDistance", effectDistance);
        v("useGraphicAlpha", useGraphicAlpha);
    }

    // Inserts the shadow quads of quads[first..] in front of them (drawn first).
    virtual void ModifyQuads(std::vector<UIQuad>& quads, size_t first) const;

protected:
    // Whether the canvas draws the shadow changes: a subclass that overrides these calls them.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
