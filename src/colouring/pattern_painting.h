#pragma once
// Pattern painting (BtnsSelection, with its stickers StickersDragDiaper) and the colouring pages
// (Coloring). docs/colouring.md gives the chain of screens and the choices.
#include <string>
#include <vector>

#include "colouring/stickers.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class BtnsSelection : public cc::Component {
  public:
    std::vector<cc::ObjectRef> Panel, Shinetool, Shine, Shine2;
    cc::ObjectRef C1, C2, Sticker, Temp;
    int Counter = 0;
    std::vector<cc::ObjectRef> SoundsArray, TaskArray, Appreciation, TaskParticles;

    void Start() override;
    std::vector<std::string> Problems() const override;

    void ToolsSelection(int i);
    void SelectPattern(int i);
    void StickersPlace(int i);
    void ShareScreenGame();
    void Home();
    void DelayAdLoad();
    void SoundsPlay();
    void TaskPlay();
    void AppreciationPlay();
    void ParticlesPlay();
};

/// The pattern screen's sticker: free to go anywhere, at depth 0.
class StickersDragDiaper : public colouring::StickerTool {
  public:
    StickersDragDiaper();
};

class Coloring : public cc::Component {
  public:
    static cc::Handle<Coloring> instance;
    cc::ObjectRef Selection;
    std::vector<cc::ObjectRef> ColoringObjects;
    std::vector<cc::ObjectRef> ColorSounds;
    int Counter = 0, CurrentObject = 0;
    std::string ObjectName;

    void Start() override;
    void SelectionBtn(int num);
    void OpenSelection();
    void Play_BUttonCLick();
    void BackButton();
    void Enable_Button();
    void ColorVoiceSound(int num);

  private:
    /// Turns the touch shapes of child 0 of every part of the page shown off, or only part `only` on.
    void PartShapes(int only);
};

}  // namespace game
