/*
 * Fills the process-wide type registry with the engine's component classes, each under a string
 * equal to its class name. One function does all the work through a single registry reference, and
 * it keeps no state of its own. Other code then looks types up in that same registry; the
 * animator, for one, asks it for a component's type to decide which state behaviours to call. A
 * new engine component needs both its header and a Register line here.
 */
#include "PlatformTypes.h"

#include "anim/Animator.h"
#include "audio/AudioSource.h"
#include "audio/SoundCues.h"
#include "fx/ParticleEmitter.h"
#include "kit/ActivationEvent.h"
#include "kit/Bicycle.h"
#include "kit/CameraShake.h"
#include "kit/CarDriverInput.h"
#include "kit/CharacterMotor.h"
#include "kit/DailyRewards.h"
#include "kit/EngineSound.h"
#include "kit/FollowCamera.h"
#include "kit/ParticleBurst.h"
#include "kit/PhysicsCar.h"
#include "kit/ThirdPersonInput.h"
#include "kit/WaypointArea.h"
#include "nav/NavAgent.h"
#include "nav/NavigationArea.h"
#include "nav/NavigationMesh.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "physics/TriggerZone.h"
#include "reflect/Reflection.h"
#include "render/Camera.h"
#include "render/ModelRenderer.h"
#include "render/PostProcessVolume.h"
#include "render/ShapeRenderer.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/PointerTrigger.h"
#include "ui/Slider.h"
#include "ui/SpriteRenderer.h"
#include "ui/Text.h"
#include "ui/UiLayer.h"
#include "ui/UiLayout.h"

namespace platform {

void RegisterPlatformTypes() {
    // Bound by reference, so the entries land in the shared instance that later lookups read.
    auto& r = TypeRegistry::Instance();
    // The class and the string are given separately and nothing here checks that they agree, so
    // renaming a class leaves its registered name as it was until the string is changed too.
    r.Register<Text>("Text");
    r.Register<Image>("Image");
    r.Register<Button>("Button");
    r.Register<Slider>("Slider");
    r.Register<InputField>("InputField");
    r.Register<PointerTrigger>("PointerTrigger");
    r.Register<SpriteRenderer>("SpriteRenderer");
    r.Register<Camera>("Camera");
    r.Register<ShapeRenderer>("ShapeRenderer");
    r.Register<ModelRenderer>("ModelRenderer");
    r.Register<UiLayout>("UiLayout");
    r.Register<UiLayer>("UiLayer");
    r.Register<AudioSource>("AudioSource");
    r.Register<SoundCues>("SoundCues");
    r.Register<CharacterMotor>("CharacterMotor");
    r.Register<FollowCamera>("FollowCamera");
    r.Register<ThirdPersonInput>("ThirdPersonInput");
    // The collider shapes are entered one by one as concrete classes, although they share one
    // header.
    r.Register<BoxCollider>("BoxCollider");
    r.Register<SphereCollider>("SphereCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
    r.Register<RigidBody>("RigidBody");
    r.Register<TriggerZone>("TriggerZone");
    r.Register<ActivationEvent>("ActivationEvent");
    r.Register<Animator>("Animator");
    r.Register<DailyRewards>("DailyRewards");
    r.Register<CameraShake>("CameraShake");
    r.Register<WaypointArea>("WaypointArea");
    r.Register<ParticleBurst>("ParticleBurst");
    r.Register<ParticleEmitter>("ParticleEmitter");
    r.Register<PostProcessVolume>("PostProcessVolume");
    // Navigation
    r.Register<NavigationMesh>("NavigationMesh");
    r.Register<NavigationArea>("NavigationArea");
    r.Register<NavAgent>("NavAgent");

    // The car kit and the bicycle
    r.Register<PhysicsCar>("PhysicsCar");
    r.Register<CarDriverInput>("CarDriverInput");
    r.Register<EngineSound>("EngineSound");
    r.Register<Bicycle>("Bicycle");
}

}  // namespace platform
