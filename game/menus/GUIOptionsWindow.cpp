/*
 * Lets the player edit the video, sound and mouse settings and either keep or drop the changes.
 * Show loads the current settings into the widgets and fields, Update changes them from clicks and
 * drags, and Render draws the values from the same fields. Volumes take effect while a slider
 * moves, so Show remembers the old ones for Cancel to restore; the other settings wait until Done
 * calls Apply. The resolution is held as an index into the list of video modes, which is kept
 * sorted so that the arrows step from smaller to larger.
 */
#include "game/menus/GUIOptionsWindow.h"

#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/menus/VideoModeItem.h"
#include "game/session/ConfigApplier.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuText.h"
#include "game/widgets/MenuLayout.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"
#include "gametools/GameTexts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace Corvalid {

using VantorEngine::GUIWindowFlags;
using VantorEngine::Vector2;

namespace {

// Lets Apply compare mode texts without regard to case, so "800X600X32" equals "800x600x32". The
// cast to unsigned char is needed because std::tolower is undefined for negative values other than
// EOF.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

GUIOptionsWindow::GUIOptionsWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                                   GameTools::GameTexts* texts, GameTools::GameSounds* gameSounds,
                                   ProfileManager* profileManager, VantorEngine::GUIWindow* parent)
    : GUIMenuWindow(engine, helper, fonts, texts), config(engine->config), gameSounds(gameSounds),
      profileManager(profileManager)
{
    // The helpers below capture by reference and use root as the parent, so it must be made before
    // they are called.
    MakeRoot(MenuLayout::FramePlace, MenuLayout::FrameSize, MenuLayout::Frame.picture, MenuLayout::Frame.opacity,
             parent);
    const uint32_t visible = GUIWindowFlags::Visible;
    const Vector2 arrow = MenuLayout::CheckBoxSize;
    auto left = [&](float x, float y) {
        return helper->CreateButton(false, visible, Vector2(x, y), arrow, MenuLayout::LeftArrow.picture,
                                    MenuLayout::LeftArrow.opacity, root);
    };
    auto right = [&](float x, float y) {
        return helper->CreateButton(false, visible, Vector2(x, y), arrow, MenuLayout::RightArrow.picture,
                                    MenuLayout::RightArrow.opacity, root);
    };
    // A value window has no picture and no height; it gives Render a position and a width in which
    // to centre the text.
    auto value = [&](float x, float y, float width) {
        return helper->CreateWindow(visible, Vector2(x, y), Vector2(width, 0.0f), "", "", root);
    };
    auto slider = [&](float y) {
        return helper->CreateSlider(Vector2(230.0f, y), MenuLayout::SliderSize, MenuLayout::Slider.picture,
                                    MenuLayout::Slider.opacity, MenuLayout::SliderTrackStart,
                                    MenuLayout::SliderTrackEnd, MenuLayout::SliderThumbSize,
                                    MenuLayout::SliderThumb.picture, MenuLayout::SliderThumb.opacity, root);
    };
    auto button = [&](float x) {
        return helper->CreateButton(false, visible, Vector2(x, MenuLayout::ButtonRow), MenuLayout::SmallButtonSize,
                                    MenuLayout::SmallButton.picture, MenuLayout::SmallButton.opacity, root);
    };
    // The rows' heights are matched by the table in Render, where the labels stand 3 to 5 units
    // higher, such as 307 for the arrows at 304. Move both together.
    resolutionLeft = left(230.0f, 304.0f);
    resolutionRight = right(400.0f, 304.0f);
    resolutionValue = value(258.0f, 304.0f, 146.0f);
    colourDepthLeft = left(230.0f, 267.0f);
    colourDepthRight = right(310.0f, 267.0f);
    colourDepthValue = value(258.0f, 267.0f, 56.0f);
    qualityLeft = left(230.0f, 230.0f);
    qualityRight = right(353.0f, 230.0f);
    qualityValue = value(260.0f, 230.0f, 93.0f);
    soundSlider = slider(191.0f);
    musicSlider = slider(154.0f);
    mouseSpeedSlider = slider(117.0f);
    fullscreenBox = helper->CreateCheckBox(visible, Vector2(230.0f, 82.0f), MenuLayout::CheckBoxSize,
                                           MenuLayout::CheckBox.picture, MenuLayout::CheckBox.opacity, root);
    doneButton = button(340.0f);
    defaultsButton = button(180.0f);
    cancelButton = button(20.0f);

    // The casts give the braced list one element type, without which the loop could not deduce it.
    for (VantorEngine::GUIWindow* window :
         {static_cast<VantorEngine::GUIWindow*>(resolutionLeft), static_cast<VantorEngine::GUIWindow*>(resolutionRight),
          resolutionValue, static_cast<VantorEngine::GUIWindow*>(colourDepthLeft),
          static_cast<VantorEngine::GUIWindow*>(colourDepthRight), colourDepthValue,
          static_cast<VantorEngine::GUIWindow*>(qualityLeft), static_cast<VantorEngine::GUIWindow*>(qualityRight),
          qualityValue, static_cast<VantorEngine::GUIWindow*>(soundSlider),
          static_cast<VantorEngine::GUIWindow*>(musicSlider), static_cast<VantorEngine::GUIWindow*>(mouseSpeedSlider),
          static_cast<VantorEngine::GUIWindow*>(fullscreenBox), static_cast<VantorEngine::GUIWindow*>(doneButton),
          static_cast<VantorEngine::GUIWindow*>(defaultsButton), static_cast<VantorEngine::GUIWindow*>(cancelButton)})
        control->AddWindow(window);

    // The list owns these items until ClearVideoModes deletes them. Their text, such as "800x600",
    // is also the start of the mode text Apply writes.
    const int32_t sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}};
    for (const auto& size : sizes) {
        auto* item = new VideoModeItem;
        item->width = size[0];
        item->height = size[1];
        item->text = std::to_string(size[0]) + "x" + std::to_string(size[1]);
        videoModes.push_back(item);
    }
    SortVideoModes();
}

