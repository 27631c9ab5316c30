/*
 * Follows UI drawing from the quads a single image produces to what a canvas submits to the render
 * queue. The first tests call Populate and ModifyQuads directly, so no layout is involved; the
 * later ones build elements with Box or Element, submit the canvas and read the queue. They cover
 * overlay, camera and world-space canvases, and also the way back, from a screen point to a local
 * point or to the element hit. Expected pixels follow from the fixture's screen, whose centre is
 * at (540, 960) unless a test sets another size.
 */
#include <vector>

#include "UITestScene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Shadow.h"

namespace engine {
namespace {

using testsupport::UITest;

// Fills a fresh list from the image alone, without canvas, groups or tint. The default rectangle
// matches the 100 by 50 boxes the tests create.
std::vector<UIQuad> Quads(Image& image, Rect rect = Rect(0.f, 0.f, 100.f, 50.f)) {
    std::vector<UIQuad> out;
    image.Populate(rect, out);
    return out;
}

TEST_F(UITest, FilledImageCutsRectangleAndUvFromTheOrigin) {
    Image* image = Box("Bar", {100.f, 50.f});
    image->sprite = Sprite::FromTexture(Texture::Create(4, 4, TextureFormat::RGBA8));
    image->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        Image::FillOrigin origin;
        float fill;
        Rect rect;
        Vec2 uvMin, uvMax;
    };
    // The uv range has to be cut by the same fraction as the rectangle, or the sprite would be
    // squeezed instead of cropped. Filling 0.25 from the end leaves x from 75 to 100 and u from
    // 0.75 to 1. The last case asks for 1.5 and must get the whole image, no more.
    const Case cases[] = {
        {Image::FillMethod::Horizontal,
         Image::FillOrigin::Start,
         0.25f,
         {0.f, 0.f, 25.f, 50.f},
         {0.f, 0.f},
         {0.25f, 1.f}},
        {Image::FillMethod::Horizontal,
         Image::FillOrigin::End,
         0.25f,
         {75.f, 0.f, 25.f, 50.f},
         {0.75f, 0.f},
         {1.f, 1.f}},
        {Image::FillMethod::Vertical,
         Image::FillOrigin::Start,
         0.5f,
         {0.f, 0.f, 100.f, 25.f},
         {0.f, 0.f},
         {1.f, 0.5f}},
        {Image::FillMethod::Vertical,
         Image::FillOrigin::End,
         1.5f,
         {0.f, 0.f, 100.f, 50.f},
         {0.f, 0.f},
         {1.f, 1.f}},
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.fill;
        const auto quads = Quads(*image);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].rect, c.rect) << "fill " << c.fill;
        EXPECT_EQ(quads[0].uvMin, c.uvMin);
        EXPECT_EQ(quads[0].uvMax, c.uvMax);
    }
    image->fillAmount = 0.f;
    EXPECT_TRUE(Quads(*image).empty());
    // Comparisons with NaN are false, so a test such as fill <= 0 would let it through to the
    // rectangle.
    image->fillAmount = NAN;
    EXPECT_TRUE(Quads(*image).empty()) << "a NaN fill shows nothing instead of garbage";
}

TEST_F(UITest, SlicedImageKeepsBordersAndPreserveAspectFits) {
    Image* image = Box("Panel", {100.f, 50.f});
    image->sprite = Sprite::FromTexture(Texture::Create(20, 20, TextureFormat::RGBA8));
    image->sprite.border = {5.f, 5.f, 5.f, 5.f};
    image->type = Image::Type::Sliced;
    auto quads = Quads(*image);
    // Nine quads, a 3 by 3 grid with the middle at index 4. Borders of 5 leave it 100 - 10 = 90
    // wide and 50 - 10 = 40 high, and its u starts at 5 / 20 = 0.25 of the texture.
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_EQ(quads[0].rect, Rect(0.f, 0.f, 5.f, 5.f));
    EXPECT_EQ(quads[4].rect, Rect(5.f, 5.f, 90.f, 40.f));
    EXPECT_FLOAT_EQ(quads[4].uvMin.x, 0.25f);
    // Too small for its borders: they shrink evenly and the middle vanishes.
    quads = Quads(*image, Rect(0.f, 0.f, 6.f, 6.f));
    // The borders need 5 + 5 = 10 but have 6, so each shrinks to 3. The middle row and column are
    // then empty, which leaves the four corners.
    EXPECT_EQ(quads.size(), 4u);

    image->type = Image::Type::Simple;
    image->preserveAspect = true;
    quads = Quads(*image);
    // A square sprite in a 100 by 50 rectangle is limited by the height: 50 by 50, with (100 - 50)
    // / 2 = 25 free on either side.
    EXPECT_EQ(quads.at(0).rect, Rect(25.f, 0.f, 50.f, 50.f));
}

