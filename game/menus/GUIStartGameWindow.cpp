/*
 * Presents the level map on which the player picks a level and a difficulty and then starts or
 * goes back. Positions are pairs of stage and level counted from 0, and the last level is
 * represented on the map by a finish element one stage further on, so several methods convert
 * between the two. Show prepares the window, Select gives the elements their states and stores the
 * choice in the profile, and Animate plays the path ahead. Update turns input into a result that
 * is reported one call later, while Render advances both fades and draws the texts.
 */
#include "game/menus/GUIStartGameWindow.h"

#include "engine/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/TimeManager.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/Model.h"
#include "engine/render/ModelSurface.h"
#include "game/menus/GUIChangeDifficultyWindow.h"
#include "game/playfield/LevelMapFile.h"
#include "game/scenery/DeleteAll.h"
#include "game/session/LevelManager.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuText.h"
#include "game/widgets/MenuLayout.h"
#include "gametools/CheckedFile.h"
#include "gametools/GUIHelper.h"
#include "gametools/GUITip.h"
#include "gametools/GameTexts.h"

#include <cmath>

namespace Corvalid {

using VantorEngine::Color;
using VantorEngine::GUIWindow;
using VantorEngine::GUIWindowFlags;
using VantorEngine::Vector2;

namespace {

// Touches the Visible bit alone; UpdateVisibility then has to follow, as flags is written
// directly.
void SetShown(GUIWindow* window, bool shown)
{
    if (shown)
        window->flags |= GUIWindowFlags::Visible;
    else
        window->flags &= ~GUIWindowFlags::Visible;
    window->UpdateVisibility();
}

// Both tables are indexed by the difficulty value stored in the profile, which is also the index
// of the check box: 0 easy, 1 normal, 2 hard.
constexpr const char* tipKeys[3] = {"START_GAME_DIFFICULTY_EASY_TIP", "START_GAME_DIFFICULTY_NORMAL_TIP",
                                    "START_GAME_DIFFICULTY_HARD_TIP"};
constexpr const char* difficultyKeys[3] = {"DIFFICULTY_EASY", "DIFFICULTY_NORMAL", "DIFFICULTY_HARD"};

} // namespace

// Builds the windows under a hidden root; the map stays out of sight until Show. The models have
// to be loaded before LoadMap, which hands them to each element it creates.
GUIStartGameWindow::GUIStartGameWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                       GameTools::Fonts* fonts, GameTools::GameTexts* texts,
                                       ProfileManager* profileManager, GUIWindow* parent)
    : engine(engine), log(engine->log), fileManager(engine->fileManager), gui(engine->guiManager),
      shaderManager(engine->shaderManager), modelManager(engine->modelManager), timeManager(engine->timeManager),
      helper(helper), fonts(fonts), texts(texts), profileManager(profileManager),
      windowFade(std::make_unique<GUIAnimationControl>(engine, GUIAnimationControl::WindowSpeed)),
      elementFade(std::make_unique<GUIAnimationControl>(engine, GUIAnimationControl::WindowSpeed))
{
    const uint32_t visible = GUIWindowFlags::Visible;
    root = helper->CreateWindow(0, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), "", "", parent);
    root->LoadModel("interface\\map\\map.mlf");
    // Holds the map elements, the level picture and both buttons, so hiding it clears the map away
    // while the difficulty row, a child of root, remains for the change difficulty window.
    container = helper->CreateWindow(0, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), "", "", root);
    picture = std::make_unique<GUILevelPicture>(engine, helper, container);
    tipsStrip = helper->CreateWindow(visible, Vector2(0.0f, 0.0f), Vector2(800.0f, 0.0f), "", "", root);
    difficultyBackground = helper->CreateWindow(visible, Vector2(MenuLayout::FrameLeft, 9.0f), Vector2(512.0f, 64.0f),
                                                "interface\\map\\difficulty_background.jpg",
                                                "interface\\map\\difficulty_background_alpha.jpg", root);
    // The boxes stand 117.5 apart, at x 80, 197.5 and 315, in the order of the difficulty values.
    for (int i = 0; i < 3; ++i)
        boxes[i] = helper->CreateCheckBox(visible | GUIWindowFlags::FlipU, Vector2(80.0f + 117.5f * float(i), 16.0f),
                                          Vector2(117.0f, 32.0f), "interface\\map\\difficulty_check_box.jpg",
                                          "interface\\map\\difficulty_check_box_alpha.jpg", difficultyBackground);
    backButton = helper->CreateButton(false, visible, Vector2(23.0f, 16.0f), MenuLayout::SmallButtonSize,
                                      MenuLayout::SmallButton.picture, MenuLayout::SmallButton.opacity, container);
    startButton = helper->CreateButton(false, visible, Vector2(625.0f, 16.0f), MenuLayout::SmallButtonSize,
                                       MenuLayout::SmallButton.picture, MenuLayout::SmallButton.opacity, container);
    VantorEngine::GUIFont* tipFont = GUIMenuText::Font(fonts, 5);
    // The tip texts are fetched once, here, and not again when the window is shown.
    for (int i = 0; i < 3; ++i)
        tips[i] =
            new GameTools::GUITip(engine, tipsStrip, tipFont, Vector2(0.0f, 72.0f), 100.0f, texts->GetText(tipKeys[i]));
    changeDifficultyWindow = new GUIChangeDifficultyWindow(engine, helper, fonts, root, texts);
    models = GUIMapElement::LoadModels(modelManager, shaderManager);
    LoadMap();
    LoadPictures(true);
}

