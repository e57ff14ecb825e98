#pragma once
// The soup dish: stove in -> knob on (fire, the pan comes) -> the pan onto the stove -> oil -> flour ->
// five vegetable bowls -> salt and pepper -> stirring until the soup is done -> the pan over the bowl
// (the stove goes off) -> two spoonfuls to the mother -> NextTrue. Each step is opened by the previous
// step's end; one tool is draggable at a time. The tools are below: SoupDrag (what is poured or
// served), SpoonDrag (the stirring spoon), StoveColl2 (the stove) and BowlColl (the serving bowl).
#include <string>
#include <vector>

#include "kit/drag_tool_component.h"
#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class SoupMaking : public cc::Component {
  public:
    /// The running soup dish; set when its group starts.
    static cc::Handle<SoupMaking> instance;
    static constexpr int kVegetables = 5;
    static constexpr int kShakers = 2;
    /// What one drag step of the spoon adds to the progress sprite's opacity.
    static constexpr float kStirStep = 0.005f;

    cc::ObjectRef Stove, Arrow1, Fire, btnoff, btnon, Pan, OilLayer, flourLayer, SoupLayer, SoupAnim, Spoon,
        ArrowZ, StoveColl, SoupBowl, SoupPouring, BowlSpoon, BowlSpoon2, SpoonLayer, Steam, Flourp, Mixing;
    std::vector<cc::ObjectRef> Ingredients;  ///< 0 the oil, 1 the flour
    std::vector<cc::ObjectRef> Bowl;         ///< 0..4 the vegetable bowls, 5 and 6 the shakers
    std::vector<cc::ObjectRef> PanLayers;    ///< the vegetables in the pan, by bowl
    int firecount = 0;
    int count = -1;      ///< the vegetable bowl in use
    int saltcount = 4;   ///< the shaker in use (5, 6)
    int spoontap = 0;    ///< spoonfuls served
    bool check = false;  ///< the stirring is done

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::vector<std::string> Problems() const override;

    void StoveBtn();
    void IngredientsCome();
    void OilBack();
    void FlourBack();
    void OtherIngreComes();
    void BowlReturn();
    void SaltPeper();
    void SpoonBack();
    void PanBack();
    void TapSpoon();
    void SpoonAgain();

  private:
    /// The next thing to pour comes to `to` and becomes a SoupDrag with its hint child shown.
    void Comes(cc::Object& item, cc::Vec3 to, std::size_t hint);
    void ServeSpoonful(float dipY, bool last);
    /// Hides what was poured into the pan; the stirred soup shows instead.
    void HideRawLayers(int vegetables);
};

class SoupDrag : public kit::DragToolComponent {
  protected:
    void Pressed(const cc::PointerEvent&) override { NameRule(true); }
    void Released() override { NameRule(false); }

  private:
    void NameRule(bool held);
};

/// The stirring spoon: held inside the pan, every drag step with movement stirs a little more.
class SpoonDrag : public kit::DragToolComponent {
  public:
    SpoonDrag();

  protected:
    void Pressed(const cc::PointerEvent&) override;
    void Dragged() override;
    void Released() override;

  private:
    cc::Vec3 lastPointer_;
};

/// The soup's stove: takes the pan, the oil, the flour, the bowls and the shakers.
class StoveColl2 : public cc::Component {
  public:
    void OnContactBegin(cc::Object& other) override;

  private:
    void Pan(cc::Object& pan);
    void Oil(cc::Object& oil);
    void Flour(cc::Object& flour);
    void VegetableBowl(cc::Object& bowl);
    void Shaker(cc::Object& shaker);
};

/// The serving bowl ("bowl"): the pan is poured into it.
class BowlColl : public cc::Component {
  public:
    cc::ObjectRef PanSoup;  ///< the soup inside the pan
    void OnContactBegin(cc::Object& other) override;
};

/// One stirring step: the progress sprite's opacity rises by SoupMaking::kStirStep while it is below 1.
/// Returns whether it rose. In 32-bit arithmetic 200 steps leave it just short of 1; the 201st reaches it.
bool StirStep(float& opacity);

}  // namespace game
