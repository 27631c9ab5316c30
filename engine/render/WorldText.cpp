/*
 * Turns a label string into glyph and icon quads placed in the world and queues them for drawing.
 * Size, WorldBounds and Submit each call Refresh first, which lays the text out again when the
 * string or a layout setting has changed and otherwise keeps the cached block. MakeFrame maps that
 * flat block, x to the right and y down into negatives from its top left, into world space. Submit
 * builds the text layers in one vertex list, then passes the same frame to SubmitIcons.
 */
#include "engine/render/WorldText.h"

#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/BasicIcons.h"
#include "engine/render/QuadBuilder.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {

// Outline copies around each glyph: eight directions make a round-enough rim.
constexpr std::array<Vec2, 8> OutlineDirections = {
    Vec2(1.f, 0.f),  Vec2(0.7071f, 0.7071f),   Vec2(0.f, 1.f),  Vec2(-0.7071f, 0.7071f),
    Vec2(-1.f, 0.f), Vec2(-0.7071f, -0.7071f), Vec2(0.f, -1.f), Vec2(0.7071f, -0.7071f)};

constexpr std::string_view SpriteTag = "<sprite=";
// An inline icon's square, and the room it takes on the line, in ems.
constexpr float IconSize = 0.9f;
constexpr float IconAdvance = 1.f;

}  // namespace

// Swaps each well-formed tag for a single InlineObject character and pushes its number, so the
// n-th one inserted belongs to sprites_[n]: "a<sprite=12>b" becomes a, object, b with sprites_
// {12}.
void WorldText::ParseSprites() const {
    layoutText_.clear();
    sprites_.clear();
    size_t i = 0;
    while (i < text.size()) {
        const size_t tag = text.find(SpriteTag, i);
        if (tag == std::string::npos) break;
        size_t end = tag + SpriteTag.size();
        int index = 0;
        bool digits = false;
        // The limit stops the number at six significant digits, well inside int. A seventh is left
        // unread, fails the '>' test below, and the tag is then shown as plain text.
        while (end < text.size() && text[end] >= '0' && text[end] <= '9' && index < 100000) {
            index = index * 10 + (text[end] - '0');
            digits = true;
            ++end;
        }
        const bool wellFormed = digits && end < text.size() && text[end] == '>';
        // A malformed tag is copied up to where reading stopped, and the search resumes there:
        // "<sprite=x>" yields "<sprite=" now and "x>" later.
        layoutText_.append(text, i, (wellFormed ? tag : end) - i);
        if (wellFormed) {
            Utf8::Append(layoutText_, TextLayout::InlineObject);
            // An unknown number is logged but still pushed, or later icons would pair with the
            // wrong inline objects.
            if (index >= BasicIcons::Atlas().Count())
                LogError("WorldText on '", gameObject().Path(), "': no icon ", index, " for <sprite=", index,
                         ">");
            sprites_.push_back(index);
            ++end;
        }
        i = end;
    }
    layoutText_.append(text, i, std::string::npos);
}

void WorldText::Refresh() const {
    TextLayoutSettings settings;
    // Non-finite settings are replaced before the comparison below; a NaN never equals itself and
    // would force a new layout on each call.
    settings.pixelSize = std::isfinite(fontSize) ? std::max(fontSize, 0.f) : 0.f;
    settings.maxWidth = std::isfinite(maxWidth) ? std::max(maxWidth, 0.f) : 0.f;
    settings.align = alignment;
    settings.lineSpacing = std::isfinite(lineSpacing) ? lineSpacing : 1.f;
    const bool same = laidOut_ && laidText_ == text && laidBold_ == bold &&
                      laidSettings_.pixelSize == settings.pixelSize &&
                      laidSettings_.maxWidth == settings.maxWidth && laidSettings_.align == settings.align &&
                      laidSettings_.lineSpacing == settings.lineSpacing;
    if (same) return;
    if (!font_ || laidBold_ != bold) font_ = bold ? Font::Bold() : Font::Regular();
    // A change of size or width alone reuses the parsed string, which also keeps an unknown icon
    // from being logged again.
    if (laidText_ != text || !laidOut_) ParseSprites();
    settings.inlineAdvances.assign(sprites_.size(), IconAdvance * settings.pixelSize);
    TextLayout::Layout(*font_, layoutText_, settings, layout_);
    laidText_ = text;
    laidSettings_ = settings;
    laidBold_ = bold;
    laidOut_ = true;
}

Vec2 WorldText::Size() const {
    Refresh();
    return layout_.size;
}