// Windows, buttons and boxes go back through the helper that made them. The elements were built
// from the shared models, so they are deleted before the models.
GUIStartGameWindow::~GUIStartGameWindow()
{
    for (GUIWindow* window : {root, container})
        helper->DestroyWindow(window);
    picture.reset();
    for (GUIWindow* window : {tipsStrip, difficultyBackground})
        helper->DestroyWindow(window);
    for (VantorEngine::GUICheckBox* box : boxes)
        helper->DestroyCheckBox(box);
    helper->DestroyButton(startButton);
    helper->DestroyButton(backButton);
    for (GameTools::GUITip* tip : tips)
        delete tip;
    delete changeDifficultyWindow;
    DeleteAll(elements);
    GUIMapElement::DeleteModels(models);
}

// Reads the map file and turns its records into elements. An Error from the reading is logged and
// goes no further, so the window can still be built with a bad map.
void GUIStartGameWindow::LoadMap()
{
    // The map is built only when the whole file is sound: a damaged map shows
    // no elements rather than a part of them.
    mapFile = std::make_unique<GameTools::CheckedFile>(fileManager, LevelMapFile::Magic, LevelMapFile::Version);
    LevelMapFile map;
    try {
        map.Read(*mapFile, LevelMapFile::Path, MaxElements);
    } catch (const VantorEngine::Error& error) {
        log->Error(std::string("The level map shows no elements: ") + error.message);
    }
    elements.reserve(map.elements.size());
    // The map offers only levels the level lists have: an element of a level
    // they lack (lists damaged or cut short) is left out. The finish stands
    // for the last level when it follows the last listed stage.
    const LevelManager* levels = profileManager->levels;
    for (const LevelMapFile::Element& record : map.elements) {
        const int32_t stage = static_cast<int32_t>(record.stage);
        // With 5 listed stages, numbered 0 to 4, a finish record of stage 5 is kept although no
        // list has that stage. The test for stage > 0 keeps a finish at stage 0 from passing when
        // there are no stages. Without a level manager nothing is left out.
        const bool listed = !levels || levels->HasLevel(stage, static_cast<int32_t>(record.index)) ||
                            (record.kind == MapElementFinish && stage > 0 && stage == levels->GetStageCount());
        if (!listed)
            continue;
        auto* element = new GUIMapElement(engine, helper, record.name, record.matrix, models, container);
        element->stage = record.stage;
        element->index = record.index;
        // The file's order is kept and matters: Select, GetCurrentElement and Animate walk the
        // list as a path from the start and stop at the first element that ends their search.
        elements.push_back(element);
    }
    stageCount = map.stageCount;
    animating = 0;
}

bool GUIStartGameWindow::IsShown() const
{
    return root->IsShown();
}

bool GUIStartGameWindow::HasSavedGame() const
{
    const Profile* profile = profileManager->activeProfile;
    return profile && profile->hasSavedGame;
}