// Widgets are returned to the helper that made them, by the call for their kind, so a new widget
// needs its line here too.
GUIOptionsWindow::~GUIOptionsWindow()
{
    helper->DestroyButton(resolutionLeft);
    helper->DestroyButton(resolutionRight);
    helper->DestroyWindow(resolutionValue);
    helper->DestroyButton(colourDepthLeft);
    helper->DestroyButton(colourDepthRight);
    helper->DestroyWindow(colourDepthValue);
    helper->DestroyButton(qualityLeft);
    helper->DestroyButton(qualityRight);
    helper->DestroyWindow(qualityValue);
    helper->DestroySlider(soundSlider);
    helper->DestroySlider(musicSlider);
    helper->DestroySlider(mouseSpeedSlider);
    helper->DestroyCheckBox(fullscreenBox);
    helper->DestroyButton(doneButton);
    helper->DestroyButton(defaultsButton);
    helper->DestroyButton(cancelButton);
    ClearVideoModes();
}

// On failure the index is left untouched, which lets callers set their own fallback. A null index
// asks only whether the mode exists.
bool GUIOptionsWindow::FindVideoMode(int32_t width, int32_t height, uint32_t* index) const
{
    for (size_t i = 0; i < videoModes.size(); ++i) {
        if (videoModes[i]->width == width && videoModes[i]->height == height) {
            if (index)
                *index = static_cast<uint32_t>(i);
            return true;
        }
    }
    return false;
}

uint32_t GUIOptionsWindow::FindDefaultVideoMode() const
{
    int32_t width = 0;
    int32_t height = 0;
    config->GetDefaultVideoMode(&width, &height, nullptr);
    uint32_t index = 0;
    // A default mode that is not in the list, such as 1280x1024, gives 0, the smallest mode.
    return FindVideoMode(width, height, &index) ? index : 0;
}

void GUIOptionsWindow::SortVideoModes()
{
    // Width decides and height breaks ties, so 800x500 would come before 800x600. The comparison
    // is unsigned, which would put a negative size last.
    std::stable_sort(videoModes.begin(), videoModes.end(), [](const VideoModeItem* a, const VideoModeItem* b) {
        const auto aw = static_cast<uint32_t>(a->width);
        const auto bw = static_cast<uint32_t>(b->width);
        if (aw != bw)
            return aw < bw;
        return static_cast<uint32_t>(a->height) < static_cast<uint32_t>(b->height);
    });
}

void GUIOptionsWindow::ClearVideoModes()
{
    for (VideoModeItem* item : videoModes)
        delete item;
    // Emptying the list after the deletes leaves no dangling pointers, so the call may be
    // repeated.
    videoModes.clear();
}

void GUIOptionsWindow::Show(bool visible)
{
    // The settings are reloaded on hiding too, so choices that were never applied are gone when
    // the window is next shown.
    GUIMenuWindow::Show(visible);

    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
    config->GetVideoMode(&width, &height, &bits);
    // A configured mode that is not in the list is replaced by the default one, so the index stays
    // valid for the list.
    if (!FindVideoMode(width, height, &resolutionIndex))
        resolutionIndex = FindDefaultVideoMode();
    colourDepth = bits;
    fullscreenBox->checked = config->GetBool("v_fullscreen");
    graphicsQuality = config->GetInt("r_graphics_quality");
    // Taken before any slider can change them; Cancel goes back to these two values.
    savedSoundVolume = gameSounds->soundVolume;
    savedMusicVolume = gameSounds->musicVolume;
    soundSlider->SetValue(savedSoundVolume);
    musicSlider->SetValue(savedMusicVolume);
    PlaceBatSpeed(config->GetFloat("c_bat_speed"));
}

