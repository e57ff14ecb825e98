#pragma once
// The makeover: the mother's face made up from seven categories (blush, eye shadow, eyebrows, lipstick,
// earrings, eye lenses, necklace). A category button opens its strip; an item tapped goes on the mother
// at once, lights its highlight and answers with sounds and, for most categories, a burst. The next
// button shows once a blush is chosen. While the scene runs the mother says something every 7 s and two
// hands show where to tap. The make-up fills the mother's own slots (assets/characters.json), so it sits
// on her face between her own layers.
#include <string>
#include <vector>

#include "kit/decor_board.h"

namespace game {

class MomMakeOver : public kit::DecorBoard {
  public:
    MomMakeOver() : DecorBoard("MomMakeOver") {}

    // Scene objects and widgets (scene data) ---------------------------------------------------------
    cc::ObjectRef Blush, Eyeshade, LipSticks, Earings, Neclace, EyeBrow;  ///< the make-up layers
    cc::ObjectRef Lense1, Lense2;                                         ///< both get the same lens
    cc::ObjectRef CloseEyeShade;                      ///< the eye shadow on the closed lids
    cc::ObjectRef OldLipstick, OldLense1, OldLense2;  ///< the mother's own lips and eyes
    cc::ObjectRef OldCloseEye;                        ///< the mother's own closed lids
    std::vector<std::string> Blushes, EyeShades, CloseShades, EyeBrows, Lipsstick, Earing, Lenses, Neclaces;
    std::vector<cc::ObjectRef> BlushShine, EyeshadeShine, BrowsShine, LipsShine, EaringShine, LenseShine,
        NeclaceShine;
    cc::ObjectRef Hand1, Hand2;         ///< hints: the category buttons, the items
    std::vector<cc::ObjectRef> MomExp;  ///< the mother's remarks; the first 3 are used

    void Start() override;

    void GridSelectionMakeUp(int num);
    void ChangesBlueshes(int num);
    void ChangesEyeShades(int num);
    void ChangesEyeBrows(int num);
    void ChangesLipStick(int num);
    void ChangesEarings(int num);
    void ChangesLenses(int num);
    void Neclacechange(int num);
    void FalseBlushShine();
    void FalseShadesShine();
    void FalseBrowsShine();
    void FalseLipsShine();
    void FalseLEaringShine();
    void FalseLenseShine();
    void FalseNeclaceShine();
    void OnHand1();
    void OtherHandOn();
    void MomSays();

  protected:
    std::vector<Category> Categories() const override;

  private:
    /// What every item handler does first: the item checked, its highlight lit, the task sound. Every
    /// handler ends by hiding the items' hand.
    bool Begin(int category, int num);
};

}  // namespace game