// Looks at both the result just asked for and the one being reported, so the loading text appears
// in the frame of the click and stays while the start is reported.
bool GUIStartGameWindow::IsStarting() const
{
    return reportedResult == ResultStart || currentResult == ResultStart;
}

// True as well without level lists or profile, and with a saved game, because then the selection
// is not what decides.
bool GUIStartGameWindow::SelectionIsPlayable() const
{
    const LevelManager* levels = profileManager->levels;
    const Profile* profile = profileManager->activeProfile;
    if (!levels || !profile || profile->hasSavedGame)
        return true;
    int32_t stage = profile->selectedStage;
    int32_t level = profile->selectedLevel;
    // The finish after the last level starts the last level again.
    if (stage > 0 && stage == levels->GetStageCount()) {
        stage -= 1;
        level = levels->GetLevelCount(stage) - 1;
    }
    return levels->HasLevel(stage, level);
}

// With 5 stages and 10 levels in the last one, only stage 4, level 9 matches. A last stage without
// levels matches nothing.
bool GUIStartGameWindow::IsLastLevel(uint32_t stage, uint32_t level) const
{
    const LevelManager* levels = profileManager->levels;
    if (!levels || levels->GetStageCount() <= 0)
        return false;
    const int32_t last = levels->GetStageCount() - 1;
    const int32_t count = levels->GetLevelCount(last);
    return count > 0 && stage == uint32_t(last) && level == uint32_t(count - 1);
}

// Gives the map position of the player's progress. A reached last level, say (4, 9) of 5 stages,
// becomes the finish at (5, 0); without a profile the result is (0, 0).
void GUIStartGameWindow::ReachedPosition(uint32_t& stage, uint32_t& level) const
{
    const Profile* profile = profileManager->activeProfile;
    stage = profile ? uint32_t(profile->reachedStage) : 0;
    level = profile ? uint32_t(profile->reachedLevel) : 0;
    if (IsLastLevel(stage, level)) {
        ++stage;
        level = 0;
    }
}

// The opposite of ReachedPosition, for texts: the finish at (5, 0) is named as the last level (4,
// 9). An index beyond the list, as with an empty map, gives (0, 0).
void GUIStartGameWindow::ShownPosition(uint32_t element, uint32_t& stage, uint32_t& level) const
{
    stage = 0;
    level = 0;
    if (element < elements.size()) {
        stage = elements[element]->stage;
        level = elements[element]->index;
    }
    const LevelManager* levels = profileManager->levels;
    if (levels && levels->GetStageCount() > 0 && stage == uint32_t(levels->GetStageCount())) {
        stage = uint32_t(levels->GetStageCount() - 1);
        // A last stage without levels would give -1, which turns into a huge number when made
        // unsigned; max holds it at 0.
        level = uint32_t(std::max(levels->GetLevelCount(int32_t(stage)) - 1, 0));
    }
}

// Makes a position the selected one: it is limited to what the player has reached, moved to the
// finish if it is the last level, then marked on the map and saved.
void GUIStartGameWindow::Select(uint32_t stage, uint32_t level)
{
    Profile* profile = profileManager->activeProfile;
    if (!profile)
        return;
    const uint32_t reachedStage = uint32_t(profile->reachedStage);
    const uint32_t reachedLevel = uint32_t(profile->reachedLevel);
    // A click on the finish relies on this: (5, 0) lies beyond a reached (4, 9), is brought back
    // to it, and the next step moves it to (5, 0) again.
    if (stage > reachedStage || (stage == reachedStage && level > reachedLevel)) {
        stage = reachedStage;
        level = reachedLevel;
    }
    if (IsLastLevel(stage, level)) {
        ++stage;
        level = 0;
    }
    uint32_t endStage = 0, endLevel = 0;
    ReachedPosition(endStage, endLevel);

    // Everything is hidden first, so that elements after the point where the second loop breaks
    // off stay hidden, including those Animate showed earlier.
    for (GUIMapElement* element : elements) {
        if (element->kind == MapElementPath)
            element->SetPathModel(false);
        element->SetVisible(false);
    }
    for (GUIMapElement* element : elements) {
        element->SetVisible(true);
        // Elements before the selection in stage and level become passed; those after it, up to
        // the reached position, become unreached although the player may select them.
        if (element->stage < stage || (element->stage == stage && element->index < level)) {
            element->SetState(MapElementPassed);
        } else if (element->stage == stage && element->index == level) {
            if (element->kind == MapElementPath)
                element->SetPathModel(true);
            element->SetState(MapElementSelected);
            // Written only when it changes: showing the map or clicking the
            // selected level again leaves the file alone.
            if (uint32_t(profile->selectedStage) != stage || uint32_t(profile->selectedLevel) != level) {
                profile->selectedStage = int32_t(stage);
                profile->selectedLevel = int32_t(level);
                profile->Save();
            }
        } else {
            element->SetState(MapElementUnreached);
        }
        // In reveal mode the walk ends at the first element of the stage before the reached one:
        // with reached stage 3, at the first of stage 2. Animate looks for the same element and
        // continues from there. Otherwise the reached position is the last element shown.
        if ((reveal && element->stage + 1 == reachedStage) ||
            (element->stage == endStage && element->index == endLevel))
            break;
    }
}

