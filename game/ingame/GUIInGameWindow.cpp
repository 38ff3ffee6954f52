/*
 * Builds the widgets of the options window and keeps them, the running game and the active profile
 * in step. The widgets hold what the player has set; Update compares them with the live values in
 * gameSounds and config, applies a difference at once and copies it into the profile's settings in
 * memory. The flag settingsChanged puts off the write of the profile until no slider is dragged or
 * the window closes. Render advances the fade and draws the texts in its colour, so it has to run
 * for the fade to move.
 */
#include "game/ingame/GUIInGameWindow.h"

#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/MenuLayout.h"

#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/Controls.h"
#include "engine/core/Vector2.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "gametools/Fonts.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"
#include "gametools/GameTexts.h"

#include <cmath>
#include <cstdio>

namespace Corvalid {

using VantorEngine::Vector2;

namespace {
// A slider has to differ from the live value by more than this to count as moved. The mouse speed
// goes through text with six decimals, so what is read back may be off by a tiny fraction; without
// the tolerance that alone could look like a new change in every frame.
constexpr float ChangeTolerance = 0.001f;
} // namespace

GUIInGameWindow::GUIInGameWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                                 GameTools::GameTexts* texts, GameTools::GameSounds* gameSounds,
                                 ProfileManager* profileManager, VantorEngine::GUIWindow* parent)
    : GUIMenuWindow(engine, helper, fonts, texts), config(engine->config), gameSounds(gameSounds),
      profileManager(profileManager)
{
    // The root comes first, since each widget below is given it as its parent.
    MakeRoot(Vector2(MenuLayout::FrameLeft, 115.0f), MenuLayout::FrameSize, MenuLayout::Frame.picture,
             MenuLayout::Frame.opacity, parent);
    // The three sliders differ only in their height; Render places their labels by separate
    // numbers.
    const auto makeSlider = [&](float y) {
        return helper->CreateSlider(Vector2(230.0f, y), MenuLayout::SliderSize, MenuLayout::Slider.picture,
                                    MenuLayout::Slider.opacity, MenuLayout::SliderTrackStart,
                                    MenuLayout::SliderTrackEnd, MenuLayout::SliderThumbSize,
                                    MenuLayout::SliderThumb.picture, MenuLayout::SliderThumb.opacity, root);
    };
    soundSlider = makeSlider(280.0f);
    musicSlider = makeSlider(240.0f);
    mouseSpeedSlider = makeSlider(200.0f);
    fullScreenCheckBox = helper->CreateCheckBox(1, Vector2(230.0f, 162.0f), MenuLayout::CheckBoxSize,
                                                MenuLayout::CheckBox.picture, MenuLayout::CheckBox.opacity, root);
    returnButton = helper->CreateButton(false, 1, MenuLayout::LongButtonPlace, MenuLayout::LongButtonSize,
                                        MenuLayout::LongButton.picture, MenuLayout::LongButton.opacity, root);
    exitButton = helper->CreateButton(false, 1, Vector2(MenuLayout::LongButtonLeft, 78.0f), MenuLayout::LongButtonSize,
                                      MenuLayout::LongButton.picture, MenuLayout::LongButton.opacity, root);
    // The list type is spelled out because the pointers are of different classes, from which a
    // bare braced list could not deduce one. A widget added to the window belongs in this list
    // too.
    for (VantorEngine::GUIWindow* faded : std::initializer_list<VantorEngine::GUIWindow*>{
             soundSlider, musicSlider, mouseSpeedSlider, fullScreenCheckBox, exitButton, returnButton})
        control->AddWindow(faded);
}

// This runs before the base class's destructor. It returns the six widgets to the helper that made
// them and leaves root alone.
GUIInGameWindow::~GUIInGameWindow()
{
    helper->DestroySlider(soundSlider);
    helper->DestroySlider(musicSlider);
    helper->DestroySlider(mouseSpeedSlider);
    helper->DestroyCheckBox(fullScreenCheckBox);
    helper->DestroyButton(returnButton);
    helper->DestroyButton(exitButton);
}

void GUIInGameWindow::Show(bool visible)
{
    // What was set while the window was open reaches the file as it closes.
    if (!visible)
        SaveChangedSettings();
    GUIMenuWindow::Show(visible);
    // The widgets take the live values here, because Update treats a difference as the player's
    // doing: a slider left at 0.8 while the volume had become 0.5 elsewhere would set it back to
    // 0.8.
    fullScreenCheckBox->checked = config->GetBool("v_fullscreen");
    soundSlider->SetValue(gameSounds->soundVolume);
    musicSlider->SetValue(gameSounds->musicVolume);
    mouseSpeedSlider->SetValue(config->GetFloat("c_bat_speed"));
    // Update does nothing while root is hidden, so a sound still playing from a drag has to be
    // stopped here.
    if (!visible && gameSounds->GetSoundState(GameTools::SoundVolumeSlider) == VantorEngine::SoundState::Playing)
        gameSounds->StopSound(GameTools::SoundVolumeSlider);
}

void GUIInGameWindow::SaveChangedSettings()
{
    if (!settingsChanged)
        return;
    // The flag is cleared even without an active profile: there is then nothing to write, and the
    // change lives on only in the sounds and config.
    settingsChanged = false;
    if (Profile* profile = profileManager->activeProfile)
        profile->Save();
}

