#pragma once
// Makes the physics components creatable from content under their type names:
// "SphereCollider", "BoxCollider", "CapsuleCollider", "Rigidbody", "BoxCollider2D",
// "Rigidbody2D". Settings keys are the members' names ("isTrigger", "center", "radius",
// "size", "height", "direction": "Z", "mass", "isKinematic", "constraints":
// "FreezeRotation", ...); geometry and mass go through the components' setters. Content
// may then name an object's layer ("layer": "Gameplay", see LayerNames).
namespace platform {

void RegisterPhysicsComponents();

}  // namespace platform
