/*
 * Lays out the tree of UI objects under a root canvas, finds the graphic under a screen point and
 * queues the quads to draw. UpdateLayout flattens the tree depth-first into `nodes_` and walks it
 * into `elements_`, a list in drawing order that Submit reads forwards and Raycast backwards.
 * Subtrees in which nothing changed are skipped by comparing transform versions with `lastPass_`,
 * so whatever affects the layout must either go through a setter that counts as a set or be looked
 * at by CheckWatched. Submit runs a layout pass itself, while Raycast uses the elements of the
 * last one.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/PropertyId.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/UIEventSystem.h"

namespace engine {

namespace {

// The w of 1 applies the translation, and Direction's 0 leaves it out. There is no division by w,
// so both are for affine matrices.
Vec3 Point(const Mat4& m, const Vec3& p) {
    return Vec3(m * Vec4(p, 1.f));
}
Vec3 Direction(const Mat4& m, const Vec3& d) {
    return Vec3(m * Vec4(d, 0.f));
}

bool NearlyEqual(const Vec3& a, const Vec3& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), Vec3(1e-5f)));
}

}  // namespace

void Canvas::Awake() {
    // UpdateLayout dereferences the root's RectTransform without a test, so the object is given
    // one here.
    RectTransform::Of(gameObject());
}

void Canvas::OnRendererEnable() {
    scene().System<UIEventSystem>().Register(*this);
}

void Canvas::OnRendererDisable() {
    // Empties the list first, so that Raycast finds nothing on a disabled canvas.
    ClearElements();
    // FindSystem may answer null, for a scene that has no event system at this point.
    if (UIEventSystem* events = scene().FindSystem<UIEventSystem>()) events->Unregister(*this);
}

bool Canvas::IsRootCanvas() const {
    const Transform* parent = transform().Parent();
    if (!parent) return true;
    // A canvas above can only come or go with a change of the tree's shape, which the top object's
    // hierarchy version tells; the walk up is asked for several times a frame.
    const Transform* top = parent;
    while (top->Parent()) top = top->Parent();
    if (top != rootCheck_.top || top->HierarchyVersion() != rootCheck_.version) {
        // The search starts at the parent, so this canvas does not find itself. The result holds
        // until the top object or its hierarchy version changes.
        rootCheck_ = {top, top->HierarchyVersion(), !parent->gameObject().GetComponentInParent<Canvas>(true)};
    }
    return rootCheck_.isRoot;
}

float Canvas::ScaleFactor() const {
    // A world canvas is sized by its own transform and not by the screen.
    if (renderMode == RenderMode::WorldSpace) return 1.f;
    return scaler.ScaleFactor({float(Input::ScreenWidth()), float(Input::ScreenHeight())});
}

Camera* Canvas::EventCamera() const {
    Camera* camera = worldCamera.Get();
    // A disabled camera counts as none: a camera canvas is then placed like an overlay, and a
    // world canvas falls back to the scene's main camera.
    if (camera && !camera->IsActiveAndEnabled()) camera = nullptr;
    switch (renderMode) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return camera;
        case RenderMode::WorldSpace:
            return camera ? camera : Camera::MainOf(scene());
    }
    return nullptr;
}

void Canvas::ClearElements() {
    elements_.clear();
    elementNodes_.clear();
    // Zero stands for no tree collected, so that the raw pointers in `nodes_` are gathered afresh
    // before they are used again.
    nodesVersion_ = 0;
}

void Canvas::PlaceRoot(RectTransform& rt) {
    // Stored even for world canvases, which return below; RootToScreen and RayInRoot work with the
    // size and scale of the last pass.
    screenSize_ = {float(Input::ScreenWidth()), float(Input::ScreenHeight())};
    scale_ = ScaleFactor();
    if (renderMode == RenderMode::WorldSpace) return;
    // The root is centred and sized in canvas units: a 1920x1080 screen at scale 1.5 gives a
    // 1280x720 rectangle.
    rt.SetValues(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), screenSize_ / scale_, Vec2(0.f));
    Transform& t = transform();
    Vec3 position{screenSize_ * 0.5f, 0.f};
    Quat rotation = math::Identity;
    float unit = scale_;
    if (Camera* camera = EventCamera()) {
        // A distance that is not finite and positive falls back to 100, since the plane must lie
        // in front of the camera.
        const float distance = std::isfinite(planeDistance) && planeDistance > 0.f ? planeDistance : 100.f;
        const Transform& ct = camera->transform();
        position = ct.Position() + ct.Forward() * distance;
        rotation = ct.Rotation();
        const float fov =
            std::clamp(std::isfinite(camera->fieldOfView) ? camera->fieldOfView : 60.f, 1.f, 179.f);
        // Height of the view at that distance. With a distance of 100 and a field of view of 60
        // degrees it is about 115.5, so a rectangle 1080 high needs a scale of about 0.107 to fill
        // it. The clamp above keeps tan away from 90 degrees, where it grows without bound.
        const float worldHeight = 2.f * distance * std::tan(fov * 0.5f * math::Deg2Rad);
        unit = worldHeight / rt.sizeDelta().y;
    }
    // Only touch the transform when it moved, so its version stays put on a still screen.
    if (!NearlyEqual(t.Position(), position)) t.SetPosition(position);
    // The absolute value treats q and -q as the same rotation.
    if (std::fabs(glm::dot(t.Rotation(), rotation)) < 1.f - 1e-6f) t.SetRotation(rotation);
    if (!NearlyEqual(t.LocalScale(), Vec3(unit))) t.SetLocalScale(Vec3(unit));
}

void Canvas::UpdateLayout() {
    emitted_ = 0;
    laidOut_ = 0;
    if (!IsActiveAndEnabled() || !IsRootCanvas()) {
        ClearElements();
        return;
    }
    // Something was added, removed or moved in the tree, so the node pointers may be stale and
    // everything is gathered again. Zeroing `lastPass_` then makes earlier sets count as new.
    if (transform().HierarchyVersion() != nodesVersion_) {
        RectTransform::Of(gameObject());  // should something have taken the root's away
        nodes_.clear();
        watchedGroups_.clear();
        watchedControls_.clear();
        layoutNodes_.clear();
        CollectNodes(transform(), -1);
        matrices_.assign(nodes_.size(), NodeMatrices{});
        nodesVersion_ = transform().HierarchyVersion();
        lastPass_ = 0;
    }
    // The root is placed before its inverse is taken and before the walk, so both see this pass's
    // position. CheckWatched also has to come before the walk, because it marks the subtrees that
    // StillFrom must not skip.
    PlaceRoot(*nodes_.front().rect);
    rootInverse_ = glm::inverse(transform().LocalToWorldMatrix());
    CheckWatched();
    reshaped_ = false;
    constexpr size_t Ahead = 16;
    // The index moves by one after a node is laid out, or past a whole subtree when that is still.
    for (size_t i = 0; i < nodes_.size();) {
        Node& node = nodes_[i];
        const Node* parent = node.parent >= 0 ? &nodes_[size_t(node.parent)] : nullptr;
        if (StillFrom(node, parent)) {
            // Its elements are where the last pass left them.
            const size_t end = size_t(node.end);
            // The next node's first element from the last pass tells how many elements the skipped
            // subtree holds. If the subtree ends at node 7 and that node began at element 5, the
            // count goes on from 5.
            emitted_ = end < nodes_.size() ? nodes_[end].firstElement : elements_.size();
            i = end;
            continue;
        }
        if (i + Ahead < nodes_.size()) Prefetch(nodes_[i + Ahead]);
        node.firstElement = emitted_;
        LayOut(node, parent);
        ++laidOut_;
        ++i;
    }
    // Cuts off what is left over when fewer elements were emitted than last time.
    elements_.resize(emitted_);
    elementNodes_.resize(emitted_);
    // Before the transitions, which may set transforms that the next pass must see.
    lastPass_ = Transform::LatestVersion();
    // Transitions run game code, so they wait until the pass is over.
    std::vector<std::pair<Handle<Selectable>, bool>> refresh;
    // Taken out of the member first, since a transition may start another pass that fills it
    // again. The handles guard against a control destroyed by an earlier transition in the list.
    refresh.swap(pendingRefresh_);
    for (const auto& [selectable, allowed] : refresh)
        if (Selectable* s = selectable.Get()) s->RefreshFromGroups(allowed);
    // Handed back, so that the next pass fills it without allocating (unless a transition laid out again).
    refresh.clear();
    if (pendingRefresh_.empty()) pendingRefresh_.swap(refresh);
}

void Canvas::Prefetch(const Node& node) {
    // The components' fields are what a still pass cannot skip reading, and they lie all over the
    // heap: ask for them a few nodes early.
    const RectTransform::Parts& parts = node.parts;
    if (node.rect) __builtin_prefetch(&node.rect->anchorMin());
    if (parts.graphic) __builtin_prefetch(&parts.graphic->color);
    if (parts.group) __builtin_prefetch(&parts.group->alpha);
    if (!parts.selectables.empty()) __builtin_prefetch(&parts.selectables.front()->interactable);
}

void Canvas::CollectNodes(Transform& object, int parent) {
    // Children are added after their parent, so a parent's results are ready when its children are
    // laid out. For a root with children A and C, where A has a child B, the order is root, A, B,
    // C with indices 0 to 3, and A's `end` is 3.
    const size_t index = nodes_.size();
    Node& node = nodes_.emplace_back();
    node.transform = &object;
    node.parent = parent;
    node.rect = object.gameObject().GetComponent<RectTransform>();
    if (node.rect)
        node.parts = node.rect->GetParts();
    else
        RectTransform::FindParts(object.gameObject(), node.parts);
    const RectTransform::Parts& parts = node.parts;
    if (parts.group) watchedGroups_.push_back({parts.group, &object, GroupFields(*parts.group)});
    for (const Selectable* s : parts.selectables) watchedControls_.push_back({s, index});
    if (parts.layout) layoutNodes_.push_back(index);
    // Recursion may reallocate `nodes_`, which leaves `node` and `parts` dangling. They must not
    // be used from here on, which is why `end` is set through the index.
    for (Transform* child : object.Children())
        if (child->gameObject().ActiveSelf()) CollectNodes(*child, int(index));
    nodes_[index].end = int(nodes_.size());
}

// A snapshot of fields that can be written directly, without a setter to count the change.
// CheckWatched compares it with the live group.
Canvas::GroupFields::GroupFields(const CanvasGroup& group)
    : alpha(group.alpha),
      interactable(group.interactable),
      blocksRaycasts(group.blocksRaycasts),
      ignoreParentGroups(group.ignoreParentGroups),
      enabled(group.Enabled()) {}

void Canvas::CheckWatched() {
    for (WatchedGroup& w : watchedGroups_) {
        const GroupFields fields(*w.group);
        if (fields == w.fields) continue;
        w.fields = fields;
        // A group acts on everything below it, so the whole subtree has to be laid out again and
        // not just the group's own node.
        w.transform->MarkSubtreeSet();
    }
    // A control's own switch is written directly too. Nodes not laid out yet are in any case.
    if (refreshControls_)
        for (const WatchedControl& w : watchedControls_) {
            const Node& node = nodes_[w.node];
            if (node.laidOut && w.control->Enabled() && w.control->NeedsRefresh(node.groups.interactable))
                node.transform->MarkSubtreeSet();
        }
    // What the children ask for (texts, sprites, layout elements) is written directly; the
    // arrangement sets their values through a setter, which marks those it changes.
    for (const size_t index : layoutNodes_) {
        const Node& node = nodes_[index];
        // Arranged in the area of the last pass, which is right as long as that stays the same. If
        // it turns out to have changed, LayOut arranges again in the new one.
        if (node.laidOut && node.parts.layout->Enabled()) node.parts.layout->Arrange(node.area);
    }
}

bool Canvas::StillFrom(Node& node, const Node* parent) {
    // Below an untouched parent nothing was set; the transforms need reading only along paths where
    // something was.
    node.touched = (!parent || parent->touched) && node.transform->SubtreeLocalVersion() > lastPass_;
    // Besides being untouched, the subtree must begin at the same element index as before, and no
    // element may have been remade earlier in this pass; otherwise its old elements are gone or
    // out of place.
    if (!node.laidOut || node.touched || reshaped_ || node.firstElement != emitted_) return false;
    // The parent's flags belong to this pass, since children are reached only after their parent
    // was laid out. A change of area, matrix or group state there passes on to them.
    return !parent || !(parent->areaChanged || parent->moved || parent->groupsChanged);
}

void Canvas::LayOut(Node& node, const Node* parent) {
    CanvasGroup::State groups;
    if (!parent) {
        // The root is the origin of the element matrices: whatever it does, they hold.
        node.moved = !node.posed;
        node.posed = true;
        const Rect area = node.rect->GetRect();
        node.areaChanged = !node.laidOut || area != node.area;
        node.area = area;
    } else {
        groups = parent->groups;
        // Place runs first, as an argument, because it may set the transform that UpdateMatrices
        // then reads.
        UpdateMatrices(node, *parent, Place(node, *parent));
    }
    const RectTransform::Parts& parts = node.parts;
    if (parts.group && parts.group->Enabled()) groups.Combine(*parts.group);
    node.groupsChanged = !node.laidOut || groups != node.groups;
    node.groups = groups;
    // Controls are noted here and refreshed after the walk, so that no game code changes the tree
    // while it is being read.
    if (refreshControls_)
        for (Selectable* s : parts.selectables)
            if (s->Enabled() && s->NeedsRefresh(groups.interactable))
                pendingRefresh_.emplace_back(s, groups.interactable);
    // CheckWatched arranged it in the rectangle it had; the children it moves then are set now.
    if (parts.layout && parts.layout->Enabled() && (!node.laidOut || node.areaChanged)) {
        const uint64_t before = Transform::LatestVersion();
        parts.layout->Arrange(node.area);
        // If the arrangement set anything, this node has to count as touched; otherwise StillFrom
        // would take its children as untouched and leave them where they were.
        if (Transform::LatestVersion() != before) node.touched = true;
    }
    Graphic* graphic = parts.graphic;
    const bool raycast = graphic && groups.blocksRaycasts && graphic->raycastTarget();
    // A graphic under a fully faded group that lets the pointer through is neither drawn nor hit:
    // hidden panels stay laid out without costing an element each.
    if (graphic && (groups.alpha > 0.f || raycast) && graphic->Enabled())
        Emit(node, *graphic, parts, raycast);
    node.laidOut = true;
}

bool Canvas::Place(Node& node, const Node& parent) {
    RectTransform* rt = node.rect;
    if (!rt) {
        // An object without a RectTransform hands its parent's area on, so that elements below it
        // still have a rectangle to anchor to.
        node.area = parent.area;
        node.areaChanged = parent.areaChanged;
        return false;
    }
    // Its values change only through setters, which count as sets: an element nothing was set on,
    // under an unchanged rectangle, is where the last pass put it.
    if (node.laidOut && !node.touched && !parent.areaChanged) {
        node.areaChanged = false;
        return false;
    }
    Rect area;
    bool placedTransform = false;
    if (!parent.rect) {
        // Under a plain object only the rectangle is worked out; the transform keeps the position
        // it was given.
        area = RectTransform::ComputeRect(parent.area, rt->anchorMin(), rt->anchorMax(), rt->pivot(),
                                          rt->sizeDelta());
    } else {
        const uint64_t version = node.transform->Version();
        area = rt->PlaceInParentRect(parent.area);
        // Placing may leave the transform as it was. The version tells whether anything was set,
        // which saves comparing poses in UpdateMatrices.
        placedTransform = node.transform->Version() != version;
    }
    node.areaChanged = !node.laidOut || area != node.area;
    node.area = area;
    return placedTransform;
}

void Canvas::UpdateMatrices(Node& node, const Node& parent, bool placedTransform) {
    // `matrices_` runs parallel to `nodes_`, so a node's index is also the index of its matrices.
    NodeMatrices& m = matrices_[size_t(&node - nodes_.data())];
    node.moved = parent.moved || !node.posed;
    // Local values can only differ where something was set since the last pass.
    if (node.touched || placedTransform || !node.posed) {
        const Transform& t = *node.transform;
        const Pose pose{t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
        // Setting the same value again raises the version but not the pose, so it does not make
        // the whole subtree move.
        if (!node.posed || pose != m.pose) {
            m.pose = pose;
            node.posed = true;
            node.moved = true;
        }
    }
    if (!node.moved) return;
    // Built on the parent's matrix, which is up to date because parents come first. The inverse is
    // dropped here and made again in Emit only for elements that take the pointer.
    m.rootFromLocal = matrices_[size_t(node.parent)].rootFromLocal *
                      math::TRS(m.pose.position, m.pose.rotation, m.pose.scale);
    m.hasInverse = false;
}

void Canvas::Emit(Node& node, Graphic& graphic, const RectTransform::Parts& parts, bool raycast) {
    const size_t index = size_t(&node - nodes_.data());
    const size_t k = emitted_++;
    // The same element as in the last pass keeps its handles and matrices; only a changed list makes
    // new ones.
    bool stale = node.moved;
    if (k >= elements_.size() || elementNodes_[k] != index || elements_[k].graphic.Get() != &graphic) {
        reshaped_ = true;
        // From the first mismatch on, the old elements no longer line up with the nodes, so the
        // rest of the list is dropped. With `reshaped_` set, the nodes that follow are laid out
        // again and rebuild it.
        elements_.resize(k);
        elementNodes_.resize(k);
        elements_.emplace_back().graphic = &graphic;
        elementNodes_.push_back(index);
        stale = true;
    }
    Element& e = elements_[k];
    Shadow* shadow = parts.shadow && parts.shadow->Enabled() ? parts.shadow : nullptr;
    // Compared first, so that an unchanged shadow does not cost a new handle.
    if (e.shadow.Get() != shadow) e.shadow = shadow;
    if (raycast && !matrices_[index].hasInverse) {
        NodeMatrices& m = matrices_[index];
        m.localFromRoot = glm::affineInverse(m.rootFromLocal);
        m.hasInverse = true;
        stale = true;
    }
    // For an element that does not take the pointer the inverse copied here may be out of date.
    // Readers must check `raycast` first, as Raycast and ApplyMask do.
    if (stale) {
        e.rootFromLocal = matrices_[index].rootFromLocal;
        e.localFromRoot = matrices_[index].localFromRoot;
    }
    e.rect = node.area;
    e.alpha = node.groups.alpha;
    e.raycast = raycast;
}

Vec2 Canvas::RootToScreen(const Vec3& rootPoint) const {
    // The root's origin is the centre of the screen. At 1920x1080 and scale 1.5, the root point
    // (100, 0) lands on pixel (1110, 540).
    return screenSize_ * 0.5f + Vec2(rootPoint) * scale_;
}

bool Canvas::RayInRoot(const Vec2& screenPoint, Vec3& origin, Vec3& direction) const {
    if (renderMode != RenderMode::WorldSpace) {
        // The reverse of RootToScreen, as a ray straight along z. It holds for camera canvases
        // too, since their plane is sized to fill the view.
        origin = Vec3((screenPoint - screenSize_ * 0.5f) / scale_, -1.f);
        direction = Vec3(0.f, 0.f, 1.f);
        return true;
    }
    const Camera* camera = EventCamera();
    if (!camera) return false;
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    origin = Point(rootInverse_, ray.origin);
    direction = Direction(rootInverse_, ray.direction);
    return true;
}

Graphic* Canvas::Raycast(const Vec2& screenPoint) const {
    Vec3 origin, direction;
    if (elements_.empty() || !RayInRoot(screenPoint, origin, direction)) return nullptr;
    const bool world = renderMode == RenderMode::WorldSpace;
    // Later elements are drawn over earlier ones, so the first hit from the back is the topmost.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        const Element& e = *it;
        if (!e.raycast) continue;
        const Vec3 o = Point(e.localFromRoot, origin);
        const Vec3 d = Direction(e.localFromRoot, direction);
        if (std::fabs(d.z) <= 1e-6f * glm::length(d)) continue;  // edge-on
        // Where the ray meets the element's own plane, z = 0 in its local space. An origin at z -1
        // with direction z 1 gives t = 1.
        const float t = -o.z / d.z;
        // Tested for world canvases only: the screen ray starts at an arbitrary depth, and an
        // element in front of that start must still be hit.
        if (world && t < 0.f) continue;  // behind the camera
        const Vec3 p = o + d * t;
        // Only the elements under the point are looked up (the graphics lie all over the heap).
        if (!e.rect.Contains(Vec2(p))) continue;
        Graphic* graphic = e.graphic.Get();
        // Checked live, because the graphic may have been disabled or destroyed since the list was
        // made.
        if (graphic && graphic->IsActiveAndEnabled() && graphic->HitTest(e.rect, Vec2(p))) return graphic;
    }
    return nullptr;
}

void Canvas::Submit(RenderQueue& queue) {
    // A nested canvas is drawn as part of the root's tree, so submitting it too would draw it
    // twice.
    if (!IsRootCanvas()) return;
    scene().System<UIEventSystem>().AssignOverlayOrders();
    UpdateLayout();
    for (const Element& e : elements_) {
        Graphic* graphic = e.graphic.Get();
        // Faded elements are in the list only to take the pointer. The handle may be empty because
        // the transitions at the end of UpdateLayout run game code.
        if (e.alpha <= 0.f || !graphic) continue;
        scratch_.clear();
        graphic->Populate(e.rect, scratch_);
        if (scratch_.empty()) continue;
        // Shadows are added before the material and the mask, so their quads are tinted and
        // clipped like the rest.
        if (const Shadow* shadow = e.shadow.Get()) shadow->ModifyQuads(scratch_, 0);
        if (graphic->material) ApplyMaterial(*graphic->material, e.rect, scratch_);
        // The count spares a search up the tree for each element when there are no masks.
        if (RectMask::LiveCount() > 0) ApplyMask(e, scratch_);
        const Color tint = graphic->Tint();
        const auto tinted = [&](Color c) {
            c = c * tint;
            // The group's alpha multiplies on top of the tint: a quad at 1 with a tint alpha of
            // 0.8 under a group at 0.5 is drawn at 0.4.
            c.a *= e.alpha;
            return c;
        };
        for (UIQuad& q : scratch_) {
            q.color = tinted(q.color);
            if (q.secondaryColor) q.secondaryColor = tinted(*q.secondaryColor);
        }
        if (renderMode == RenderMode::WorldSpace)
            SubmitWorld(queue, e, scratch_);
        else
            SubmitScreen(queue, e, scratch_);
    }
    FlushWorld(queue);
}

void Canvas::ApplyMaterial(const Material& material, const Rect& rect, std::vector<UIQuad>& quads) {
    static const PropertyId ColorId("_Color");
    static const PropertyId ShineId("_ShineLocation");
    const Color tint = material.GetColor(ColorId);
    for (UIQuad& q : quads) {
        q.color = q.color * tint;
        if (q.secondaryColor) q.secondaryColor = *q.secondaryColor * tint;
    }
    if (!material.HasProperty(ShineId) || rect.width <= 0.f) return;
    // The band enters at the left edge at 0 and has left past the right edge at 1.
    const float band = rect.width * 0.25f;
    // With a width of 200 the band is 50 wide; its left edge runs from 50 before the rectangle at
    // 0, through 75 inside it at 0.5, to the right edge at 1.
    const float left =
        rect.XMin() - band + (rect.width + band) * std::clamp(material.GetFloat(ShineId), 0.f, 1.f);
    UIQuad shine;
    shine.rect = Rect(left, rect.YMin(), band, rect.height);
    shine.color = Color(1.f, 1.f, 1.f, 0.45f);
    // Cut to the rectangle so that it does not show beside the graphic, and added last so that it
    // lies on top. It misses the material's tint but still gets the graphic's tint and alpha in
    // Submit.
    if (RectMask::Clip(shine, rect)) quads.push_back(shine);
}

void Canvas::ApplyMask(const Element& e, std::vector<UIQuad>& quads) const {
    const Graphic* graphic = e.graphic.Get();
    const RectMask* mask = graphic ? graphic->GetComponentInParent<RectMask>() : nullptr;
    if (!mask || !mask->IsActiveAndEnabled()) return;
    const RectTransform* maskRect = mask->gameObject().GetComponent<RectTransform>();
    if (!maskRect) return;
    const Rect r = maskRect->GetRect();
    // The stored inverse is kept up only for elements that take the pointer; for the others it is
    // worked out here.
    const Mat4 localFromRoot = e.raycast ? e.localFromRoot : glm::affineInverse(e.rootFromLocal);
    // Read from right to left: from the mask to the world, to the root, to the element. The
    // clipping can then be done in the space the quads are in.
    const Mat4 localFromMask = localFromRoot * rootInverse_ * mask->transform().LocalToWorldMatrix();
    const Vec2 a(Point(localFromMask, {r.XMin(), r.YMin(), 0.f}));
    const Vec2 b(Point(localFromMask, {r.XMax(), r.YMax(), 0.f}));
    // Taking the minimum and maximum keeps the rectangle the right way round when a negative scale
    // swaps the corners.
    const Rect clip = Rect::MinMax(glm::min(a, b), glm::max(a, b));
    std::erase_if(quads, [&](UIQuad& q) { return !RectMask::Clip(q, clip); });
}

void Canvas::SubmitScreen(RenderQueue& queue, const Element& e, const std::vector<UIQuad>& quads) {
    for (const UIQuad& q : quads) {
        if (q.color.a <= 0.f) continue;
        OverlayQuad o;
        const Rect& r = q.rect;
        const Vec3 corners[4] = {{r.XMin(), r.YMin(), 0.f},
                                 {r.XMax(), r.YMin(), 0.f},
                                 {r.XMax(), r.YMax(), 0.f},
                                 {r.XMin(), r.YMax(), 0.f}};
        // The corners are transformed one by one, so a rotated element yields a rotated quad.
        // Depth is dropped, and overlap follows the order in which quads are added.
        for (int i = 0; i < 4; ++i) o.corners[size_t(i)] = RootToScreen(Point(e.rootFromLocal, corners[i]));
        o.uvMin = q.uvMin;
        o.uvMax = q.uvMax;
        o.color = q.color;
        o.bottomColor = q.secondaryColor;
        o.texture = q.texture;
        o.order = overlayOrder_;
        queue.AddOverlay(o);
    }
}

void Canvas::SubmitWorld(RenderQueue& queue, const Element& e, const std::vector<UIQuad>& quads) {
    // World quads go through the graphic's own transform and not `rootFromLocal`, so the movement
    // of the root is included.
    const Mat4 world = e.graphic->transform().LocalToWorldMatrix();  // alive: checked by Submit
    for (const UIQuad& q : quads) {
        if (q.color.a <= 0.f) continue;
        // Quads with the same texture are gathered across elements. The batch is sent before the
        // texture changes, which keeps the drawing order; sorting by texture would break it.
        if (q.texture != worldBatchTexture_) FlushWorld(queue);
        worldBatchTexture_ = q.texture;
        const Rect& r = q.rect;
        const Color bottom = q.secondaryColor.value_or(q.color);
        const auto vertex = [&](float x, float y, float u, float v) {
            // The exact comparison is sound, as the bottom corners are passed this very value.
            // Without a secondary colour both edges get the same one.
            return DynamicVertex{Point(world, {x, y, 0.f}), y == r.YMin() ? bottom : q.color, {u, v}};
        };
        RenderQueue::AppendQuad(worldBatch_, vertex(r.XMin(), r.YMin(), q.uvMin.x, q.uvMin.y),
                                vertex(r.XMax(), r.YMin(), q.uvMax.x, q.uvMin.y),
                                vertex(r.XMax(), r.YMax(), q.uvMax.x, q.uvMax.y),
                                vertex(r.XMin(), r.YMax(), q.uvMin.x, q.uvMax.y));
    }
}

void Canvas::FlushWorld(RenderQueue& queue) {
    // An empty batch is not queued, so the call is harmless before the first quad and on screen
    // canvases. Submit calls it once more at the end to send the last batch, and the reset keeps
    // this frame's texture from carrying over.
    if (!worldBatch_.empty())
        queue.AddDynamic(worldBatch_, worldBatchTexture_, BlendMode::Alpha, sortingOrder, true, false);
    worldBatch_.clear();
    worldBatchTexture_ = nullptr;
}

}  // namespace engine
