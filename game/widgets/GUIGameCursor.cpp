/*
 * Makes the engine GUI cursor whichever way was chosen and leaves both it and the system cursor
 * hidden. Show then switches just one of the two, picked by the custom flag taken at construction.
 */
#include "game/widgets/GUIGameCursor.h"

#include "engine/Engine.h"
#include "engine/core/Controls.h"
#include "engine/core/Controls_DI7.h"
#include "engine/gui/GUICursor.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "gametools/GUIHelper.h"

namespace Corvalid {

const std::string GUIGameCursor::Picture = "interface\\cursor.tga";
const std::string GUIGameCursor::OpacityPicture = "32bit";

GUIGameCursor::GUIGameCursor(bool custom, VantorEngine::Engine* engine, GameTools::GUIHelper* helper)
    : engine(engine), controls(engine->controls), helper(helper), custom(custom)
{
    cursor = helper->CreateCursor(Picture, OpacityPicture, Size);
    if (cursor && cursor->model) {
        // Borrowed from the cursor's model, which owns the animation, so the destructor does not
        // release it separately.
        cursorAnimation = cursor->model->animation.get();
        if (cursorAnimation) {
            cursorAnimation->loop = 1;
            cursorAnimation->speed = AnimationSpeed;
            cursorAnimation->playing = 1;
        }
        // Clears the Visible bit alone; the model's other flags stay as they were.
        cursor->model->flags &= ~VantorEngine::ModelFlags::Visible;
    }
    // No pointer of either kind until the first Show(true).
    controls->cursorVisible = false;
    controls->ApplyCursorVisibility();
}

GUIGameCursor::~GUIGameCursor()
{
    helper->DestroyCursor(cursor);
}

void GUIGameCursor::Show(bool visible)
{
    if (custom) {
        if (cursor && cursor->model) {
            if (visible)
                cursor->model->flags |= VantorEngine::ModelFlags::Visible;
            else
                cursor->model->flags &= ~VantorEngine::ModelFlags::Visible;
        }
        // The system cursor's flag keeps the false it got in the constructor, so the two pointers
        // do not appear together.
        return;
    }
    // The input applies the flag every frame as well; applying it now shows
    // or hides the pointer before the next frame.
    controls->cursorVisible = visible;
    controls->ApplyCursorVisibility();
}

} // namespace Corvalid
