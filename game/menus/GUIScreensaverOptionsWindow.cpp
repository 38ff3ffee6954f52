/*
 * Edits the screensaver's settings on working copies and stores them only on Done. Show loads the
 * configuration into the members and widgets and keeps a snapshot in shown; Update steps the
 * choices by clicks; Apply writes the configuration, then carries the values that differ from the
 * snapshot into the active profile and its file. Cancel has nothing to restore, since the edits
 * never left this window. Without a parent the window stands alone, and Render adds a note with
 * the profile's name.
 */
#include "game/menus/GUIScreensaverOptionsWindow.h"

#include "engine/Engine.h"
#include "engine/core/Color.h"
#include "engine/core/Config.h"
#include "engine/core/Controls.h"
#include "engine/core/Error.h"
#include "engine/core/Vector2.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/ShaderDescriptor.h"
#include "game/scenery/GUIAquariumWindow.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/session/ProfileSettings.h"
#include "game/session/SharedUserFile.h"
#include "game/session/UserDataLock.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuText.h"
#include "game/widgets/MenuLayout.h"
#include "gametools/Fonts.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

#include <algorithm>
#include <cstdio>

namespace Corvalid {

namespace {

using VantorEngine::Color;
using VantorEngine::GUIWindowFlags;
using VantorEngine::Vector2;

// The width in which the title and the profile note are centred: the middle lies 256 right of the
// root's origin.
constexpr float RootSize = 512.0f;
// Indexed by the exit mode, so the order belongs to the stored "ss_exit_mode" numbers, and the
// list needs an entry for each mode below ExitModeCount.
const char* const ExitModeNames[] = {"MOUSE_MOVE", "MOUSE_CLICK", "ESCAPE_KEY_PRESSED", "ANY_KEY_PRESSED",
                                     "ANY_ACTION"};
// Has to stay in lower case: NoteWithName lowers only the note's letters before it compares.
const char16_t* const ProfileNameMark = u"|profile_name|";

// Font roles.
constexpr int32_t BodyFont = 2;
constexpr int32_t NoteFont = 4;
constexpr int32_t NoteNameFont = 5;
constexpr int32_t TitleFont = 7;
constexpr int32_t ButtonFont = 8;

int32_t Clamped(int32_t value, int32_t low, int32_t high)
{
    return std::max(low, std::min(high, value));
}

} // namespace

// Clamps first, so a mode out of range still gives a key: -1 becomes 0 and yields
// "SCREENSAVER_OPTIONS_EXIT_ON_MOUSE_MOVE".
std::string GUIScreensaverOptionsWindow::ExitModeKey(int32_t mode)
{
    return std::string("SCREENSAVER_OPTIONS_EXIT_ON_") + ExitModeNames[Clamped(mode, 0, ExitModeCount - 1)];
}

// Indices 0 to 3 have numbered pictures and anything above takes the random one: 2 gives
// "thumbnail_2.jpg", 4 gives "thumbnail_random.jpg".
std::string GUIScreensaverOptionsWindow::ThumbnailPicture(int32_t index)
{
    const std::string name = index > 3 ? std::string("random") : std::to_string(index);
    return "interface\\aquarium\\thumbnail_" + name + ".jpg";
}

// Follows the same index rule as ThumbnailPicture; the two have to change together, or a picture
// would get the opacity of another.
std::string GUIScreensaverOptionsWindow::ThumbnailOpacityPicture(int32_t index)
{
    const std::string name = index > 3 ? std::string("random") : std::to_string(index);
    return "interface\\aquarium\\thumbnail_" + name + "_alpha.jpg";
}

// Replaces each mark, in any letter case, by the name: "Hi |Profile_Name|!" with "Ann" becomes "Hi
// Ann!". DrawProfileNote uses the result only to measure the line.
std::u16string GUIScreensaverOptionsWindow::NoteWithName(const std::u16string& note, const std::u16string& name)
{
    const std::u16string mark(ProfileNameMark);
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    std::u16string out;
    for (size_t i = 0; i < note.size();) {
        // The length test comes first, as the loop below reads note[i + k] up to the mark's last
        // character.
        bool match = i + mark.size() <= note.size();
        for (size_t k = 0; match && k < mark.size(); ++k)
            match = lower(note[i + k]) == mark[k];
        if (match) {
            // The name goes straight to the output and is not searched again, so a name that
            // contains the mark is left as it is.
            out += name;
            i += mark.size();
        } else {
            out += note[i++];
        }
    }
    return out;
}

GUIScreensaverOptionsWindow::GUIScreensaverOptionsWindow(VantorEngine::GUIWindow* parent, GameTools::GameTexts* texts,
                                                         VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                                         GameTools::Fonts* fonts, ProfileManager* profileManager,
                                                         GUIAquariumWindow* aquariumWindow)
    : GUIMenuWindow(engine, helper, fonts, texts), config(engine->config), profileManager(profileManager),
      aquariumWindow(aquariumWindow)
{
    const Vector2 rootPosition = parent ? Vector2(MenuLayout::FrameLeft, 90.0f) : Vector2(-12.0f, 10.0f);
    MakeRoot(rootPosition, MenuLayout::FrameSize, MenuLayout::Frame.picture, MenuLayout::Frame.opacity, parent);
    // This local flag value hides the member shown, the settings snapshot, for the rest of the
    // constructor.
    const uint32_t shown = GUIWindowFlags::Visible;
    // Created without a picture; ShowThumbnail gives it one once the window is shown.
    pictureWindow = helper->CreateWindow(shown, Vector2(280.0f, 180.0f), Vector2(256.0f, 256.0f), "", "", root);
    const Vector2 arrow = MenuLayout::CheckBoxSize;
    aquariumLeft = helper->CreateButton(false, shown, Vector2(252.0f, 237.5f), arrow, MenuLayout::LeftArrow.picture,
                                        MenuLayout::LeftArrow.opacity, root);
    aquariumRight = helper->CreateButton(false, shown, Vector2(468.0f, 237.5f), arrow, MenuLayout::RightArrow.picture,
                                         MenuLayout::RightArrow.opacity, root);
    exitModeLeft = helper->CreateButton(false, shown, Vector2(97.0f, 75.0f), arrow, MenuLayout::LeftArrow.picture,
                                        MenuLayout::LeftArrow.opacity, root);
    exitModeRight = helper->CreateButton(false, shown, Vector2(381.0f, 75.0f), arrow, MenuLayout::RightArrow.picture,
                                         MenuLayout::RightArrow.opacity, root);
    // Draws nothing itself: Render takes its position and width to centre the exit mode's name
    // between the two arrows.
    exitModeValue = helper->CreateWindow(shown, Vector2(137.0f, 75.0f), Vector2(236.0f, 0.0f), "", "", root);
    // The box stands right of its label, whose width depends on the language.
    float labelWidth = 0.0f;
    // Without fonts or texts the width stays 0 and the box stands at 23 + 16 = 39; a label 120
    // wide puts it at 159.
    if (fonts && texts)
        labelWidth = fonts->GetFont(BodyFont)->GetTextWidth(texts->GetLabel("SCREENSAVER_OPTIONS_SHOW_CURSOR"));
    showCursorBox = helper->CreateCheckBox(shown, Vector2(23.0f + labelWidth + 16.0f, 172.0f), arrow,
                                           MenuLayout::CheckBox.picture, MenuLayout::CheckBox.opacity, root);
    musicSlider = helper->CreateSlider(Vector2(230.0f, 140.0f), MenuLayout::SliderSize, MenuLayout::Slider.picture,
                                       MenuLayout::Slider.opacity, MenuLayout::SliderTrackStart,
                                       MenuLayout::SliderTrackEnd, MenuLayout::SliderThumbSize,
                                       MenuLayout::SliderThumb.picture, MenuLayout::SliderThumb.opacity, root);
    doneButton = helper->CreateButton(false, shown, Vector2(340.0f, MenuLayout::ButtonRow), MenuLayout::SmallButtonSize,
                                      MenuLayout::SmallButton.picture, MenuLayout::SmallButton.opacity, root);
    defaultsButton = helper->CreateButton(false, shown, MenuLayout::MiddleButtonPlace, MenuLayout::SmallButtonSize,
                                          MenuLayout::SmallButton.picture, MenuLayout::SmallButton.opacity, root);
    cancelButton =
        helper->CreateButton(false, shown, Vector2(20.0f, MenuLayout::ButtonRow), MenuLayout::SmallButtonSize,
                             MenuLayout::SmallButton.picture, MenuLayout::SmallButton.opacity, root);
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (VantorEngine::GUIWindow* window :
         {pictureWindow, static_cast<VantorEngine::GUIWindow*>(aquariumLeft),
          static_cast<VantorEngine::GUIWindow*>(aquariumRight), static_cast<VantorEngine::GUIWindow*>(exitModeLeft),
          static_cast<VantorEngine::GUIWindow*>(exitModeRight), exitModeValue,
          static_cast<VantorEngine::GUIWindow*>(showCursorBox), static_cast<VantorEngine::GUIWindow*>(musicSlider),
          static_cast<VantorEngine::GUIWindow*>(doneButton), static_cast<VantorEngine::GUIWindow*>(defaultsButton),
          static_cast<VantorEngine::GUIWindow*>(cancelButton)})
        control->AddWindow(window);
}

// Each widget created in the constructor has its destroy call here. The configuration, profile
// manager and aquarium window are borrowed and left alone.
GUIScreensaverOptionsWindow::~GUIScreensaverOptionsWindow()
{
    helper->DestroyWindow(pictureWindow);
    helper->DestroyButton(aquariumLeft);
    helper->DestroyButton(aquariumRight);
    helper->DestroyButton(exitModeLeft);
    helper->DestroyButton(exitModeRight);
    helper->DestroyWindow(exitModeValue);
    helper->DestroyCheckBox(showCursorBox);
    helper->DestroySlider(musicSlider);
    helper->DestroyButton(doneButton);
    helper->DestroyButton(defaultsButton);
    helper->DestroyButton(cancelButton);
}

void GUIScreensaverOptionsWindow::Show(bool visible)
{
    GUIMenuWindow::Show(visible);
    if (visible) {
        // Clamped because the stored number may lie outside the list. The second copy,
        // shownAquariumIndex, lets Apply see whether another tank was chosen.
        shownAquariumIndex = aquariumIndex = Clamped(config->GetInt("ss_aquarium_index"), 0, RandomAquarium);
        exitMode = Clamped(config->GetInt("ss_exit_mode"), 0, ExitModeCount - 1);
        showCursorBox->checked = config->GetBool("ss_show_cursor");
        showCursorBox->SetFrame(showCursorBox->checked ? 2.0f : 0.0f);
        PlaceMusicSlider(config->GetFloat("ss_music_volume"));
        profile = profileManager ? profileManager->activeProfile : nullptr;
        // Taken from the clamped members and the widgets, not from the configuration again, so
        // that a control nobody touched compares equal in Apply.
        shown.aquariumIndex = aquariumIndex;
        shown.exitMode = exitMode;
        shown.showCursor = showCursorBox->checked ? 1 : 0;
        shown.saverMusicVolume = placedMusicVolume;
    }
    // Runs on hiding as well, when ShowThumbnail replaces the picture by a shader with empty
    // names.
    ShowThumbnail();
}

void GUIScreensaverOptionsWindow::ShowThumbnail()
{
    VantorEngine::ShaderDescriptor picture;
    if (pictureWindow->IsShown())
        helper->SetupShader(1, picture, ThumbnailPicture(aquariumIndex), ThumbnailOpacityPicture(aquariumIndex));
    else
        helper->SetupShader(1, picture, "", "");
    pictureWindow->SetShader(picture);
}

void GUIScreensaverOptionsWindow::PlaceMusicSlider(float volume)
{
    // The slider is set first and read back afterwards, because it may round to a step. If it
    // turns 0.7 into 0.6997, then 0.7 and 0.6997 are remembered, and MusicVolume returns 0.7 for
    // as long as the slider still reads 0.6997.
    musicSlider->SetValue(volume);
    placedMusicVolume = volume;
    placedSliderValue = musicSlider->value;
}

float GUIScreensaverOptionsWindow::MusicVolume() const
{
    // The slider keeps 999 steps: one the user did not move stands for the
    // exact value the window put there.
    return musicSlider->value == placedSliderValue ? placedMusicVolume : musicSlider->value;
}

void GUIScreensaverOptionsWindow::Apply()
{
    // Written before the reload below, which is passed no index, so the configuration has to hold
    // the new one by then.
    config->SetValue("ss_aquarium_index", std::to_string(aquariumIndex));
    // The aquarium behind the window shows a chosen tank at once; random waits.
    if (aquariumWindow && aquariumIndex != shownAquariumIndex && aquariumIndex < RandomAquarium)
        aquariumWindow->Reload(false);
    config->SetValue("ss_exit_mode", std::to_string(exitMode));
    config->SetValue("ss_show_cursor", showCursorBox->checked ? "1" : "0");
    // A volume as it was read keeps its text.
    const float musicVolume = MusicVolume();
    // An exact comparison works here: for an untouched slider MusicVolume returns the very number
    // that Show put into the snapshot. A changed one is written with six decimals, 0.5 as
    // "0.500000".
    if (musicVolume != shown.saverMusicVolume) {
        char volume[32];
        std::snprintf(volume, sizeof volume, "%.6f", static_cast<double>(musicVolume));
        config->SetValue("ss_music_volume", volume);
    }
    if (!profile)
        return;
    // Only the fields changed in this window since it was shown are written:
    // another program (the game beside the screensaver's settings, or these
    // settings beside the game) may have changed the others meanwhile.
    const ProfileSettings shownSettings = shown;
    // Used twice, on the profile in memory and on a fresh copy from the file. Suppose the window
    // opened with exit mode 1 and volume 0.5, the user picks mode 3, and another program has
    // meanwhile saved volume 0.8: the file then gets mode 3 and keeps 0.8.
    const auto setSaverFields = [&](ProfileSettings& settings) {
        if (aquariumIndex != shownSettings.aquariumIndex)
            settings.aquariumIndex = aquariumIndex;
        if (exitMode != shownSettings.exitMode)
            settings.exitMode = exitMode;
        const uint8_t showCursor = showCursorBox->checked ? 1 : 0;
        if (showCursor != shownSettings.showCursor)
            settings.showCursor = showCursor;
        if (musicVolume != shownSettings.saverMusicVolume)
            settings.saverMusicVolume = musicVolume;
    };
    setSaverFields(profile->settings);
    // Under the lock both programs take, on the file as it is now.
    UserDataLock lock(profile->log, profile->UserDataFolder);
    // A file that cannot be read is left to the save below, which keeps it
    // as it is and says why.
    if (SharedUserFile::NotReadableReason(*profile->fileManager, profile->GetFilePath("")).empty()) {
        // The lock lives until the function returns, so reading, changing and saving form one step
        // for any program that takes it too.
        try {
            Profile current(profile->log, profile->fileManager, profile->fileName, profile->UserDataFolder);
            setSaverFields(current.settings);
            // The return after this save skips the one at the end, which would write this
            // program's older values over the other fields.
            current.Save();
            return;
        } catch (const VantorEngine::Error&) {
            // No readable file to bring up to date: this copy is written whole.
        }
    }
    // Reached when the file was found unreadable or an Error came up in the block above; the
    // profile in memory already has the new fields.
    profile->Save();
}

void GUIScreensaverOptionsWindow::Update()
{
    if (!root->IsShown())
        return;
    // Reset at every update, so the owner has to read the result before the next one.
    result = 0;
    // Each click of an arrow is one step, also when a slow frame read several.
    for (int32_t i = 0; i < aquariumLeft->ClickCount(); ++i)
        aquariumIndex = aquariumIndex == 0 ? RandomAquarium : aquariumIndex - 1;
    // Wraps at both ends: two clicks to the right from RandomAquarium lead to 0 and then 1, as one
    // to the left from 0 leads to RandomAquarium.
    for (int32_t i = 0; i < aquariumRight->ClickCount(); ++i)
        aquariumIndex = aquariumIndex >= RandomAquarium ? 0 : aquariumIndex + 1;
    // Done once after all steps are counted, so several clicks in one frame set up a single
    // thumbnail.
    if (aquariumLeft->clicked || aquariumRight->clicked)
        ShowThumbnail();
    // Unlike the aquarium, the exit mode stops at its ends: the bound is part of the loop
    // condition, so three clicks to the left from mode 1 end at 0.
    for (int32_t i = 0; i < exitModeLeft->ClickCount() && exitMode > 0; ++i)
        --exitMode;
    for (int32_t i = 0; i < exitModeRight->ClickCount() && exitMode < ExitModeCount - 1; ++i)
        ++exitMode;
    // Comes after the arrows, so clicks read in the same frame are included in what Apply stores.
    if (doneButton->clicked) {
        Apply();
        result = ResultClosed;
    }
    if (defaultsButton->clicked) {
        // Shown only: nothing is applied until Done.
        aquariumIndex = config->GetDefaultInt("ss_aquarium_index");
        exitMode = config->GetDefaultInt("ss_exit_mode");
        showCursorBox->checked = config->GetDefaultBool("ss_show_cursor");
        showCursorBox->SetFrame(showCursorBox->checked ? 2.0f : 0.0f);
        // Remembers the default volume exactly, so a following Done compares and stores that
        // number and not the slider's step.
        PlaceMusicSlider(config->GetDefaultFloat("ss_music_volume"));
        ShowThumbnail();
    }
    // No value is put back, as the next Show reads the configuration again. The keys are blocked
    // so that an ESCAPE still held down does not also act on the window behind.
    if (cancelButton->clicked || controls->WasKeyPressed("ESCAPE")) {
        result = ResultClosed;
        controls->BlockKeys();
    }
}

// Half the text's width is taken off the centre: a text 100 wide around 256 starts at 206. The y
// value is passed on unchanged.
void GUIScreensaverOptionsWindow::DrawCentred(int32_t font, const std::u16string& text, float centreX, float y)
{
    VantorEngine::GUIFont* drawn = fonts->GetFont(font);
    drawn->DrawText(Vector2(centreX - drawn->GetTextWidth(text) / 2.0f, y), control->colour, text);
}

// Uses profile, fonts and texts without testing them; Render calls it only after it has checked
// all three.
void GUIScreensaverOptionsWindow::DrawProfileNote()
{
    const std::u16string note = texts->GetText("SCREENSAVER_OPTIONS_PROFILE_NOTE");
    VantorEngine::GUIFont* noteFont = fonts->GetFont(NoteFont);
    VantorEngine::GUIFont* nameFont = fonts->GetFont(NoteNameFont);
    const Vector2 origin = root->GetAbsolutePosition();
    const std::u16string name = GUIMenuText::ShownName(profile->name);
    // Measured in the note's font with the name filled in. The drawing loop also advances by that
    // font's widths, even past the name drawn in the other font, so the line ends where this
    // centring expects it.
    float x = origin.x + (RootSize - noteFont->GetTextWidth(NoteWithName(note, name))) / 2.0f;
    const float y = origin.y + 332.0f;
    bool inName = false;
    bool nameDrawn = false;
    // Draws one character at a time, so that the font can change at the name. For "Hi
    // |profile_name|!" the first three characters are drawn, the first bar draws the name, the
    // letters up to the second bar are skipped, and "!" follows.
    for (char16_t c : note) {
        if (c == u'|') {
            // A stretch between two bars stands for the name, drawn once.
            if (!inName && !nameDrawn) {
                nameFont->DrawText(Vector2(x, y), control->colour, name);
                x += noteFont->GetTextWidth(name);
                nameDrawn = true;
            }
            inName = !inName;
            continue;
        }
        if (inName)
            continue;
        const std::u16string piece(1, c);
        noteFont->DrawText(Vector2(x, y), control->colour, piece);
        x += noteFont->GetTextWidth(piece);
    }
}

void GUIScreensaverOptionsWindow::Render()
{
    if (!root->IsShown())
        return;
    // Comes before the test for fonts and texts, so control is updated even when no text can be
    // drawn.
    control->Update();
    if (!fonts || !texts)
        return;
    const Vector2 origin = root->GetAbsolutePosition();
    const float middle = origin.x + RootSize / 2.0f;
    DrawCentred(TitleFont, texts->GetText("OPTIONS_TITLE"), middle, origin.y + 345.0f);
    // A root without a parent means that the window stands alone; inside the game's menu the note
    // is left out.
    if (!root->parent && profile)
        DrawProfileNote();
    VantorEngine::GUIFont* body = fonts->GetFont(BodyFont);
    const auto label = [&](const char* key) { return texts->GetLabel(key); };
    body->DrawText(Vector2(origin.x + 21.0f, origin.y + 300.0f), control->colour,
                   label("SCREENSAVER_OPTIONS_SELECT_BACKGROUND"));
    body->DrawText(Vector2(origin.x + 23.0f, origin.y + 176.0f), control->colour,
                   label("SCREENSAVER_OPTIONS_SHOW_CURSOR"));
    body->DrawText(Vector2(origin.x + 23.0f, origin.y + 145.0f), control->colour, label("OPTIONS_MUSIC_VOLUME"));
    DrawCentred(BodyFont, label("SCREENSAVER_OPTIONS_EXIT_ON"), middle, origin.y + 104.0f);
    // The value window is 236 wide, so the name is centred 118 right of its left edge.
    const Vector2 value = exitModeValue->GetAbsolutePosition();
    DrawCentred(BodyFont, texts->GetText(ExitModeKey(exitMode)), value.x + exitModeValue->size.x / 2.0f,
                value.y + 5.0f);
    // Only the first pair spells out its type; the list takes its element type from it, and the
    // other entries are converted.
    for (const auto& [button, key] : {std::pair<VantorEngine::GUIButton*, const char*>{doneButton, "OPTIONS_DONE"},
                                      {defaultsButton, "OPTIONS_DEFAULTS"},
                                      {cancelButton, "OPTIONS_CANCEL"}}) {
        const Vector2 at = button->GetAbsolutePosition();
        // Centres the label both ways: on a button 32 high, a font of height 18 starts 7 above the
        // lower edge.
        DrawCentred(ButtonFont, texts->GetText(key), at.x + button->size.x / 2.0f,
                    at.y + (button->size.y - fonts->GetFont(ButtonFont)->height) / 2.0f);
    }
}

} // namespace Corvalid
