/*
 * Holds the common life of a framed window: the fade control exists from construction, the root
 * only once MakeRoot has run. Showing and hiding go through the root's Visible flag, so MakeRoot
 * must come before Show or IsShown, which both use the root unchecked.
 */
#include "game/widgets/GUIMenuWindow.h"

#include "engine/Engine.h"
#include "engine/core/Controls_DI7.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/widgets/GUIAnimationControl.h"
#include "gametools/GUIHelper.h"

namespace Corvalid {

using VantorEngine::GUIWindowFlags;

GUIMenuWindow::GUIMenuWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                             GameTools::GameTexts* texts)
    : engine(engine), controls(engine->controls), gui(engine->guiManager), helper(helper), fonts(fonts), texts(texts),
      control(std::make_unique<GUIAnimationControl>(engine, GUIAnimationControl::WindowSpeed))
{}

GUIMenuWindow::~GUIMenuWindow()
{
    helper->DestroyWindow(root);
}

void GUIMenuWindow::MakeRoot(const VantorEngine::Vector2& position, const VantorEngine::Vector2& size,
                             const std::string& picture, const std::string& opacityPicture,
                             VantorEngine::GUIWindow* parent)
{
    root = helper->CreateWindow(0, position, size, picture, opacityPicture, parent);
    control->AddWindow(root);
}

bool GUIMenuWindow::IsShown() const
{
    return root->IsShown();
}

void GUIMenuWindow::Show(bool visible)
{
    control->Start(visible);
    if (visible)
        root->flags |= GUIWindowFlags::Visible;
    else
        root->flags &= ~GUIWindowFlags::Visible;
    // Follows the flag change, since it works from the flag just set or cleared.
    root->UpdateVisibility();
    // Cleared on hiding as well as on showing, so an owner has to read the answer before it calls
    // Show.
    result = 0;
}

} // namespace Corvalid