TEST_F(UITest, ShadowIsDrawnFirstAtItsOffset) {
    Image* image = Box("Icon", {100.f, 50.f});
    image->color = Color(1.f, 1.f, 1.f, 0.5f);
    auto* shadow = image->gameObject().AddComponent<Shadow>();
    shadow->effectDistance = {3.f, -4.f};
    shadow->effectColor = Color(0.f, 0.f, 0.f, 0.8f);
    auto quads = Quads(*image);
    shadow->ModifyQuads(quads, 0);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].rect, Rect(3.f, -4.f, 100.f, 50.f));
    // The shadow fades along with its graphic: 0.8 of its own alpha times the image's 0.5 gives
    // 0.4. Its quad comes before the image's so that the image is painted over it.
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.4f);
    EXPECT_EQ(quads[1].rect, Rect(0.f, 0.f, 100.f, 50.f));
    EXPECT_EQ(quads[1].color, image->color);
}

TEST_F(UITest, OverlaySubmitsScreenQuadsInTreeOrderWithGroupAlphaAndTint) {
    // Half the usual screen size, so a canvas unit covers half a pixel and the centre is at (270,
    // 480).
    SetScreen(540, 960);
    Image* back = Box("Back", {200.f, 100.f});
    Image* front = Box("Front", {100.f, 100.f}, {100.f, 0.f});
    front->CrossFadeColor(Color(0.5f, 0.5f, 0.5f, 1.f));
    back->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* hidden = Box("Hidden", {100.f, 100.f});
    hidden->gameObject().AddComponent<CanvasGroup>()->alpha = 0.f;
    RenderQueue queue;
    canvas->Submit(queue);
    const auto& quads = queue.Overlay();
    ASSERT_EQ(quads.size(), 2u) << "a fully transparent group draws nothing";
    // 200 by 100 units become 100 by 50 pixels around the centre: from 270 - 50 = 220 and 480 - 25
    // = 455 up to (320, 505).
    EXPECT_EQ(quads[0].corners[0], Vec2(220.f, 455.f));
    EXPECT_EQ(quads[0].corners[2], Vec2(320.f, 505.f));
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.5f);
    // The offset of 100 units is 50 pixels, which puts the centre at x 320 and the left edge at
    // 320 - 25 = 295.
    EXPECT_EQ(quads[1].corners[0], Vec2(295.f, 455.f));
    EXPECT_FLOAT_EQ(quads[1].color.r, 0.5f);
    // Quads of one canvas share its order, so their place in the list is what puts front over
    // back.
    EXPECT_EQ(quads[0].order, quads[1].order);
}

TEST_F(UITest, EqualSortingOrdersDrawInCreationOrderAndHigherOnTop) {
    GameObject* secondObject = scene.CreateGameObject("Second");
    auto* second = secondObject->AddComponent<Canvas>();
    Box("A", {10.f, 10.f});
    Element("B", Vec2(0.5f), Vec2(0.5f), {10.f, 10.f}, {}, secondObject)->AddComponent<Image>();
    RenderQueue queue;
    canvas->Submit(queue);
    second->Submit(queue);
    ASSERT_EQ(queue.Overlay().size(), 2u);
    // Neither canvas has had its sorting order set, so the fixture's own canvas, created earlier,
    // must come out lower.
    EXPECT_LT(queue.Overlay()[0].order, queue.Overlay()[1].order);
    canvas->sortingOrder = 1;
    // Without clearing, indices 0 and 1 would still be the quads of the first round.
    queue.Clear();
    canvas->Submit(queue);
    second->Submit(queue);
    EXPECT_GT(queue.Overlay()[0].order, queue.Overlay()[1].order);
}

TEST_F(UITest, CameraCanvasSitsInFrontOfItsCameraAndDrawsLikeTheOverlay) {
    GameObject* cameraObject = scene.CreateGameObject("UICamera");
    cameraObject->transform().SetPosition({0.f, 10.f, -5.f});
    auto* camera = cameraObject->AddComponent<Camera>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->planeDistance = 10.f;
    Image* image = Box("Button", {200.f, 100.f}, {300.f, -400.f});
    canvas->UpdateLayout();
    // The camera at z -5 looks along +z, so a plane distance of 10 puts the canvas at z 5.
    EXPECT_NEAR(glm::distance(canvasObject->transform().Position(), Vec3(0.f, 10.f, 5.f)), 0.f, 1e-4f);
    // The element's world position projects to the pixels an overlay would put it at.
    const Vec2 screen = RectTransformUtility::WorldToScreenPoint(camera, image->transform().Position());
    EXPECT_NEAR(screen.x, 540.f + 300.f, 0.05f);
    EXPECT_NEAR(screen.y, 960.f - 400.f, 0.05f);
    // And converting that screen point back lands on the element's pivot.
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(image->rectTransform(), screen,
                                                                         camera, local));
    EXPECT_NEAR(local.x, 0.f, 0.01f);
    EXPECT_NEAR(local.y, 0.f, 0.01f);
    // The canvas follows its camera: the element moves in the world and stays put on the screen.
    for (const Vec3 cameraPosition : {Vec3(0.f, 10.f, -5.f), Vec3(3.f, 12.f, 40.f)}) {
        cameraObject->transform().SetPosition(cameraPosition);
        RenderQueue queue;
        // There is no UpdateLayout call after the camera has moved: Submit has to bring the canvas
        // up to date by itself.
        canvas->Submit(queue);
        ASSERT_EQ(queue.Overlay().size(), 1u);
        // The image's centre is at 540 + 300 = 840 on the screen and it is 200 wide, so its left
        // edge is at 740 wherever the camera stands.
        EXPECT_NEAR(queue.Overlay()[0].corners[0].x, 740.f, 1e-3f);
        EXPECT_NEAR(image->transform().Position().z, cameraPosition.z + 10.f, 1e-3f);
        EXPECT_EQ(Events().RaycastUI({840.f, 560.f}), image);
    }
}

