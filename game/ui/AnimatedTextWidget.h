#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// Typewriter text: the label's own text appears one character at a time, after a start delay,
// and starts over (or stops with the whole text shown) after an end delay.
class AnimatedTextWidget final : public engine::Component {
public:
    float timePerCharacter = 0.1f;
    float startDelay = 0.f;
    float endDelay = 0.f;
    bool loop = true;
    bool startOnEnable = true;
    engine::Handle<engine::Text> textMesh;
    std::string fullText;

    template <class V>
    void Reflect(V& v) {
        v("timePerCharacter", timePerCharacter);
        v("startDelay", startDelay);
        v("endDelay", endDelay);
        v("loop", loop);
        v("startOnEnable", startOnEnable);
    }

    int CurrentCharacterIndex() const { return currentCharacterIndex; }
    bool IsAnimating() const { return animationStartTime >= 0.0; }

    void StartAnimation();

    engine::Event<> OnAnimationFinished;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void ShowCharacters(int count);

    int currentCharacterIndex = -1;
    double animationStartTime = -1.0;
};
