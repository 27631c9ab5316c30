#pragma once

// Typed component searches over the object hierarchy.
class SceneObjectExtensionMethods {
public:
    // The first T on the object or its nearest active ancestor; `component` is nulled when there is none.
    // Works on a GameObject or a Component.
    template <class T, class Object>
    static bool TryGetComponentInParent(const Object& object, T*& component) {
        component = object.template GetComponentInParent<T>();
        return component != nullptr;
    }
};
