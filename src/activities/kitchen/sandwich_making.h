#pragma once
// The sandwich dish: five plates pop up -> six fillings, one after another, onto their outlines on the
// bread (VegDrag) -> the plates go, the sauce bottle comes -> the bottle tipped over the sandwich
// (sancoll on "plate1") -> the top slice closes it -> four taps, a bite each -> NextTrue.
#include <string>
#include <vector>

#include "kit/outline_tool.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class SandwichMaking : public cc::Component {
  public:
    /// The running sandwich dish; set when its group starts.
    static cc::Handle<SandwichMaking> instance;
    static constexpr int kPlates = 5;
    static constexpr int kFillings = 6;
    static constexpr int kBites = 4;

    std::vector<cc::ObjectRef> plates;   ///< 0..4 the ingredient plates, 5 the sauce bottle
    std::vector<cc::ObjectRef> Items;    ///< the fillings, in the order they are laid
    std::vector<cc::ObjectRef> VegAnim;  ///< a hint per filling
    cc::ObjectRef UpperBread, Arrow6, Sandwich, OldSAndwich, Mom;
    int count = 1;   ///< the next bite
    int Itemno = 0;  ///< fillings handed out so far

    void Start() override;
    void OnDestroy() override;
    std::vector<std::string> Problems() const override;

    void AddDrag();
    void PlatesOut();
    void Katchup();
    void UpperBreadCome();
    void TapTap();
    void MomNorml();
    /// The hint of the filling in hand.
    cc::Object* CurrentHint() const;

  private:
    /// Plate i pops up, then the next; after the last the first filling is handed out.
    void PlateIn(int i);
    /// Plate i goes, then the next; after the last the sauce bottle comes.
    void PlateAway(int i, float delay);
    void MomPlays(const char* state);
};

/// A filling onto its outline on the bread ("X" onto "Xa").
class VegDrag : public kit::OutlineToolComponent {
  protected:
    void Cue(cc::Object& outline, bool held) override;
    void Pressed() override;
    void Released() override;
    void Placed(cc::Object& outline) override;
};

/// The sandwich plate ("plate1"): the sauce bottle ("Bn") is tipped over it.
class sancoll : public cc::Component {
  public:
    cc::ObjectRef SauceLayer, SauceP;
    void OnContactBegin(cc::Object& other) override;
};

}  // namespace game
