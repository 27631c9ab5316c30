/*
 * Enters the render module's component types into the class registry under their "engine." names;
 * data can name a type by that string, as the example in SpriteRenderer.h does, so a renamed entry
 * no longer matches such data.
 */
#include "engine/render/RenderClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RendererComponent.h"
// Effects, labels, sprites and lines.
#include "engine/render/BlobShadow.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace engine {

void RegisterRenderClasses(ClassRegistry& registry) {
    // Submit is pure virtual, so this type cannot be created itself; it stands as the base that
    // the drawing components below name.
    registry.RegisterAbstract<RendererComponent>("engine.RendererComponent");
    registry.RegisterComponent<Camera>("engine.Camera");
    registry.RegisterComponent<MeshRenderer, RendererComponent>("engine.MeshRenderer");
    registry.RegisterComponent<Animator>("engine.Animator");

    // Effects, labels, sprites and lines.
    registry.RegisterComponent<ParticleSystem, RendererComponent>("engine.ParticleSystem");
    registry.RegisterComponent<WorldText, RendererComponent>("engine.WorldText");
    registry.RegisterComponent<SpriteRenderer, RendererComponent>("engine.SpriteRenderer");
    registry.RegisterComponent<LineRenderer, RendererComponent>("engine.LineRenderer");
    registry.RegisterComponent<BlobShadow, RendererComponent>("engine.BlobShadow");
}

}  // namespace engine