// Needs reveal to be set beforehand, since Select reads it. The elements start out with colour 0
// and are brought up by UpdateElements as elementFade proceeds.
void GUIStartGameWindow::ShowMapElements()
{
    const Profile* profile = profileManager->activeProfile;
    if (profile) {
        if (reveal) {
            Select(uint32_t(profile->reachedStage), uint32_t(profile->reachedLevel));
            // While the new path is being played, no level can be picked by a double click except
            // a selected one.
            for (GUIMapElement* element : elements)
                element->Disable();
        } else {
            Select(uint32_t(profile->selectedStage), uint32_t(profile->selectedLevel));
        }
    }
    for (GUIMapElement* element : elements)
        element->SetColor(0.0f);
    revealTimer = 0.0f;
    animating = 1;
}

// Finds the element whose picture and number are shown. A saved game takes the first element of
// its stage; otherwise a hovered element comes before the selected one. The answer 0 also stands
// for nothing found, even with an empty list, so callers have to check the range.
uint32_t GUIStartGameWindow::GetCurrentElement() const
{
    const Profile* profile = profileManager->activeProfile;
    if (profile && profile->hasSavedGame) {
        for (uint32_t i = 0; i < elements.size(); ++i)
            if (elements[i]->stage == uint32_t(profile->savedStage))
                return i;
        return 0;
    }
    uint32_t candidate = 0;
    // Visible elements form an unbroken run from the start of the list, so the first hidden one
    // ends the search.
    for (uint32_t i = 0; i < elements.size() && elements[i]->IsShown(); ++i) {
        if (elements[i]->state == MapElementSelected)
            candidate = i;
        if (elements[i]->hovered)
            return i;
    }
    return candidate;
}

void GUIStartGameWindow::LoadPictures(bool load)
{
    picture->Load(load);
}

// Resets results, fades and timers for a new showing, then opens either the map or the offer to
// change the difficulty. In the second case Update opens the map once the offer is closed.
void GUIStartGameWindow::Show(bool visible, bool revealMode)
{
    SetShown(root, visible);
    windowFade->Start(visible);
    picture->fade = 0.0f;
    // Both slots are cleared, or a start asked for just before hiding would be reported at the
    // next showing.
    reportedResult = ResultNone;
    currentResult = ResultNone;
    reveal = revealMode ? 1 : 0;
    if (!visible) {
        elementFade->Start(false);
        changeDifficultyWindow->Show(false);
        return;
    }
    SetShown(difficultyBackground, !reveal);
    const bool saved = HasSavedGame();
    SetShown(picture->area, !saved);
    // With a saved game there is no level picture, and both buttons move 30 units towards the
    // middle: 23 to 53 and 625 to 595.
    backButton->position = Vector2(saved ? 53.0f : 23.0f, 16.0f);
    startButton->position = Vector2(saved ? 595.0f : 625.0f, 16.0f);

    Profile* profile = profileManager->activeProfile;
    // The offer is made after a game over and not on easy (0), where nothing easier is left. The
    // pending mark is cleared and saved as soon as the offer opens, so it does not come back if
    // the program ends before an answer.
    if (profile && profile->difficultyOfferPending && profile->gameOverSeen && profile->difficulty != 0) {
        SetShown(container, false);
        changeDifficultyWindow->Show(true);
        profile->difficultyOfferPending = 0;
        profile->Save();
    } else {
        SetShown(container, true);
        elementFade->Start(true);
        ShowMapElements();
        changeDifficultyWindow->Show(false);
    }
    blinkTimer = 0.0f;
    const int32_t difficulty = profile ? profile->difficulty : 1;
    // Brings the value into the range of the boxes: 0 and 1 stay, anything else becomes 2. Without
    // a profile normal is checked.
    const int32_t checked = difficulty == 0 ? 0 : difficulty == 1 ? 1 : 2;
    for (int i = 0; i < 3; ++i)
        boxes[i]->checked = i == checked;
}