void GUIOptionsWindow::PlaceBatSpeed(float speed)
{
    mouseSpeedSlider->SetValue(speed);
    placedBatSpeed = speed;
    placedBatSlider = mouseSpeedSlider->value;
}

float GUIOptionsWindow::BatSpeed() const
{
    // The exact comparison is intended, since an untouched slider still holds the very value that
    // was copied. A slider moved away and back to that value counts as untouched.
    return mouseSpeedSlider->value == placedBatSlider ? placedBatSpeed : mouseSpeedSlider->value;
}

void GUIOptionsWindow::Update()
{
    if (!root->IsShown())
        return;
    // A result lasts until the next Update of the shown window, so the owner has to read it before
    // then.
    result = 0;

    // Each click of an arrow is one step, also when a slow frame read several.
    for (int32_t i = 0; i < resolutionLeft->ClickCount() && resolutionIndex > 0; ++i)
        --resolutionIndex;
    // Clicks beyond the last mode are dropped: from index 1 of three modes, three clicks end at 2.
    // Adding 1 to the index, rather than taking 1 from the size, keeps the test right for an empty
    // list.
    for (int32_t i = 0; i < resolutionRight->ClickCount() && resolutionIndex + 1 < videoModes.size(); ++i)
        ++resolutionIndex;
    // The arrows switch between 16 and 32; another depth read from the config stays as it is until
    // Defaults is pressed.
    if (colourDepthLeft->clicked && colourDepth == 32)
        colourDepth = 16;
    if (colourDepthRight->clicked && colourDepth == 16)
        colourDepth = 32;
    // The range 0 to 2 matches the three texts in QualityKey.
    for (int32_t i = 0; i < qualityLeft->ClickCount() && graphicsQuality > 0; ++i)
        --graphicsQuality;
    for (int32_t i = 0; i < qualityRight->ClickCount() && graphicsQuality < 2; ++i)
        ++graphicsQuality;

    // The tolerance keeps a resting slider from setting the volume again each frame: 0.5 against
    // 0.5005 is left alone, 0.5 against 0.51 is passed on.
    if (std::fabs(soundSlider->value - gameSounds->soundVolume) > 0.001f)
        gameSounds->SetSoundVolume(soundSlider->value);
    if (std::fabs(musicSlider->value - gameSounds->musicVolume) > 0.001f)
        gameSounds->SetMusicVolume(musicSlider->value);

    // The state is read once, before either branch changes it. A test sound that ends during a
    // long drag is started again, and letting go of the slider stops it.
    const bool testPlaying =
        gameSounds->GetSoundState(GameTools::SoundVolumeSlider) == VantorEngine::SoundState::Playing;
    if (soundSlider->dragging && !testPlaying)
        gameSounds->PlaySound(GameTools::SoundVolumeSlider);
    else if (!soundSlider->dragging && testPlaying)
        gameSounds->StopSound(GameTools::SoundVolumeSlider);

    // Comes after the volume sliders were read, because Apply copies the volumes from gameSounds
    // into the profile.
    if (doneButton->clicked)
        Apply();

    // Fills the fields and widgets without writing the config. The default volumes reach
    // gameSounds through the slider comparison in the next Update, and the rest waits for Done.
    if (defaultsButton->clicked) {
        resolutionIndex = FindDefaultVideoMode();
        int32_t bits = 0;
        config->GetDefaultVideoMode(nullptr, nullptr, &bits);
        colourDepth = bits;
        // Quality and full screen get fixed defaults here, while the other values are asked for.
        graphicsQuality = 2;
        fullscreenBox->checked = true;
        soundSlider->SetValue(gameSounds->GetDefaultSoundVolume());
        musicSlider->SetValue(gameSounds->GetDefaultMusicVolume());
        PlaceBatSpeed(config->GetDefaultFloat("c_bat_speed"));
    }

    // The volumes are the settings already in effect, so they are what has to be put back; the
    // config was not touched.
    if (cancelButton->clicked) {
        result = ResultClosed;
        gameSounds->SetSoundVolume(savedSoundVolume);
        gameSounds->SetMusicVolume(savedMusicVolume);
    }
}

