#pragma once
// The random step feedback every activity controller carries (a particle burst, a jingle, spoken
// praise, a click) and the end-of-activity helpers.
//
//   void ParticlesPlay() { kit::PlayRandomParticles(TaskParticles, 6); }
//   void TaskPlay()      { kit::PlayRandomSound(TaskArray, 5); }
//   void Celebrate()     { ParticlesPlay(); TaskPlay(); AppreciationPlay(); Invoke("NextBtn", 2); }
//   kit::ShowRewardScreen(StarsClick);       // enables its ScenetoolsExtra
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/world.h"

namespace game::kit {

/// Draws r in [0, count) from the run's generator and plays entry r from its start. The draw always
/// happens (so a seed replays the same picks); an entry the scene data lacks is logged and skipped.
void PlayRandomSound(const std::vector<cc::ObjectRef>& sources, int count);
void PlayRandomParticles(const std::vector<cc::ObjectRef>& effects, int count);

/// Plays the object's sound source from its start / its particle effect; nothing when it is gone.
void PlaySound(const cc::ObjectRef& source);
void PlayParticles(const cc::ObjectRef& effect);
/// The sound / particle effect of the first active object with that name (e.g. "DragSound").
void PlaySoundOf(const std::string& objectName);
void PlayParticlesOf(const std::string& objectName);
/// Stops the particle effect of the first active object with that name; nothing when it is absent.
void StopParticlesOf(const std::string& objectName);

/// Enables the reward screen component on `starsClick` (its start step runs in the next frame).
/// False with a log line when the object or the component is missing.
bool ShowRewardScreen(const cc::ObjectRef& starsClick);

/// The fill of a UI image a field refers to (0 when it is gone), and a write of it.
float FillOf(const cc::ObjectRef& bar);
void SetFill(const cc::ObjectRef& bar, float amount);

/// Activates or deactivates an object a field refers to; nothing when it is gone.
void SetActive(const cc::ObjectRef& o, bool on);
/// Entry i of a list of scene references, or nullptr outside the list or when its object is gone.
cc::Object* At(const std::vector<cc::ObjectRef>& list, int i);
/// Tints an object's sprite and UI image alike; nothing when it is gone.
void Tint(cc::Object* o, cc::Color c);
/// Tints the first active object of that name.
void TintNamed(const std::string& name, cc::Color c);
/// Sets the text of an object a field refers to; nothing when it is gone or shows no text.
void SetText(const cc::ObjectRef& o, const std::string& text);

/// Screenshot and share: the current frame saved as a PNG in the pictures folder and offered to the
/// share sheet with `text`. False (logged) when it could not be done.
bool ShareScreen(std::string_view text);

/// A buzz of `ms` milliseconds (the feedback of a refused or rewarded touch); nothing outside a run.
void Vibrate(int ms);

/// Requests a scene by name at the end of the frame (logged when the build list lacks it).
void LoadScene(const std::string& name);

}  // namespace game::kit