// Handles hovering, clicks and double clicks on the map. Until elementFade is done the elements
// merely take its alpha and input is ignored.
void GUIStartGameWindow::UpdateElements()
{
    if (!container->IsShown())
        return;
    if (!elementFade->done) {
        for (GUIMapElement* element : elements)
            element->SetColor(elementFade->alpha);
        return;
    }
    // Hover and click: of two overlapping hot spots only the first lights up.
    for (size_t i = 0; i < elements.size(); ++i) {
        GUIMapElement* element = elements[i];
        // Animate's elements ahead are shown but cannot be chosen, and they come after the reached
        // ones, so the walk can stop at the first of them.
        if (!element->IsShown() || element->state == MapElementAhead || element->state == MapElementHovered)
            break;
        const bool allowed = i == 0 || !elements[i - 1]->hovered;
        element->UpdateHover(allowed);
        if (element->hotSpot->clicked) {
            Select(element->stage, element->index);
            // Select has just given the elements new states, so the rest of this walk would go by
            // outdated ones.
            break;
        }
    }
    for (GUIMapElement* element : elements) {
        if (!element->IsShown() || element->state == MapElementAhead)
            continue;
        // A disabled element still answers a double click if it is the selected one.
        if (element->disabled && element->state != MapElementSelected)
            continue;
        if (!helper->doubleClicked || helper->clickTarget != element->hotSpot)
            continue;
        // The level's button may report the click only in a later frame
        // (a whole click or more read in one slow frame): the level
        // double-clicked is chosen here, so that it is the one to start.
        if (element->state != MapElementSelected)
            Select(element->stage, element->index);
        currentResult = ResultStart;
        break;
    }
}

