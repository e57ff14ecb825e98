#pragma once
// The kit's own show-room, played by tests/fixtures/kit_fixture.json: a small activity that sells an
// item behind a lock, has a sponge that scrubs mud (graded work), a star placed on its outline and the
// reward screen at its end. It is what an activity built on the kit looks like, at its smallest.
#include <vector>

#include "kit/drag_tool.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class KitDemo : public cc::Component {
  public:
    static cc::Handle<KitDemo> instance;

    // The shop.
    std::vector<cc::ObjectRef> LockItems, LockImage, SoundsArray;
    int count1 = 0, counterBtn = 0;
    cc::ObjectRef Obj, Objbtn, NotEnoughPanel, UnlockPanel, VideoPanel, starstext;
    // Feedback.
    std::vector<cc::ObjectRef> TaskParticles, Appreciation, TaskArray;
    // The end.
    cc::ObjectRef StarsClick, Next;
    int NextCount = 0;
    // Progress.
    int placed = 0;      ///< stars placed on their outlines
    int totalStars = 1;  ///< placing this many finishes that step
    bool scrubbed = false;
    // A panel the achievements button shows and hides (its slide replays each time).
    cc::ObjectRef Achiv;

    void Start() override;

    void LockedItems(int price);
    void BuyItems();
    void CrossUnlock();
    void CrossNeedMore();
    void CrossVideo();
    void SoundsPlay();
    void ParticlesPlay();
    void AppreciationPlay();
    void TaskPlay();
    void Celebrate();
    void NextBtn();
    void NextBtnAfter2star();
    void Home();
    void ToggleAchiv();

    /// Called by the sponge's contact once the mud is gone, and by the star once placed.
    void ScrubDone(cc::Object& sponge, cc::Vec3 home);
    void StarPlaced();
};

/// The sponge: the common tool contract, nothing else.
class KitDemoTool : public cc::Component {
  public:
    cc::Vec3 offset, position;
    int sortingOrder = 0;
    kit::Notification ActionDownEvent, ActionMoveEvent, ActionUpEvent;

    void Start() override;
    void OnPointerDown(const cc::PointerEvent& e) override;
    void OnDrag(const cc::PointerEvent& e) override;
    void OnPointerUp(const cc::PointerEvent& e) override;
    void OnDestroy() override;

  private:
    kit::DragTool tool_;
};

/// The sponge's contact: only the object named "Sponge", only on mud tagged "Dirt"; each contact
/// wipes a quarter of the mud and fills the bar, the contact that finds it clean finishes.
class KitDemoScrub : public cc::Component {
  public:
    cc::ObjectRef Bar;
    int counter = 0;
    void OnContactBegin(cc::Object& other) override;
};

/// The star: a place-on-outline tool (outline "Stara", white at half alpha while held).
class KitDemoPlacer : public cc::Component {
  public:
    cc::Vec3 offset, pos;
    int sortingOrder = 0;
    kit::Notification ActionDownEvent, ActionMoveEvent, ActionUpEvent;

    void Start() override;
    void OnPointerDown(const cc::PointerEvent& e) override;
    void OnDrag(const cc::PointerEvent& e) override;
    void OnPointerUp(const cc::PointerEvent& e) override;

  private:
    kit::DragTool tool_{{.worldHome = true}};
    bool placed_ = false;
};

}  // namespace game
