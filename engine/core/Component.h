#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class TypeInfo;
class Collider;
struct Collision;
struct PointerEventData;
class Engine;

// Base of every component. The lifecycle, one line per hook:
//   Awake        the object is first active in the hierarchy; runs even when disabled
//   OnEnable     enabled and active in the hierarchy (again after every OnDisable)
//   Start        once, in the start phase before the component's first Update
//   FixedUpdate  every fixed step (0.02 s of scaled time), before the physics step
//   Update       every frame, after the fixed steps and the start phase
//   LateUpdate   every frame, after delayed calls, routines, tweens and animators
//   OnDisable    disabled, deactivated in the hierarchy, or about to be destroyed
//   OnDestroy    destroyed, at the end of the frame (only if Awake ran)
//   OnApplicationFocus  the window gained or lost focus (lost too when minimised), once per
//                change, for every active and enabled component of the loaded scenes
// Contacts are collected during a physics step and handed out after it. Pointer hooks are
// called by the UI event system on the topmost element hit (or its nearest handling parent).
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    // Returns the object this component sits on; throws MissingReference when detached.
    GameObject& gameObject() const;
    // Returns the object's transform; throws MissingReference when detached.
    Transform& transform() const;
    // Returns the object or nullptr when the component is detached.
    GameObject* OwnerOrNull() const { return owner_; }

    bool enabled() const { return enabled_; }
    // Enables or disables the component, running OnEnable / OnDisable as needed.
    void SetEnabled(bool enabled);
    // True when enabled and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;
    // True once Destroy was called on it or its object.
    bool IsBeingDestroyed() const;

    // Returns the registered type of this component.
    const TypeInfo& Type() const;
    // Returns "<Type> on <object path>".
    std::string Describe() const override;

    // Returns the first component of type T on the same object, or nullptr.
    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collision& /*collision*/) {}

    virtual void OnPointerDown(PointerEventData& /*event*/) {}
    virtual void OnPointerUp(PointerEventData& /*event*/) {}
    virtual void OnPointerClick(PointerEventData& /*event*/) {}
    virtual void OnBeginDrag(PointerEventData& /*event*/) {}
    virtual void OnDrag(PointerEventData& /*event*/) {}
    virtual void OnEndDrag(PointerEventData& /*event*/) {}

private:
    friend class Engine;
    friend class GameObject;
    friend class TypeRegistry;
    friend class SceneLoader;

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyRequested_ = false;
    bool startQueued_ = false;
    int dispatchSlot_[3] = {-1, -1, -1};  // positions in the update lists
};

}  // namespace engine