// Plays the path after the reached position up to the next element that is not a path piece. In
// reveal mode it uncovers the way once and then selects the level at its end; otherwise it repeats
// a wave in which the pieces ahead fade in and out again.
void GUIStartGameWindow::Animate()
{
    if (!animating || elements.empty())
        return;
    revealTimer += timeManager->frameTime;
    const Profile* profile = profileManager->activeProfile;
    uint32_t reachedStage = 0, reachedLevel = 0;
    ReachedPosition(reachedStage, reachedLevel);
    // The reveal compares stages as the profile stores them, so the move to the finish made by
    // ReachedPosition is undone.
    if (reveal && profile) {
        reachedStage = uint32_t(profile->reachedStage);
        reachedLevel = uint32_t(profile->reachedLevel);
    }
    size_t anchor = 0;
    for (size_t i = 0; i < elements.size(); ++i) {
        const bool match = reveal ? elements[i]->stage + 1 == reachedStage : elements[i]->stage == reachedStage;
        if (match) {
            anchor = i;
            // Steps from the first element of the stage to the reached level, counting on one
            // element per level in sequence: first element 12 and level 3 give 15. If that would
            // pass the end of the list, the first element remains the anchor.
            if (!reveal && i + reachedLevel < elements.size())
                anchor = i + reachedLevel;
            break;
        }
    }
    // The first pass fades the pieces in. The second, 0.6 s behind, walks the same pieces and
    // overwrites their alpha to fade them out, so it is left out of a reveal, where the path has
    // to stay.
    const int passes = reveal ? 1 : 2;
    for (int pass = 0; pass < passes; ++pass) {
        float running = revealTimer - 0.6f * float(pass);
        // Before its turn the second pass would compute an alpha above 1 from a negative time.
        if (pass == 1 && running < 0.0f)
            break;
        for (size_t i = anchor + 1; i < elements.size(); ++i) {
            GUIMapElement* element = elements[i];
            if (!element->IsShown()) {
                element->SetVisible(true);
                if (element->kind == MapElementPath)
                    element->SetState(reveal ? MapElementPassed : MapElementAhead);
                else
                    element->SetState(reveal ? MapElementSelected : MapElementAhead);
            }
            // A fade takes 0.3 s and each piece begins 0.15 s after the one before. At 0.3 s the
            // first piece has alpha 1 and the second 0.5, and the third has not begun.
            float alpha = 0.0f;
            if (pass == 0)
                alpha = running > 0.3f ? 1.0f : running * 3.3333333f;
            else
                alpha = running > 0.3f ? 0.0f : 1.0f - running * 3.3333333f;
            element->SetColor(alpha);
            running -= 0.15f;
            // The time left for the next piece is used up; the small margin absorbs rounding, so a
            // piece does not begin at practically zero.
            if (running < 0.0001f)
                break;
            if (element->kind == MapElementPath)
                continue;
            if (reveal) {
                // reveal has to be cleared before Select, which would otherwise stop short of this
                // element. With the timer at 0 the next frame goes on with the repeating wave.
                reveal = 0;
                Select(element->stage, 0);
                for (GUIMapElement* other : elements)
                    other->Disable();
                revealTimer = 0.0f;
                return;
            }
            // Restarts the wave about a second after the last piece began to fade out. With three
            // path pieces and a level that is after 0.6 + 4 * 0.15 + 1.0 = 2.2 s.
            if (pass == 1 && running > 1.0f)
                revealTimer = 0.0f;
            break;
        }
    }
}

void GUIStartGameWindow::UpdatePicture()
{
    if (!container->IsShown() || !picture->area->IsShown())
        return;
    picture->Update(GetCurrentElement(), elementFade->done);
}

// The order matters: results move on first, then the offer and the map take their input, and the
// tips and picture come last so that they show the outcome of this frame.
void GUIStartGameWindow::Update()
{
    if (!IsShown())
        return;
    // A result set during this call is reported by the next one, which leaves a Render in between
    // to draw the loading text before the start is acted on.
    reportedResult = currentResult;
    currentResult = ResultNone;

    changeDifficultyWindow->Update();
    // Opens the map that Show held back for the offer.
    if (changeDifficultyWindow->result == GUIChangeDifficultyWindow::ResultClosed) {
        changeDifficultyWindow->Show(false);
        SetShown(container, true);
        elementFade->Start(true);
        ShowMapElements();
    }

    UpdateElements();
    Animate();

    Profile* profile = profileManager->activeProfile;
    for (int i = 0; i < 3; ++i) {
        if (!boxes[i]->clicked)
            continue;
        if (profile) {
            profile->difficulty = i;
            profile->Save();
        }
        // The boxes work as a group: a click on one takes the mark from the other two.
        for (int other = 0; other < 3; ++other)
            if (other != i)
                boxes[other]->checked = false;
        // Far beyond the limit tested below, so the blinking stops as soon as a choice is made.
        blinkTimer = 10000.0f;
    }

    if (changeDifficultyWindow->root->IsShown() && windowFade->done) {
        blinkTimer += timeManager->frameTime;
        float alpha = std::fabs(std::sin(2.0f * blinkTimer));
        // After about 10.2 s the checked box stays lit. The limit is 6.5 times pi, where the sine
        // is at its peak, so the box does not jump in brightness.
        if (2.0f * blinkTimer > 20.420353f)
            alpha = 1.0f;
        for (VantorEngine::GUICheckBox* box : boxes)
            box->SetColor(Color(1.0f, 1.0f, 1.0f, box->checked ? alpha : 1.0f));
    } else {
        for (VantorEngine::GUICheckBox* box : boxes)
            box->SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    }

    // Without a level to play (the level lists are empty) there is nothing
    // to start, and no level's picture or number to show.
    const bool playable = SelectionIsPlayable();
    SetShown(startButton, playable);
    if (!playable)
        SetShown(picture->area, false);
    if (startButton->clicked && playable)
        currentResult = ResultStart;
    // Tested last, so Back wins over a start asked for in the same frame.
    if (backButton->clicked)
        currentResult = ResultBack;
    const bool starting = IsStarting();

    for (int i = 0; i < 3; ++i) {
        // A tip belongs to the checked box, waits until the window has faded in and leaves as soon
        // as a start is asked for.
        tips[i]->active = boxes[i]->IsShown() && boxes[i]->checked && !starting && windowFade->done;
        tips[i]->Update();
    }
    UpdatePicture();
}

