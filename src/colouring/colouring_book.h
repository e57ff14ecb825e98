#pragma once
// The colouring book: the drawing selection strip (SelectDrawing) and the colouring screen (MyColorPaint)
// with its colour panels, stamps, stickers (StickersDragPaint) and sticker bins (DeleteStickers).
// docs/colouring.md gives the chain of screens and the choices.
#include <string>
#include <vector>

#include "colouring/stickers.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class SelectDrawing : public cc::Component {
  public:
    std::vector<cc::ObjectRef> SoundsArray;
    cc::ObjectRef Left, Right, Content;

    void Start() override;
    std::vector<std::string> Problems() const override;
    void SelectDraw(int i);
    void MoveLeft();
    void MoveRight();
    void ExitGame();
    void SoundsPlay();
    void DelayAdLoad();
};

class MyColorPaint : public cc::Component {
  public:
    std::vector<cc::ObjectRef> PanelColors, MainPanels;
    cc::ObjectRef C1, C2;
    bool Stamp = false;
    cc::ObjectRef StampImage, Temp;
    int StampCounter = 0;
    cc::ObjectRef Sticker, Temp2;
    int Counter = 0;
    std::vector<cc::ObjectRef> SoundsArray, TaskArray, Appreciation, TaskParticles;
    // The lock pattern (dialog purchase).
    std::vector<cc::ObjectRef> LockItems, LockImage;
    cc::ObjectRef UnlockPanel, VideoPanel, BuyBtn, CoinsText1, BuyText, Obj, Objbtn;
    int count1 = 0, counterBtn = 0;
    cc::ObjectRef Wallet;  ///< the coin label, kept up to date

    void Start() override;
    void Update() override;
    std::vector<std::string> Problems() const override;

    void ColorSelection(int i);
    void ToolSelection(int i);
    void stampSelection(int num);
    void StickersPlace(int i);
    void ShareScreenGame();
    void ExitGame();
    void BackGame();
    void LockedItems(int price);
    void BuyItems();
    void LockedBrasletIndex(int index);
    void ClosePanel();
    void SoundsPlay();
    void TaskPlay();
    void AppreciationPlay();
    void ParticlesPlay();
};

/// The colouring screen's sticker: held within the picture, at depth -3.
class StickersDragPaint : public colouring::StickerTool {
  public:
    StickersDragPaint();
};

/// A sticker bin: a sticker (tag "Stickers") that touches a bin named "Delete1" or "Delete2" is removed.
class DeleteStickers : public cc::Component {
  public:
    void OnContactBegin(cc::Object& other) override;
    std::vector<std::string> Problems() const override;
};

}  // namespace game