void GUIOptionsWindow::Apply()
{
    // Gathers both video settings, so that a change of either or both leads to one update of the
    // video mode, and no change leads to none.
    bool videoChanged = false;
    if (resolutionIndex < videoModes.size()) {
        // Index 1 with depth 32 gives "800x600x32". An empty list leaves the configured mode
        // alone.
        const std::string mode = videoModes[resolutionIndex]->text + "x" + std::to_string(colourDepth);
        if (mode != Lower(config->GetValueString("v_mode"))) {
            config->SetValue("v_mode", mode);
            videoChanged = true;
        }
    }
    if (fullscreenBox->checked != config->GetBool("v_fullscreen")) {
        config->SetValue("v_fullscreen", fullscreenBox->checked ? "1" : "0");
        videoChanged = true;
    }
    if (videoChanged)
        config->SetCommandIdle("g_update_video_mode", false);

    config->SetValue("r_graphics_quality", std::to_string(graphicsQuality));
    // The temporary applies the preset file of the chosen quality within this statement, before
    // the config is saved below.
    ConfigApplier(ConfigApplier::PresetFile(graphicsQuality), engine->log, engine->fileManager, config, false);

    // A speed as it was read keeps its text.
    const float batSpeed = BatSpeed();
    // An unchanged speed is not rewritten, because formatting could alter its text, for example
    // "1.5" to "1.500000". The buffer is ample: the longest finite float needs 48 characters with
    // sign and terminator.
    if (batSpeed != config->GetFloat("c_bat_speed")) {
        char speed[64];
        std::snprintf(speed, sizeof speed, "%.6f", static_cast<double>(batSpeed));
        config->SetValue("c_bat_speed", speed);
    }
    // Follows all the SetValue calls above, so that one save covers them.
    config->Save();

    // Without an active profile the settings live in the config alone. The volumes are written
    // nowhere else in this method.
    if (Profile* profile = profileManager->activeProfile) {
        profile->settings.fullscreen = config->GetBool("v_fullscreen") ? 1 : 0;
        profile->settings.soundVolume = gameSounds->soundVolume;
        profile->settings.musicVolume = gameSounds->musicVolume;
        profile->settings.batSpeed = batSpeed;
        profile->Save();
    }
    result = ResultClosed;
}

// Returns null outside 0 to 2, which can happen because Show takes the quality from the config
// unchecked; Render then draws an empty text.
const char* GUIOptionsWindow::QualityKey(int32_t quality)
{
    const char* const keys[] = {"OPTIONS_GRAPHICS_QUALITY_LOW", "OPTIONS_GRAPHICS_QUALITY_MEDIUM",
                                "OPTIONS_GRAPHICS_QUALITY_HIGH"};
    return quality >= 0 && quality <= 2 ? keys[quality] : nullptr;
}

void GUIOptionsWindow::Render()
{
    if (!root->IsShown())
        return;
    // The fade step comes first, so that the whole window is drawn in this frame's colour.
    control->Update();
    const VantorEngine::Color& colour = control->colour;
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontTitle, root, 345.0f, colour, texts->GetText("OPTIONS_TITLE"));
    const char* const labels[] = {"OPTIONS_RESOLUTION",   "OPTIONS_COLOR_DEPTH",  "OPTIONS_GRAPHICS_QUALITY",
                                  "OPTIONS_SOUND_VOLUME", "OPTIONS_MUSIC_VOLUME", "OPTIONS_MOUSE_SPEED",
                                  "OPTIONS_FULLSCREEN"};
    // Paired with the labels by position; a new row needs an entry in both arrays and a higher
    // loop count.
    const float heights[] = {307.0f, 270.0f, 233.0f, 196.0f, 159.0f, 122.0f, 85.0f};
    for (int i = 0; i < 7; ++i)
        GUIMenuText::DrawAt(gui, fonts, GUIMenuText::FontBody, root, Vector2(27.0f, heights[i]), colour,
                            texts->GetLabel(labels[i]));

    // The same bounds test as in Apply, so an empty list draws no resolution. The text is built
    // from the numbers and shows a capital X, as in "800X600", unlike the item's own text.
    if (resolutionIndex < videoModes.size()) {
        const VideoModeItem* mode = videoModes[resolutionIndex];
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, resolutionValue, 5.0f, colour,
                                 GUIMenuText::Number(static_cast<uint32_t>(mode->width)) + u"X" +
                                     GUIMenuText::Number(static_cast<uint32_t>(mode->height)));
    }
    // Number is given an unsigned value, so the minus sign is added by hand. Widening to 64 bits
    // before negating keeps even the smallest 32-bit value from overflowing.
    std::u16string depth = colourDepth < 0 ? u"-" + GUIMenuText::Number(static_cast<uint64_t>(-int64_t(colourDepth)))
                                           : GUIMenuText::Number(static_cast<uint64_t>(colourDepth));
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, colourDepthValue, 5.0f, colour, depth);
    const char* const qualityKey = QualityKey(graphicsQuality);
    const std::u16string quality = qualityKey ? texts->GetText(qualityKey) : u"";
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, qualityValue, 5.0f, colour, quality);

    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, doneButton, colour, texts->GetText("OPTIONS_DONE"));
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, defaultsButton, colour,
                              texts->GetText("OPTIONS_DEFAULTS"));
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, cancelButton, colour,
                              texts->GetText("OPTIONS_CANCEL"));
}

} // namespace Corvalid