TEST_F(UITest, ScreenPointConversionCanFail) {
    Image* image = Box("Panel", {100.f, 100.f}, {10.f, 20.f});
    canvas->UpdateLayout();
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(image->rectTransform(),
                                                                         {560.f, 990.f}, nullptr, local));
    // The panel's centre is at (540 + 10, 960 + 20) = (550, 980), so the point (560, 990) is (10,
    // 10) from its pivot. It reaches 50 to either side, that is up to x 600, which leaves 700
    // outside.
    EXPECT_EQ(local, Vec2(10.f, 10.f));
    EXPECT_TRUE(
        RectTransformUtility::RectangleContainsScreenPoint(image->rectTransform(), {560.f, 990.f}, nullptr));
    EXPECT_FALSE(
        RectTransformUtility::RectangleContainsScreenPoint(image->rectTransform(), {700.f, 990.f}, nullptr));

    // Seen edge-on from a camera: no point of its plane lies under the pointer.
    GameObject* cameraObject = scene.CreateGameObject("Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    image->transform().SetRotation(math::Euler(0.f, 90.f, 0.f));
    image->transform().SetPosition({0.f, 0.f, 10.f});
    // A value no conversion here would give, so that a write on failure would show.
    local = Vec2(7.f);
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(image->rectTransform(),
                                                                          {540.f, 960.f}, camera, local));
    EXPECT_EQ(local, Vec2(7.f)) << "untouched on failure";
    // Behind the camera.
    image->transform().SetRotation(math::Identity);
    image->transform().SetPosition({0.f, 0.f, -10.f});
    // The panel's plane now lies at z -10, and a ray going forward from the camera never meets it.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(image->rectTransform(),
                                                                          {540.f, 960.f}, camera, local));
    Vec2 marker;
    // Here the world point itself is behind the camera, so it has no place on the screen to
    // convert.
    EXPECT_FALSE(RectTransformUtility::WorldToLocalPointInRectangle({0.f, 0.f, -3.f}, *camera,
                                                                    image->rectTransform(), nullptr, marker));
}

TEST_F(UITest, WorldSpaceCanvasDrawsDepthTestedTrianglesAndTakesRaysFromTheMainCamera) {
    GameObject* cameraObject = scene.CreateGameObject("Camera");
    cameraObject->AddComponent<Camera>();
    GameObject* gate = scene.CreateGameObject("Gate");
    gate->transform().SetPosition({0.f, 0.f, 10.f});
    // At a scale of 0.01 the 400 by 200 canvas measures 4 by 2 world units, which puts its left
    // edge at x -2.
    gate->transform().SetLocalScale(Vec3(0.01f));
    auto* worldCanvas = gate->AddComponent<Canvas>();
    worldCanvas->renderMode = Canvas::RenderMode::WorldSpace;
    RectTransform::Of(*gate).SetSizeDelta({400.f, 200.f});
    Image* bar = Element("Bar", Vec2(0.f), Vec2(1.f), Vec2(0.f), {}, gate)->AddComponent<Image>();
    RenderQueue queue;
    worldCanvas->Submit(queue);
    ASSERT_EQ(queue.DynamicDraws().size(), 1u);
    EXPECT_TRUE(queue.DynamicDraws()[0].depthTest);
    // One image is one quad, drawn as two triangles of three vertices each.
    EXPECT_EQ(queue.DynamicVertices().size(), 6u);
    EXPECT_NEAR(queue.DynamicVertices()[0].position.x, -2.f, 1e-4f);
    EXPECT_TRUE(queue.Overlay().empty());
    canvas->SetEnabled(false);  // leave only the world canvas
    EXPECT_EQ(Events().RaycastUI({540.f, 960.f}), bar);
    // Near the left edge of the screen the ray passes beside the canvas, so nothing is hit.
    EXPECT_EQ(Events().RaycastUI({10.f, 960.f}), nullptr);
}

}  // namespace
}  // namespace engine
