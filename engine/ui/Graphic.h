#pragma once
// Base of everything a canvas draws (images, text). A graphic describes itself as quads in its
// element's local space; the canvas places, tints and fades them. A graphic that is a raycast target
// catches the pointer over its rectangle.
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/ui/UIQuad.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    // Replaces the default UI material (shader effects). The screen overlay draws textures and
    // colours only, so it does not change how an element looks there.
    std::shared_ptr<Material> material;

    template <class V>
    void Reflect(V& v) {
        v("color", color);
        v("raycastTarget", raycastTarget_);
    }

    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value);

    // Appends this graphic's quads for its rectangle, before tint and canvas-group alpha.
    virtual void Populate(const Rect& rect, std::vector<UIQuad>& out) = 0;
    // Natural size for layout groups (a sprite's pixels, a text's extent); zero when it has none.
    virtual Vec2 PreferredSize() { return Vec2(0.f); }
    // Whether a point of the rectangle catches the pointer (the canvas asks only about points inside
    // it); all of them by default.
    virtual bool HitTest(const Rect& rect, const Vec2& localPoint) const { return rect.Contains(localPoint); }

    // A colour multiplied into every quad, set by button and toggle colour transitions.
    const Color& Tint() const { return tint_; }
    void CrossFadeColor(const Color& target) { tint_ = target; }

    RectTransform& rectTransform();
    // The enclosing canvas (on this object or above), or nullptr.
    Canvas* GetCanvas() const;

protected:
    void Awake() override;
    // What the canvas shows changes: a subclass that overrides these calls them.
    void OnEnable() override;
    void OnDisable() override;

private:
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace engine
