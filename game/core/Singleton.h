#pragma once
#include <string>
#include <typeinfo>

#include "engine/core/Assert.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

// Single-instance component base. The first T created registers itself; any later one removes
// its own object at creation and does nothing else. Instance() finds or makes one on first use.
template <class T>
class Singleton : public engine::Component {
public:
    // The registered instance; else the first T in the active scene; else a new object named
    // after T. Null (logged) only when there is no active scene to look in.
    static T* Instance() {
        if (_instance.Alive()) return _instance.Get();
        engine::Scene* scene = engine::Scene::Active();
        if (!scene) {
            engine::LogError("Singleton ", TypeName(), ": no active scene to find or create the instance in");
            return nullptr;
        }
        if (T* found = scene->FindObjectOfType<T>(true); found && !found->IsDestroyed()) {
            _instance = found;
            return found;
        }
        T* made = scene->CreateGameObject(TypeName())->template AddComponent<T>();
        // Its Awake registers it; one made inside an open creation batch has not woken yet.
        ENGINE_CHECK(_instance.Get() == made, _instance = made);
        return made;
    }
    static bool HasInstance() { return _instance.Alive(); }

protected:
    void Awake() final {
        if (_instance.Alive() && _instance.Get() != this) {
            scene().Destroy(&gameObject());
            return;
        }
        _instance = static_cast<T*>(this);
        OnSingletonAwake();
    }
    // Creation work of the registered instance only; duplicates never get here.
    virtual void OnSingletonAwake() {}

private:
    static std::string TypeName() {
        const engine::ClassInfo* info = engine::ClassRegistry::Instance().template Find<T>();
        return info ? info->name : engine::DemangledTypeName(typeid(T));
    }

    static inline engine::Handle<T> _instance;
};
