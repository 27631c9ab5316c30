/*
 * Ties template names to the UI component classes in one pass over the registry. The abstract
 * bases come first, then the concrete classes that name them.
 */
#include "engine/ui/UIClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/render/RendererComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEventTarget.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

void RegisterUIClasses(ClassRegistry& registry) {
    // Abstract entries are there to serve as bases, such as Graphic for Image and Text.
    registry.RegisterAbstract<Graphic>("engine.Graphic");
    registry.RegisterAbstract<Selectable>("engine.Selectable");
    registry.RegisterAbstract<LayoutGroup>("engine.LayoutGroup");
    registry.RegisterComponent<RectTransform>("engine.RectTransform");
    // The second type is the base class. This one comes from the render classes, which is why they
    // must be registered earlier.
    registry.RegisterComponent<Canvas, RendererComponent>("engine.Canvas");
    registry.RegisterComponent<CanvasGroup>("engine.CanvasGroup");
    registry.RegisterComponent<Image, Graphic>("engine.Image");
    registry.RegisterComponent<Text, Graphic>("engine.Text");
    // Has no second type, as Shadow derives straight from Component.
    registry.RegisterComponent<Shadow>("engine.Shadow");
    registry.RegisterComponent<RectMask>("engine.RectMask");
    registry.RegisterComponent<Button, Selectable>("engine.Button");
    // Templates refer to these strings, so renaming one breaks the templates that use it.
    registry.RegisterComponent<Toggle, Selectable>("engine.Toggle");
    registry.RegisterComponent<LayoutElement>("engine.LayoutElement");
    registry.RegisterComponent<HorizontalLayoutGroup, LayoutGroup>("engine.HorizontalLayoutGroup");
    registry.RegisterComponent<VerticalLayoutGroup, LayoutGroup>("engine.VerticalLayoutGroup");
    registry.RegisterComponent<UIEventTarget>("engine.UIEventTarget");
}

}  // namespace engine
