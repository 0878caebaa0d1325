#pragma once
// Makes the render components creatable from content under their type names:
// "Camera", "FollowCamera", "MeshRenderer", "SpriteRenderer", "LineRenderer",
// "TrailRenderer". Settings keys are the members' names ("orthographicSize",
// "followOffset", "lens": {"orthographicSize": 12}, "follow": "Snake/Head", ...).
namespace platform {

void RegisterRenderComponents();

}  // namespace platform
