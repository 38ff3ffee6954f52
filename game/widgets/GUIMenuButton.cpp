/*
 * Switches a button between enabled and disabled and keeps its picture in step, judging from the
 * first stage of its first surface whether the sheet has a disabled look.
 */
#include "game/widgets/GUIMenuButton.h"

#include "engine/gui/GUIButton.h"
#include "engine/render/Model.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderStage.h"

namespace Corvalid {

unsigned GUIMenuButton::FrameCount(const VantorEngine::GUIButton* button)
{
    if (!button->model || button->model->surfaces.empty() || !button->model->surfaces[0])
        return 0;
    const VantorEngine::ShaderDescriptor* descriptor = button->model->surfaces[0]->descriptor;
    if (!descriptor || descriptor->stageCount == 0)
        return 0;
    return descriptor->stages[0].frameCount;
}

void GUIMenuButton::SetEnabled(VantorEngine::GUIButton* button, bool enabled)
{
    if (FrameCount(button) == 4) {
        // The frame is set only on a change, so repeated calls with the same value leave the frame
        // shown now alone.
        if (button->enabled && !enabled)
            button->SetFrame(FrameDisabled);
        else if (!button->enabled && enabled)
            button->SetFrame(VantorEngine::GUIButton::FrameNormal);
    }
    button->enabled = enabled;
}

} // namespace Corvalid
