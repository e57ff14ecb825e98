#pragma once
// The kitchen's tools and their contact scripts. Each reaches the controller through
// CookingScene::instance and keeps its counters in the shared GameManager.
//
//   CookingDrag   the kitchen's drag tool (slices on the plate, the re-armed knife, the other dishes' tools)
//   KnifeDrag     the cutting knife: its centre under the finger, no grab offset
//   KnifeColl2    the knife's cutter ("KnifeColl"): counts the dots ("Bn") of the shown guide line
//   KnifeCollider the piece-cutting knife ("knife"): halves, quarters and pieces of the whole fruit
//   FruitDrag     a cut slice ("S1" .. "S4") onto its place on the plate ("S1a" .. "S4a")
//   EatingColl    the mother's mouth: eats a slice ("Slice"), drinks the milk ("glass"), takes a spoonful of
//                 soup ("Soup")
#include <string>
#include <vector>

#include "kit/drag_tool_component.h"
#include "kit/feedback.h"
#include "platform/motion/motion.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class CookingDrag : public kit::DragToolComponent {
  protected:
    void Pressed(const cc::PointerEvent&) override { NameRule(true); }
    void Released() override { NameRule(false); }
    /// Whose pan a tool named "pan" is: the soup's while the soup is on screen, else the milk's.
    virtual cc::Object* PanOfTheDish() const;

  private:
    /// What a held tool of this name changes, and undoes on release.
    void NameRule(bool held);
};

/// CookingDrag whose "pan" is always the milk dish's (for scene data; nothing adds it by code).
class SoupDrag2 : public CookingDrag {
  protected:
    cc::Object* PanOfTheDish() const override;
};

class KnifeDrag : public kit::DragToolComponent {
  public:
    KnifeDrag() : DragToolComponent(kit::ToolStyle{.grabOffset = false}) {}

  protected:
    void Pressed(const cc::PointerEvent&) override;
    void Released() override;
};

class KnifeColl2 : public cc::Component {
  public:
    /// The running cutter; set when it starts.
    static cc::Handle<KnifeColl2> instnce;
    /// The three guide lines; each line's children are its dots (tag "Bn"), the first child first.
    std::vector<cc::ObjectRef> WhiteLine;

    void Start() override { instnce = this; }
    void OnDestroy() override;
    void OnContactBegin(cc::Object& other) override;
    /// After 0.01 s shows the next dot of the current line (for scene data; nothing calls it).
    void Waiting();
    void ShowNextDot();
    std::vector<std::string> Problems() const override;

    /// Guide lines each fruit needs: the berry two, the apple and the banana three.
    static int LinesOf(int fruit);

  private:
    void MiddleCut(int slice);
    void LastCut(int fruit, int slice);
};

class KnifeCollider : public cc::Component {
  public:
    int count = 0;  ///< cuts made with the apple halves
    void Start() override { count = 0; }
    void OnContactBegin(cc::Object& other) override;
    void KnifeReposition();

  private:
    void WholeApple(cc::Object& apple);
    void Half(cc::Object& half, int h);
    void Piece(cc::Object& piece, bool banana);
    /// The knife stops being a tool for the cut it just made and lands at `from`, bouncing to `to`.
    cc::TweenBuilder Land(int order, cc::Vec3 from, cc::Vec3 to, bool elastic);
};

class FruitDrag : public kit::DragToolComponent {
  public:
    FruitDrag() : DragToolComponent(kit::ToolStyle{.worldHome = true}) {}

  protected:
    void Pressed(const cc::PointerEvent&) override;
    void Dragged() override;
    void Released() override;
};

class EatingColl : public cc::Component {
  public:
    static constexpr int kSlices = 4;
    int count = 0;      ///< slices eaten
    cc::ObjectRef Mom;  ///< the mother; her animation player plays "MomEating" and "MomyMenuIdle"

    void Start() override { count = 0; }
    void OnContactBegin(cc::Object& other) override;
    void MomNorml();

  private:
    void MomPlays(const char* state);
    void EatSlice(cc::Object& slice);
    void DrinkMilk(cc::Object& glass);
    void TakeSpoonful(cc::Object& spoon);
};

/// A numbered object name, "S" and 2 giving "S2" (built by appending: GCC 12 at -O3 takes "literal" +
/// string for an overlapping copy).
std::string Numbered(const char* prefix, int n);
using kit::TintNamed;
/// The towel's hint: the sprite "Arrow" shows while a tool named "towel" is held. False for other tools.
bool TowelHint(const cc::Object& tool, bool held);

}  // namespace game
