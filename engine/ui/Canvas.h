#pragma once
// The root of a UI tree. Each frame (before input is routed, and again before drawing) it lays out
// its elements top-down: rectangles from anchors, canvas-group state down the tree, layout groups
// before their children; then it knows what it draws, in tree order, and what catches the pointer.
// A pass lays out only the subtrees where something was set since the last one: rectangles,
// transforms, raycast targets and graphics switched on or off say so through their transforms'
// SubtreeLocalVersion; canvas groups, controls and layout groups, whose fields anyone may write, are
// compared before each pass.
//
// Render modes:
//   ScreenSpaceOverlay  on top of the world; the root sits at the screen centre, scaled so that one
//                       canvas unit is ScaleFactor() pixels: world positions of elements are pixels
//   ScreenSpaceCamera   the same picture, with the root placed planeDistance in front of worldCamera
//                       so elements have world positions in its view (overlay when it has none)
//   WorldSpace          a rectangle in the world, placed by its Transform; drawn with depth
// A canvas inside another canvas is an ordinary element of the outer one.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RendererComponent.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIQuad.h"

namespace engine {

class Graphic;
class Selectable;
class Shadow;
class Transform;

class Canvas final : public RendererComponent {
public:
    enum class RenderMode : uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    CanvasScaler scaler;
    // Higher draws on top and gets the pointer first.
    int sortingOrder = 0;
    Handle<Camera> worldCamera;
    float planeDistance = 100.f;

    template <class V>
    void Reflect(V& v) {
        v("renderMode", renderMode);
        v("scaler", scaler);
        v("sortingOrder", sortingOrder);
        v("worldCamera", worldCamera);
        v("planeDistance", planeDistance);
    }

    // One element of the last layout that is seen or catches the pointer, in draw order.
    struct Element {
        Handle<Graphic> graphic;
        Handle<Shadow> shadow;  // the enabled shadow on its object, if any
        Rect rect;              // in the element's local space
        Mat4 rootFromLocal{1.f};
        Mat4 localFromRoot{1.f};  // for raycast elements only, the others never need it
        float alpha = 1.f;        // combined canvas-group alpha
        bool raycast = false;     // a raycast target with every group above blocking
    };

    bool IsRootCanvas() const;
    // Pixels per canvas unit for the screen modes; 1 in world space.
    float ScaleFactor() const;
    // The camera elements are seen through: none for the overlay (and a camera canvas without a
    // camera), worldCamera for a camera canvas, worldCamera or the main camera in world space.
    Camera* EventCamera() const;

    // Lays the tree out now (done every frame anyway; call it to read positions at once after a change).
    void UpdateLayout();
    const std::vector<Element>& Elements() const { return elements_; }
    // How many objects the last pass laid out (none when nothing changed).
    size_t LaidOutCount() const { return laidOut_; }
    // The topmost element of the last layout that catches the pointer at a screen point.
    Graphic* Raycast(const Vec2& screenPoint) const;
    // Screen position of a point in the root's local space.
    Vec2 RootToScreen(const Vec3& rootPoint) const;