// The pivot is the block point that must land on the object's position. A centred 4 by 1 block has
// pivot (2, -0.5), so the origin moves 2 left and 0.5 up along the frame's axes. layout_ must be
// current, so callers run Refresh first.
WorldText::Frame WorldText::MakeFrame(const RenderView* view) const {
    const Vec2 size = layout_.size;
    Vec2 pivot(0.f);
    if (alignment == TextAlign::Center) pivot.x = size.x * 0.5f;
    if (alignment == TextAlign::Right) pivot.x = size.x;
    if (verticalAlignment == TextVerticalAlign::Middle) pivot.y = -size.y * 0.5f;
    if (verticalAlignment == TextVerticalAlign::Bottom) pivot.y = -size.y;
    const Transform& t = transform();
    Frame f;
    if (billboard && view) {
        const Vec3 scale = t.LossyScale();
        f = {t.Position(), view->right * scale.x, view->up * scale.y};
    } else {
        const Mat4& m = t.LocalToWorldMatrix();
        f = {Vec3(m[3]), Vec3(m[0]), Vec3(m[1])};
    }
    f.origin -= f.x * pivot.x + f.y * pivot.y;
    return f;
}

Bounds WorldText::WorldBounds() const {
    Refresh();
    const Transform& t = transform();
    if (layout_.quads.empty()) return Bounds(t.Position(), Vec3(0.f));
    if (billboard) {
        // Any facing: a cube as wide as the block's diagonal.
        const Vec3 scale = glm::abs(t.LossyScale());
        // The pivot can be a corner, which puts the far corner a full diagonal away. A 3 by 4
        // block at scale 1 has reach 5 and passes 10 per axis.
        const float reach = glm::length(layout_.size) * std::max(scale.x, scale.y);
        return Bounds(t.Position(), Vec3(reach * 2.f));
    }
    const Frame f = MakeFrame(nullptr);
    Bounds b(f(Vec2(0.f)), Vec3(0.f));
    b.Encapsulate(f(Vec2(layout_.size.x, 0.f)));
    b.Encapsulate(f(Vec2(0.f, -layout_.size.y)));
    b.Encapsulate(f(Vec2(layout_.size.x, -layout_.size.y)));
    return b;
}

void WorldText::Submit(RenderQueue& queue) {
    Refresh();
    if (layout_.quads.empty() || laidSettings_.pixelSize <= 0.f || color.a <= 0.f ||
        !queue.view.IsVisible(WorldBounds()))
        return;
    const Frame f = MakeFrame(&queue.view);
    const Texture* atlas = font_->Atlas().get();
    vertices_.clear();
    // Layers drawn in order within one draw: shadow, outline, then the text itself.
    const auto addLayer = [&](const Vec2& offset, const Color& layerColor) {
        if (layerColor.a <= 0.f) return;
        for (const GlyphQuad& g : layout_.quads) {
            if (g.inlineIndex >= 0) continue;
            const Vec3 a = f(g.min + offset);
            const Vec3 b = f(Vec2(g.max.x, g.min.y) + offset);
            const Vec3 c = f(g.max + offset);
            const Vec3 d = f(Vec2(g.min.x, g.max.y) + offset);
            RenderQueue::AppendQuad(vertices_, {a, layerColor, g.uvMin},
                                    {b, layerColor, Vec2(g.uvMax.x, g.uvMin.y)}, {c, layerColor, g.uvMax},
                                    {d, layerColor, Vec2(g.uvMin.x, g.uvMax.y)});
        }
    };
    const float em = laidSettings_.pixelSize;
    if (shadowOffset != Vec2(0.f))
        addLayer(shadowOffset * em, shadowColor.WithAlpha(shadowColor.a * color.a));
    if (outlineWidth > 0.f) {
        const Color rim = outlineColor.WithAlpha(outlineColor.a * color.a);
        for (const Vec2& dir : OutlineDirections) addLayer(dir * (outlineWidth * em), rim);
    }
    addLayer(Vec2(0.f), color);
    queue.AddDynamic(vertices_, atlas, BlendMode::Alpha, sortingOrder, depthTest);
    if (!sprites_.empty()) SubmitIcons(queue, f);
}

void WorldText::SubmitIcons(RenderQueue& queue, const Frame& frame) {
    IconAtlas& atlas = BasicIcons::Atlas();
    const float half = IconSize * laidSettings_.pixelSize * 0.5f;
    // One draw per atlas page the icons come from.
    const Texture* page = nullptr;
    const auto flush = [&] {
        if (!iconVertices_.empty())
            queue.AddDynamic(iconVertices_, page, BlendMode::Alpha, sortingOrder, depthTest);
        iconVertices_.clear();
    };
    iconVertices_.clear();
    for (const GlyphQuad& g : layout_.quads) {
        if (g.inlineIndex < 0 || size_t(g.inlineIndex) >= sprites_.size()) continue;
        const IconRegion icon = atlas.Region(sprites_[size_t(g.inlineIndex)]);
        if (!icon.texture) continue;
        // Vertices gathered so far belong to the old page, so they are queued before page changes.
        // Icons that alternate between pages cost a draw at each switch.
        if (icon.texture.get() != page) {
            flush();
            page = icon.texture.get();
        }
        // Only the centre comes from the layout; the size is IconSize, so at pixelSize 2 each side
        // spans 1.8 before scale. White leaves the icon's own colours, and alpha follows the text.
        QuadBuilder::Append(iconVertices_, frame((g.min + g.max) * 0.5f), frame.x * half, frame.y * half,
                            icon.uvMin, icon.uvMax, Color::White().WithAlpha(color.a));
    }
    flush();
}

}  // namespace engine
