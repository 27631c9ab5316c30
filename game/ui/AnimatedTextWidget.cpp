/*
 * Reveals a label's text by elapsed game time. Awake moves the text into fullText and empties the
 * label, so text put on the label later is not picked up. StartAnimation stamps the start time,
 * and Update turns the time since then into a character index; a negative start time means idle.
 */
#include "game/ui/AnimatedTextWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Utf8.h"

void AnimatedTextWidget::Awake() {
    textMesh = GetComponent<engine::Text>();
    if (engine::Text* label = textMesh.Get()) {
        fullText = label->text;
        label->text.clear();
    }
}

void AnimatedTextWidget::OnEnable() {
    if (startOnEnable) StartAnimation();
}

void AnimatedTextWidget::StartAnimation() {
    animationStartTime = engine::Time::GameTime();
    currentCharacterIndex = -1;
    if (engine::Text* label = textMesh.Get()) label->text.clear();
}

void AnimatedTextWidget::ShowCharacters(int count) {
    engine::Text* label = textMesh.Get();
    if (!label) return;
    size_t end = 0;
    // Advances a byte offset by whole UTF-8 characters, so the cut never splits one.
    for (int i = 0; i < count && engine::Utf8::Next(fullText, end) != 0; ++i) {
    }
    label->text = fullText.substr(0, end);
}

void AnimatedTextWidget::Update() {
    if (animationStartTime < 0.0) return;
    const double elapsed = engine::Time::GameTime() - animationStartTime;
    const int length = static_cast<int>(engine::Utf8::Decode(fullText).size());
    // The index is that of the last visible character, -1 for none. At 0.1 s per character and no
    // delays, 0.25 s gives floor(2.5) - 1 = 1, so two characters show.
    int index = 0;
    if (elapsed < startDelay)
        index = -1;
    else if (elapsed > startDelay + endDelay + timePerCharacter * (length + 1))
        index = length;
    else
        index =
            std::min(static_cast<int>(std::floor((elapsed - startDelay) / timePerCharacter)) - 1, length - 1);
    if (index < length) {
        if (index != currentCharacterIndex) {
            currentCharacterIndex = index;
            ShowCharacters(index + 1);
        }
        return;
    }
    // State is settled before the event, so a listener may call StartAnimation itself. When
    // looping, the event comes once per pass.
    if (loop) {
        StartAnimation();
    } else {
        currentCharacterIndex = -1;
        animationStartTime = -1.0;
    }
    OnAnimationFinished.Raise();
}
