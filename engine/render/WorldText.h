#pragma once
// A text label in the world: gate operations ("+5", "×2", "÷2"), projectile numbers, health counts,
// floating notifications. Drawn from the font's distance-field atlas, so it stays sharp at any size;
// an outline or a drop shadow keeps it readable over busy ground. Without `billboard` the text lies
// in the object's xy plane and reads from its -z side, the side a camera behind the object sees.
// "<sprite=N>" shows icon N of the shared IconAtlas inline, an em high; any other text in
// angle brackets is shown as it stands.
//   {"type": "engine.WorldText", "text": "+5", "fontSize": 1.2, "color": "#FFFFFF", "outlineWidth": 0.08}
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/render/Font.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/TextLayout.h"

namespace engine {

enum class TextVerticalAlign : uint8_t { Top, Middle, Bottom };

class WorldText final : public RendererComponent {
public:
    std::string text;
    float fontSize = 1.f;  // height of an em, world units
    Color color = Color::White();
    TextAlign alignment = TextAlign::Center;  // Left 0, Center 1, Right 2; also where the pivot is
    TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;  // Top 0, Middle 1, Bottom 2
    float maxWidth = 0.f;  // world units; longer lines wrap at spaces, 0 = no wrapping
    float lineSpacing = 1.f;
    bool bold = true;
    float outlineWidth = 0.f;  // in ems; 0 = none
    Color outlineColor = Color::Black();
    Vec2 shadowOffset{0.f};  // in ems, x right and y up; zero = none
    Color shadowColor = Color(0.f, 0.f, 0.f, 0.45f);
    bool billboard = false;  // face the camera, upright on screen
    bool depthTest = true;
    int sortingOrder = 0;

    template <class V>
    void Reflect(V& v) {
        v("text", text);
        v("fontSize", fontSize, FieldMarks::Ranged(0.f, 100.f));
        v("color", color);
        v("alignment", alignment);
        v("verticalAlignment", verticalAlignment);
        v("maxWidth", maxWidth);
        v("lineSpacing", lineSpacing);
        v("bold", bold);
        v("outlineWidth", outlineWidth, FieldMarks::Ranged(0.f, 0.3f));
        v("outlineColor", outlineColor);
        v("shadowOffset", shadowOffset);
        v("shadowColor", shadowColor);
        v("billboard", billboard);
        v("depthTest", depthTest);
        v("sortingOrder", sortingOrder);
    }

    void SetText(std::string_view value) { text = value; }
    const std::string& Text() const { return text; }
    // The laid-out block in world units before the object's scale.
    Vec2 Size() const;

    Bounds WorldBounds() const override;
    void Submit(RenderQueue& queue) override;

private:
    // Where layout-box points (world units before scale) land: origin + x * p.x + y * p.y, with the
    // pivot (alignment and vertical alignment) at the object's position.
    struct Frame {
        Vec3 origin, x, y;
        Vec3 operator()(const Vec2& p) const { return origin + x * p.x + y * p.y; }
    };

    // Lays the text out again when it or a layout field changed.
    void Refresh() const;
    // `text` with each <sprite=N> made an inline object, and the N of each.
    void ParseSprites() const;
    Frame MakeFrame(const RenderView* view) const;
    void SubmitIcons(RenderQueue& queue, const Frame& frame);

    mutable std::shared_ptr<Font> font_;
    mutable TextLayoutResult layout_;
    mutable std::string laidText_;
    mutable std::string layoutText_;  // what the layout saw: sprites as inline objects
    mutable std::vector<int> sprites_;
    mutable TextLayoutSettings laidSettings_;
    mutable bool laidBold_ = true;
    mutable bool laidOut_ = false;
    std::vector<DynamicVertex> vertices_;
    std::vector<DynamicVertex> iconVertices_;
};

}  // namespace engine