void GUIInGameWindow::Update()
{
    if (!root->IsShown())
        return;
    // An answer stands until the next Update of the shown window; a hidden one returns above and
    // leaves it as it was.
    result = 0;
    // This may be null; changes then take effect but are not kept in a profile.
    Profile* profile = profileManager->activeProfile;
    // Each change applies at once; the file is written once the slider is let go.
    if (std::fabs(soundSlider->value - gameSounds->soundVolume) > ChangeTolerance) {
        gameSounds->SetSoundVolume(soundSlider->value);
        // The profile takes the volume now in force in gameSounds, not the slider's own value.
        if (profile)
            profile->settings.soundVolume = gameSounds->soundVolume;
        settingsChanged = true;
    }
    if (std::fabs(musicSlider->value - gameSounds->musicVolume) > ChangeTolerance) {
        gameSounds->SetMusicVolume(musicSlider->value);
        if (profile)
            profile->settings.musicVolume = gameSounds->musicVolume;
        settingsChanged = true;
    }
    const float batSpeed = config->GetFloat("c_bat_speed");
    if (std::fabs(mouseSpeedSlider->value - batSpeed) > ChangeTolerance) {
        char text[32];
        // Config takes text, so a speed of 1.25 is passed as "1.250000".
        std::snprintf(text, sizeof(text), "%.6f", mouseSpeedSlider->value);
        config->SetValue("c_bat_speed", text);
        if (profile)
            profile->settings.batSpeed = mouseSpeedSlider->value;
        settingsChanged = true;
    }
    // The player hears the sound volume while setting it.
    if (soundSlider->dragging) {
        // The check avoids a new start in each frame of the drag, and starts the sound again if it
        // ends while the slider is still held.
        if (gameSounds->GetSoundState(GameTools::SoundVolumeSlider) != VantorEngine::SoundState::Playing)
            gameSounds->PlaySound(GameTools::SoundVolumeSlider);
    } else if (gameSounds->GetSoundState(GameTools::SoundVolumeSlider) == VantorEngine::SoundState::Playing) {
        gameSounds->StopSound(GameTools::SoundVolumeSlider);
    }
    // Unlike the sliders, the box needs a click as well as a difference, so a v_fullscreen changed
    // elsewhere is not overwritten.
    if (fullScreenCheckBox->clicked && fullScreenCheckBox->checked != config->GetBool("v_fullscreen")) {
        config->SetValue("v_fullscreen", fullScreenCheckBox->checked ? "1" : "0");
        config->SetCommandIdle("g_update_video_mode", false);
        if (profile)
            profile->settings.fullscreen = config->GetBool("v_fullscreen") ? 1 : 0;
        settingsChanged = true;
    }
    // This is reached in every shown frame, but the flag lets only the first one after a change
    // write. A click on the check box is therefore saved in the same frame.
    if (!soundSlider->dragging && !musicSlider->dragging && !mouseSpeedSlider->dragging)
        SaveChangedSettings();
    if (returnButton->clicked || controls->WasKeyPressed("ESCAPE")) {
        // "ESCAPE" also opens this window, so the press that closes it must not be read a second
        // time.
        controls->BlockKeys();
        result = ResultReturn;
    }
    // Tested last, Exit replaces Return when both come in one frame.
    if (exitButton->clicked) {
        controls->BlockKeys();
        result = ResultExit;
    }
}

void GUIInGameWindow::Render()
{
    if (!root->IsShown())
        return;
    control->Update();
    const VantorEngine::Color& colour = control->colour;
    fonts->CreateFont(7);
    fonts->CreateFont(2);
    fonts->CreateFont(8);
    VantorEngine::GUIFont* title = fonts->GetFont(7);
    VantorEngine::GUIFont* body = fonts->GetFont(2);
    VantorEngine::GUIFont* label = fonts->GetFont(8);
    const Vector2 origin = root->GetAbsolutePosition();
    if (title) {
        const std::u16string text = texts->GetText("IN_GAME_TITLE");
        // The title is placed in absolute coordinates, hence origin; a text 100 wide in a root 400
        // wide starts 150 from its left edge. The rows below pass root and an offset instead.
        gui->windowFonts[gui->GetWindowFont(title, root)]->DrawText(
            Vector2(origin.x + (root->size.x - title->GetTextWidth(text)) * 0.5f, origin.y + 345.0f), colour, text);
    }
    if (body) {
        // The heights are those of the constructor's widgets plus 5 for the sliders and 3 for the
        // check box; move both together.
        const std::pair<const char*, float> rows[] = {{"OPTIONS_SOUND_VOLUME", 285.0f},
                                                      {"OPTIONS_MUSIC_VOLUME", 245.0f},
                                                      {"OPTIONS_MOUSE_SPEED", 205.0f},
                                                      {"OPTIONS_FULLSCREEN", 165.0f}};
        for (const auto& [key, y] : rows)
            gui->DrawText(root, body, Vector2(27.0f, y), colour, texts->GetLabel(key));
    }
    if (label) {
        gui->DrawTextCentered(exitButton, label, true, true, Vector2(0.0f, 0.0f), colour,
                              texts->GetText("IN_GAME_EXIT"));
        gui->DrawTextCentered(returnButton, label, true, true, Vector2(0.0f, 0.0f), colour,
                              texts->GetText("IN_GAME_RETURN"));
    }
}

} // namespace Corvalid
