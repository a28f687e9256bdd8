/*
 * Declares how the engine's enumerations and the ConstraintSource record are spelled in content,
 * then registers the built-in component types with the fields content may set. Each registration
 * ties a name to a C++ type and a field list. That name is what LoadContext::Resolve looks up in
 * ComponentRegistry when a reference says "Path#Type". Values for the fields are read and cloned
 * through the templates in field_codec.hpp, so a field's C++ type decides which JSON it accepts.
 */
#include "engine/content/engine_types.hpp"

#include "engine/camera/camera_brain.hpp"
#include "engine/camera/look_at_constraint.hpp"
#include "engine/camera/virtual_camera.hpp"
#include "engine/content/reflect.hpp"
#include "engine/inject/installer.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/grid.hpp"
#include "engine/media/particle_emitter.hpp"
#include "engine/media/renderer.hpp"
#include "engine/media/video_player.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/virtual_joystick.hpp"

namespace engine {

// These declarations sit above the registrations and in the same namespace as their types.
// LoadValue and the concepts in field_codec.hpp find TrowelEnumValues and TrowelRecordFields by an
// unqualified call on a pointer to the type, so one that cannot be seen from there turns into a
// compile error for a field of that type. The spellings are matched exactly: "Box" is accepted,
// "box" is not.
TROWEL_ENUM(PrimitiveMesh, Box, Sphere, Cylinder, Capsule, Plane, Quad, None)
TROWEL_ENUM(GridSwizzle, XYZ, XZY, YXZ, YZX, ZXY, ZYX)
TROWEL_ENUM(CanvasRenderMode, ScreenSpace, WorldSpace)
TROWEL_RECORD(ConstraintSource, TROWEL_FIELD(sourceTransform), TROWEL_FIELD(weight))

void RegisterEngineComponents() {
    // Transform needs no entry: every object has one, set by the object's "transform".
    TROWEL_REGISTER_COMPONENT(MonoInstaller, "MonoInstaller");

    // The quoted name is part of the content format. A reference such as "Door#BoxCollider" finds
    // the type by it, so changing the string breaks the files that use it. The fields shared by
    // the three colliders are spelled out in each list, so a new shared one has to be added to all
    // three.
    TROWEL_REGISTER_COMPONENT(BoxCollider, "BoxCollider", TROWEL_FIELD(isTrigger), TROWEL_FIELD(center),
                              TROWEL_FIELD(size));
    TROWEL_REGISTER_COMPONENT(SphereCollider, "SphereCollider", TROWEL_FIELD(isTrigger), TROWEL_FIELD(center),
                              TROWEL_FIELD(radius));
    TROWEL_REGISTER_COMPONENT(CapsuleCollider, "CapsuleCollider", TROWEL_FIELD(isTrigger),
                              TROWEL_FIELD(center), TROWEL_FIELD(radius), TROWEL_FIELD(height),
                              TROWEL_FIELD(direction));
    TROWEL_REGISTER_COMPONENT(Rigidbody, "Rigidbody", TROWEL_FIELD(isKinematic), TROWEL_FIELD(useGravity));
    TROWEL_REGISTER_COMPONENT(CharacterMover, "CharacterMover", TROWEL_FIELD(speed), TROWEL_FIELD(turnSpeed));

    TROWEL_REGISTER_COMPONENT(Animator, "Animator", TROWEL_FIELD(controller), TROWEL_FIELD(speed));
    TROWEL_REGISTER_COMPONENT(ParticleEmitter, "ParticleEmitter", TROWEL_FIELD(playOnAwake),
                              TROWEL_FIELD(rateOverTime), TROWEL_FIELD(startLifetime),
                              TROWEL_FIELD(startSpeed), TROWEL_FIELD(spread), TROWEL_FIELD(startSize),
                              TROWEL_FIELD(startColor), TROWEL_FIELD(gravity), TROWEL_FIELD(maxParticles));
    TROWEL_REGISTER_COMPONENT(VideoPlayer, "VideoPlayer", TROWEL_FIELD(clip), TROWEL_FIELD(clipLength),
                              TROWEL_FIELD(playOnAwake), TROWEL_FIELD(isLooping),
                              TROWEL_FIELD(playbackSpeed));
    // The material goes through MakeField because its content name and its member differ: files
    // say "material" while the member is _material.
    TROWEL_REGISTER_COMPONENT(Renderer, "Renderer", TROWEL_FIELD(mesh), TROWEL_FIELD(meshScale),
                              TROWEL_FIELD(meshCenter),
                              ::engine::MakeField<Self>("material", &Self::_material));
    TROWEL_REGISTER_COMPONENT(Grid, "Grid", TROWEL_FIELD(cellSize), TROWEL_FIELD(cellGap),
                              TROWEL_FIELD(cellSwizzle));

    TROWEL_REGISTER_COMPONENT(Canvas, "Canvas", TROWEL_FIELD(sortingOrder), TROWEL_FIELD(referenceResolution),
                              TROWEL_FIELD(renderMode), TROWEL_FIELD(worldPixelSize));
    TROWEL_REGISTER_COMPONENT(RichTextLabel, "RichTextLabel", TROWEL_FIELD(anchor),
                              TROWEL_FIELD(screenPosition), TROWEL_FIELD(size), TROWEL_FIELD(text),
                              TROWEL_FIELD(color), TROWEL_FIELD(fontSize), TROWEL_FIELD(spriteAsset),
                              TROWEL_FIELD(richText));
    TROWEL_REGISTER_COMPONENT(Image, "Image", TROWEL_FIELD(anchor), TROWEL_FIELD(screenPosition),
                              TROWEL_FIELD(size), TROWEL_FIELD(sprite), TROWEL_FIELD(color),
                              TROWEL_FIELD(fillAmount), TROWEL_FIELD(preserveAspect));
    // A member of type Event has to be a direct field of a component, as LoadValue refuses to
    // compile one nested in a record or list.
    TROWEL_REGISTER_COMPONENT(Button, "Button", TROWEL_FIELD(anchor), TROWEL_FIELD(screenPosition),
                              TROWEL_FIELD(size), TROWEL_FIELD(interactable), TROWEL_FIELD(onClick));

    TROWEL_REGISTER_COMPONENT(VirtualCamera, "VirtualCamera", TROWEL_FIELD(priority), TROWEL_FIELD(follow),
                              TROWEL_FIELD(lookAt), TROWEL_FIELD(followOffset), TROWEL_FIELD(fieldOfView));
    TROWEL_REGISTER_COMPONENT(CameraBrain, "CameraBrain", TROWEL_FIELD(ignoreTimeScale),
                              TROWEL_FIELD(driveTransform));
    TROWEL_REGISTER_COMPONENT(LookAtConstraint, "LookAtConstraint", TROWEL_FIELD(constraintActive),
                              TROWEL_FIELD(weight), TROWEL_FIELD(rotationAtRest),
                              TROWEL_FIELD(rotationOffset), TROWEL_FIELD(roll));
    TROWEL_REGISTER_COMPONENT(VirtualJoystick, "VirtualJoystick", TROWEL_FIELD(onDirection));
}

}  // namespace engine
