#pragma once
// Registers the UI components with the class registry, so screens can be written as templates:
// engine.RectTransform, engine.Canvas, engine.CanvasGroup, engine.Image, engine.Text, engine.Shadow,
// engine.Button, engine.Toggle, engine.LayoutElement, engine.HorizontalLayoutGroup,
// engine.VerticalLayoutGroup, engine.UIEventTarget (and the abstract engine.Graphic,
// engine.Selectable and engine.LayoutGroup). Register the render classes first.
namespace engine {

class ClassRegistry;

void RegisterUIClasses(ClassRegistry& registry);

}  // namespace engine