// Both fades are advanced here, so the done and alpha values Update reads are those of the
// previous Render.
void GUIStartGameWindow::Render()
{
    if (!IsShown())
        return;
    windowFade->Update();
    elementFade->Update();
    const Color& colour = windowFade->colour;
    const Color& elementColour = elementFade->colour;
    const bool noticeShown = changeDifficultyWindow->root->IsShown();
    root->SetColor(colour);
    tipsStrip->SetColor(colour);
    difficultyBackground->SetColor(colour);
    for (GameTools::GUITip* tip : tips)
        tip->color = colour;
    // While the offer is open Update makes the checked box blink, and setting the colour here
    // would wipe that out.
    if (!noticeShown)
        for (VantorEngine::GUICheckBox* box : boxes)
            box->SetColor(colour);
    // The map has a fade of its own because it can open later than the window, after the offer has
    // been closed.
    container->SetColor(elementColour);
    backButton->SetColor(elementColour);
    startButton->SetColor(elementColour);
    picture->SetColor(elementColour, elementFade->done);

    const Profile* profile = profileManager->activeProfile;
    const bool saved = HasSavedGame();
    uint32_t stage = 0, level = 0;
    ShownPosition(GetCurrentElement(), stage, level);
    const std::u16string stageText = texts->GetText("START_GAME_STAGE") + u" " + GUIMenuText::Number(stage + 1);

    if (!noticeShown) {
        std::u16string title;
        // True without a profile too, so the branches after it can use profile without a test.
        const bool atStart = !profile || (profile->reachedStage == 0 && profile->reachedLevel == 0);
        if (saved || atStart)
            title = stageText;
        else if (uint32_t(profile->selectedStage) < stageCount)
            title = texts->GetText("START_GAME_TITLE");
        else
            title = texts->GetText("START_GAME_LAST_LEVEL_NAME");
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontTitle, tipsStrip, 557.0f, colour, title);
    }
    if (picture->frame->IsShown()) {
        // Stages and levels count from 0 inside and from 1 on screen: stage 2, level 6 reads 3-7.
        // With a saved game just the stage is named.
        const std::u16string caption = saved
                                           ? stageText
                                           : texts->GetText("GAME_PANEL_LEVEL") + u" " +
                                                 GUIMenuText::Number(stage + 1) + u"-" + GUIMenuText::Number(level + 1);
        const float width = GUIMenuText::Width(fonts, GUIMenuText::FontHighlight, caption);
        // Centres the caption in a width of 159: a text 59 wide starts at x 50.
        GUIMenuText::DrawAt(gui, fonts, GUIMenuText::FontHighlight, picture->frame,
                            Vector2((159.0f - width) * 0.5f, 20.0f), colour, caption);
    }
    // Drawn in full white whatever the fades are doing, so it can be read at once.
    if (IsStarting())
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontLoading, tipsStrip, 68.0f, Color(1.0f, 1.0f, 1.0f, 1.0f),
                                 texts->GetText("LOADING_TEXT"));
    for (int i = 0; i < 3; ++i)
        GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontBody, boxes[i], colour,
                                  texts->GetText(difficultyKeys[i]));
    if (container->IsShown()) {
        // The label needs the same test as the button, which Update hides when there is no level
        // to play.
        if (SelectionIsPlayable())
            GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, startButton, colour,
                                      texts->GetText(saved ? "START_GAME_CONTINUE" : "START_GAME_START"));
        GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, backButton, colour,
                                  texts->GetText(saved ? "START_GAME_SUSPEND" : "BACK"));
    }
    for (GameTools::GUITip* tip : tips)
        tip->Render();
    changeDifficultyWindow->Render();
}

} // namespace Corvalid