    void Submit(RenderQueue& queue) override;

protected:
    void Awake() override;
    void OnRendererEnable() override;
    void OnRendererDisable() override;

private:
    friend class UIEventSystem;
    // A transform's local values, so that a node set to what it already held moves nothing below it.
    struct Pose {
        Vec3 position{0.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};
        Vec3 scale{1.f};
        friend bool operator==(const Pose&, const Pose&) = default;
    };
    struct Node {
        Transform* transform = nullptr;
        RectTransform* rect = nullptr;  // nullptr for an object without one
        int parent = -1;
        RectTransform::Parts parts;  // a copy, so that a pass reads the rectangle's fields only
        int end = 0;                 // the node after this one's subtree
        size_t firstElement = 0;     // the elements this subtree emitted begin here
        Rect area;                   // this pass's rectangle (the parent's for an object without one)
        CanvasGroup::State groups;
        // Whether something was set in this subtree since the last pass; whether this or a transform
        // between it and the root moved (its matrices are made again); whether its rectangle or its
        // groups' state changed. Set each pass that lays the node out, what its children look at.
        bool touched = true;
        bool moved = true;
        bool areaChanged = true;
        bool groupsChanged = true;
        bool laidOut = false;  // since the nodes were collected
        bool posed = false;    // the node's matrices hold the pose they were made from
    };
    // A canvas group's fields as the last pass saw them.
    struct GroupFields {
        float alpha = 1.f;
        bool interactable = true, blocksRaycasts = true, ignoreParentGroups = false, enabled = true;
        explicit GroupFields(const CanvasGroup& group);
        friend bool operator==(const GroupFields&, const GroupFields&) = default;
    };
    // Parts whose fields are written directly, compared before each pass. Kept apart from the nodes
    // and holding what the comparison reads, so that it touches only the parts themselves.
    struct WatchedGroup {
        const CanvasGroup* group;
        Transform* transform;
        GroupFields fields;
    };
    struct WatchedControl {
        const Selectable* control;
        size_t node;
    };
    // Kept apart from the nodes, which every pass runs through: only moved and shown nodes read these.
    struct NodeMatrices {
        Pose pose;
        bool hasInverse = false;
        Mat4 rootFromLocal{1.f};
        Mat4 localFromRoot{1.f};
    };
    // Empties the element list; the next pass then lays out the whole tree, as the skipped subtrees
    // would keep no elements.
    void ClearElements();
    void PlaceRoot(RectTransform& rt);
    // The tree in walk order (parents before children, active objects only), found again only when
    // the tree's shape changes; each pass then runs down this list instead of the objects.
    void CollectNodes(Transform& node, int parent);
    // Marks the watched parts whose fields changed, so that the pass lays them out, and arranges the
    // layout groups again in the rectangles they had.
    void CheckWatched();
    // Whether the node and its subtree hold what the last pass made of them; sets `touched`.
    bool StillFrom(Node& node, const Node* parent);
    static void Prefetch(const Node& node);
    void LayOut(Node& node, const Node* parent);
    // Whether it set the node's transform.
    bool Place(Node& node, const Node& parent);
    // Matrices relative to the root, made down the tree from local values: the root's own motion
    // (a camera canvas following its camera) leaves them as they are.
    void UpdateMatrices(Node& node, const Node& parent, bool placedTransform);
    void Emit(Node& node, Graphic& graphic, const RectTransform::Parts& parts, bool raycast);
    // What the graphic's material adds: its colour as a tint and, with "_ShineLocation", a band of
    // light across the graphic.
    static void ApplyMaterial(const Material& material, const Rect& rect, std::vector<UIQuad>& quads);
    // Cuts the quads to the nearest mask above the element.
    void ApplyMask(const Element& e, std::vector<UIQuad>& quads) const;
    void SubmitScreen(RenderQueue& queue, const Element& e, const std::vector<UIQuad>& quads);
    void SubmitWorld(RenderQueue& queue, const Element& e, const std::vector<UIQuad>& quads);
    void FlushWorld(RenderQueue& queue);
    bool RayInRoot(const Vec2& screenPoint, Vec3& origin, Vec3& direction) const;

    // The last answer of IsRootCanvas and the tree it was given for.
    struct RootCheck {
        const Transform* top = nullptr;
        uint64_t version = 0;
        bool isRoot = true;
    };
    mutable RootCheck rootCheck_;
    std::vector<Node> nodes_;
    std::vector<NodeMatrices> matrices_;  // one for each node
    std::vector<WatchedGroup> watchedGroups_;
    std::vector<WatchedControl> watchedControls_;
    std::vector<size_t> layoutNodes_;  // the nodes with a layout group
    uint64_t nodesVersion_ = 0;        // the root's hierarchy version when nodes_ was collected
    uint64_t lastPass_ = 0;            // Transform::LatestVersion() at the end of the last pass
    std::vector<Element> elements_;
    std::vector<size_t> elementNodes_;  // the node of each element, so that a pass can update in place
    size_t emitted_ = 0;
    size_t laidOut_ = 0;
    bool reshaped_ = false;  // the element list changed shape in this pass: later elements moved
    Mat4 rootInverse_{1.f};
    Vec2 screenSize_{1.f};
    float scale_ = 1.f;
    bool refreshControls_ = false;
    int overlayOrder_ = 0;  // sortingOrder with ties broken, set by the event system
    uint64_t registration_ = 0;
    std::vector<std::pair<Handle<Selectable>, bool>> pendingRefresh_;
    std::vector<UIQuad> scratch_;
    std::vector<DynamicVertex> worldBatch_;
    const Texture* worldBatchTexture_ = nullptr;
};

}  // namespace engine
