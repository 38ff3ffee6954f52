#include "game/menus/GUIDeleteProfileWindow.h"

#include "engine/Engine.h"
#include "engine/core/Controls_DI7.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/session/ProfileManager.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuText.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

namespace Corvalid {

using VantorEngine::GUIWindowFlags;
using VantorEngine::Vector2;

GUIDeleteProfileWindow::GUIDeleteProfileWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                               GameTools::Fonts* fonts, GameTools::GameTexts* texts,
                                               ProfileManager* profileManager, VantorEngine::GUIWindow* parent)
    : engine(engine), controls(engine->controls), gui(engine->guiManager), helper(helper), fonts(fonts), texts(texts),
      profileManager(profileManager),
      control(std::make_unique<GUIAnimationControl>(engine, GUIAnimationControl::WindowSpeed))
{
    root = helper->CreateWindow(0, Vector2(144.0f, 160.0f), Vector2(512.0f, 256.0f),
                                "interface\\mainmenu\\window_small_background.jpg",
                                "interface\\mainmenu\\window_small_background_alpha.jpg", parent);
    okButton = helper->CreateButton(false, GUIWindowFlags::Visible, Vector2(263.0f, 23.0f), Vector2(152.0f, 51.0f),
                                    "interface\\mainmenu\\button_small.jpg",
                                    "interface\\mainmenu\\button_small_alpha.jpg", root);
    cancelButton = helper->CreateButton(false, GUIWindowFlags::Visible, Vector2(97.0f, 23.0f), Vector2(152.0f, 51.0f),
                                        "interface\\mainmenu\\button_small.jpg",
                                        "interface\\mainmenu\\button_small_alpha.jpg", root);
    control->AddWindow(root);
    control->AddWindow(okButton);
    control->AddWindow(cancelButton);
}

GUIDeleteProfileWindow::~GUIDeleteProfileWindow()
{
    helper->DestroyWindow(root);
    helper->DestroyButton(okButton);
    helper->DestroyButton(cancelButton);
}

bool GUIDeleteProfileWindow::IsShown() const
{
    return root->IsShown();
}

void GUIDeleteProfileWindow::Show(bool visible, const std::u16string& shownName, const std::string& shownFile)
{
    control->Start(visible);
    if (visible)
        root->flags |= GUIWindowFlags::Visible;
    else
        root->flags &= ~GUIWindowFlags::Visible;
    root->UpdateVisibility();
    result = 0;
    name = GUIMenuText::ShownName(shownName);
    fileName = shownFile;
    if (fileName.empty())
        if (const Profile* named = profileManager->FindByName(shownName))
            fileName = named->fileName;
    deleteFailed = false;
}

void GUIDeleteProfileWindow::Update()
{
    if (!IsShown())
        return;
    result = 0;
    if (okButton->clicked || controls->WasKeyPressed("ENTER")) {
        // Once the failure has been read, OK only closes the window.
        if (deleteFailed || profileManager->Delete(profileManager->FindByFile(fileName)))
            result = ResultClosed;
        else
            deleteFailed = true;
    }
    if (cancelButton->clicked || controls->WasKeyPressed("ESCAPE"))
        result = ResultClosed;
}

void GUIDeleteProfileWindow::Render()
{
    if (!IsShown())
        return;
    control->Update();
    const VantorEngine::Color& colour = control->colour;
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontTitle, root, 172.0f, colour,
                             texts->GetText("DELETE_PROFILE_TITLE"));
    if (deleteFailed) {
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, 145.0f, colour,
                                 texts->GetText("DELETE_PROFILE_FAILED_0"));
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, 122.0f, colour, u"\"" + name + u"\"");
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontHighlight, root, 99.0f, colour,
                                 texts->GetText("DELETE_PROFILE_FAILED_1"));
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, 76.0f, colour,
                                 texts->GetText("DELETE_PROFILE_FAILED_2"));
    } else {
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, 145.0f, colour,
                                 texts->GetText("DELETE_PROFILE_0"));
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, 122.0f, colour,
                                 texts->GetText("DELETE_PROFILE_1"));
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, 99.0f, colour, u"\"" + name + u"\"");
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, 76.0f, colour,
                                 texts->GetText("DELETE_PROFILE_2"));
    }
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, okButton, colour, texts->GetText("OK"));
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, cancelButton, colour, texts->GetText("CANCEL"));
}

} // namespace Corvalid
