// The parents' corner: a panel over the main menu, opened by the menu's small grown-up button
// once the parents' check is passed. It switches the sound (the same setting as the music button)
// and the ads (the "AdsSetting" preference, on by default), saves every stored picture as the
// screen shows it into the user's pictures folder, deletes the picture of the current tile after
// asking again, and says whether the pictures are being kept (whether the store could write
// everything it holds). Objects: "ParentsCorner", "ParentsCloseButton", "ParentsSoundButton",
// "ParentsAdsButton", "ParentsSaveButton", "ParentsSaveLine", "ParentsPicture",
// "ParentsDeleteButton", "ParentsDeleteQuestion", "ParentsDeleteYes", "ParentsDeleteNo",
// "ParentsStoreLine".
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/SceneGraph.h"
#include "platform/Ui.h"

namespace quillory {

class ParentsCorner : public Component {
public:
    // Scene settings: the picture key of the tile the menu shows now, and what the menu does once
    // a picture is deleted (its tile forgets the thumbnail).
    std::function<std::string()> currentPictureKey;
    std::function<void(const std::string& key)> pictureDeleted;

    // Builds the panel, hidden.
    void OnCreate() override;

    // Bound to the menu's grown-up button: the check first, then the corner.
    void OnParentsButtonClicked();
    void Open();

    // Bound to the corner's buttons.
    void OnCloseButtonClicked();
    void OnSoundButtonClicked();
    void OnAdsButtonClicked();
    void OnSaveButtonClicked();
    void OnDeleteButtonClicked();
    void OnDeleteYesButtonClicked();
    void OnDeleteNoButtonClicked();

private:
    struct Line {
        UiImage* image = nullptr;
        int scale = 1;
        Vec2 room{};
        int columns = 0;
    };

    void Build();
    Line MakeLine(const std::string& name, SceneObject& parent, Vec2 at, Vec2 room, int scale, bool wrap);
    UiButton& MakeButton(const std::string& name, SceneObject& parent, Vec2 at, Vec2 size, Line& words,
                         void (ParentsCorner::*clicked)());
    static void Say(const Line& line, const std::string& text);
    void ShowSound();
    void ShowAds();
    void ShowPicture();
    void ShowStore();
    void AskAgain(bool asking);

    Line sound_;
    Line ads_;
    Line save_;
    Line saveLine_;
    Line delete_;
    Line deleteQuestion_;
    Line deleteYes_;
    Line deleteNo_;
    Line store_;
    Line noPicture_;
    UiImage* picture_ = nullptr;
    UiButton* deleteButton_ = nullptr;
    SceneObject* confirm_ = nullptr;
    // Dies with the component: a passed check finds out whether the corner is still there.
    std::shared_ptr<const bool> lifeToken_ = std::make_shared<const bool>(true);
};

} // namespace quillory
