/*
 * Show ties the panel to a level, and Update and Render do nothing while the panel is hidden or
 * has no level. Update first turns the level's bonus events into floating inscriptions, then ages
 * those, slides the weapon counters by the guns' charges and runs the faces that appear when a
 * life is gained. Render reads lives, score, stage and charges afresh and draws them with the
 * inscriptions. The panel owns its windows and inscriptions and deletes each event it takes;
 * level, guns and score keeper are borrowed.
 */
#include "game/ingame/GUIGamePanelWindow.h"

#include "game/ingame/GUIGameInscription.h"
#include "game/playfield/GameLogic.h"
#include "game/playfield/Gun.h"
#include "game/scenery/DeleteAll.h"
#include "game/session/GameSession.h"

#include "engine/Engine.h"
#include "engine/core/BoundingBox.h"
#include "engine/core/Color.h"
#include "engine/core/Config.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/Random.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Timer.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/AnimationController.h"
#include "engine/render/CameraManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "gametools/Fonts.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"
#include "gametools/ScoreKeeper.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

namespace Corvalid {

using VantorEngine::GUIWindow;
using VantorEngine::Vector2;
using VantorEngine::Vector3;

namespace {

constexpr uint32_t VisibleFlag = VantorEngine::GUIWindowFlags::Visible;

// Rows are found by the event type itself, so their order and number must match the types 0 to 20.
// Types 10 to 18 are the jewels: their key is null and scoreEvent selects the points to show.
struct EventLook {
    const char* key; // null: the points of a jewel
    int32_t scoreEvent;
    int red, green, blue;
};

// By event type: the text (or the jewel's score event) and the colour.
const EventLook EventLooks[] = {
    {"GAME_PANEL_HELP_BONUS_LIFE", 0, 128, 255, 128},
    {"GAME_PANEL_HELP_BONUS_BAT_INCREASE", 0, 128, 255, 128},
    {"GAME_PANEL_HELP_BONUS_BAT_DECREASE", 0, 123, 198, 255},
    {"GAME_PANEL_HELP_BONUS_BALLS_SPEED_UP", 0, 123, 198, 255},
    {"GAME_PANEL_HELP_BONUS_BALLS_SLOW_DOWN", 0, 128, 255, 128},
    {"GAME_PANEL_HELP_BONUS_BALLS_SPLIT", 0, 255, 128, 255},
    {"GAME_PANEL_HELP_BONUS_BALLS_SUPER", 0, 255, 128, 255},
    {"GAME_PANEL_HELP_BONUS_BARRIER", 0, 128, 255, 128},
    {"GAME_PANEL_HELP_BONUS_TORPEDO", 0, 255, 255, 128},
    {"GAME_PANEL_HELP_BONUS_ROCKET", 0, 255, 255, 128},
    {nullptr, 1, 216, 235, 191},
    {nullptr, 2, 255, 181, 181},
    {nullptr, 3, 208, 208, 208},
    {nullptr, 4, 221, 205, 192},
    {nullptr, 5, 200, 200, 200},
    {nullptr, 6, 251, 201, 157},
    {nullptr, 7, 241, 174, 255},
    {nullptr, 8, 184, 189, 244},
    {nullptr, 9, 177, 234, 170},
    {"GAME_PANEL_HELP_BONUS_ADD_ROCKET", 0, 255, 255, 128},
    {"GAME_PANEL_HELP_BONUS_ADD_RAIL", 0, 255, 181, 181},
};

// Copying char by char is enough, as to_string yields only ASCII digits and a minus sign.
std::u16string Decimal(long long value)
{
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

std::u16string Fixed2(double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f", value);
    const std::string narrow(text);
    return std::u16string(narrow.begin(), narrow.end());
}

// Widens each byte to one character, which is right only for plain ASCII such as the statistics
// labels.
std::u16string Narrow(const char* text)
{
    const std::string narrow(text);
    return std::u16string(narrow.begin(), narrow.end());
}

char16_t Upper(char16_t c)
{
    return static_cast<char16_t>(std::towupper(static_cast<wint_t>(c)));
}

// Changing the flag is only half the work: UpdateVisibility has to follow for the window to take
// it up.
void SetVisible(GUIWindow* window, bool visible)
{
    if (visible)
        window->flags |= VisibleFlag;
    else
        window->flags &= ~VisibleFlag;
    window->UpdateVisibility();
}

// Reads the window's own bit, which UpdateFaces uses to tell whether a face is out.
bool HasVisibleBit(const GUIWindow* window)
{
    return (window->flags & VisibleFlag) != 0;
}

} // namespace

GUIGamePanelWindow::GUIGamePanelWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* guiHelper,
                                       GameTools::Fonts* fonts, GameTools::GameTexts* gameTexts,
                                       GameSession* gameSession)
    : engine(engine), window(engine->window), timeManager(engine->timeManager), config(engine->config),
      controls(engine->controls), cameraManager(engine->cameraManager), modelManager(engine->modelManager),
      guiManager(engine->guiManager), guiHelper(guiHelper), fonts(fonts), gameTexts(gameTexts), gameSession(gameSession)
{
    panelRoot = guiHelper->CreateWindow(0, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), "", "", nullptr);
    panelRoot->LoadModel("interface\\ingamemenu\\game_panel.mlf");
    livesArea = guiHelper->CreateWindow(1, Vector2(32.0f, 0.0f), Vector2(146.0f, 0.0f), "", "", panelRoot);
    scoreArea = guiHelper->CreateWindow(1, Vector2(274.0f, 0.0f), Vector2(250.0f, 0.0f), "", "", panelRoot);
    levelArea = guiHelper->CreateWindow(1, Vector2(621.0f, 0.0f), Vector2(146.0f, 0.0f), "", "", panelRoot);
    const auto modelWindow = [&](const std::string& file) {
        GUIWindow* made = guiHelper->CreateWindow(0, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), "", "", panelRoot);
        made->LoadModel(file);
        return made;
    };
    rocketCounter = modelWindow("interface\\ingamemenu\\rocket_counter.mlf");
    rocketHolder = modelWindow("interface\\ingamemenu\\rocket_counter_holder.mlf");
    torpedoCounter = modelWindow("interface\\ingamemenu\\torpedo_counter.mlf");
    torpedoHolder = modelWindow("interface\\ingamemenu\\torpedo_counter_holder.mlf");
    railCounter = modelWindow("interface\\ingamemenu\\rail_counter.mlf");
    railHolder = modelWindow("interface\\ingamemenu\\rail_counter_holder.mlf");
    for (GUIWindow* counter : {rocketCounter, torpedoCounter, railCounter})
        counter->SetLayer(5);
    for (GUIWindow* holder : {rocketHolder, torpedoHolder, railHolder})
        holder->SetLayer(4);
    for (int32_t i = 0; i < FaceCount; ++i) {
        GUIWindow* face = modelWindow("interface\\ingamemenu\\face_" + std::to_string(i) + ".mlf");
        face->SetLayer(-6);
        // A face without an animation gets a null entry, which keeps both lists in step by index.
        VantorEngine::AnimationController* animation = face->model ? face->model->animation.get() : nullptr;
        if (animation) {
            animation->speed = (i == 0 || i == 4) ? 2.0f : 6.0f;
            // Range 0 is played when a face appears and range 1 when it leaves. Looping is off
            // because UpdateFaces takes a stopped animation as the end of a range.
            animation->AddRange(0, 0, 3);
            animation->AddRange(1, 3, 6);
            animation->loop = 0;
        }
        faceWindows.push_back(face);
        faceAnimations.push_back(animation);
    }
    panelRoot->SetLayer(10);
}

GUIGamePanelWindow::~GUIGamePanelWindow()
{
    // The inscriptions go first because their windows are children of panelRoot, which is itself
    // destroyed last.
    DeleteAll(inscriptions);
    for (GUIWindow* face : faceWindows)
        guiHelper->DestroyWindow(face);
    for (GUIWindow* made : {rocketCounter, torpedoCounter, railCounter, rocketHolder, torpedoHolder, railHolder,
                            livesArea, scoreArea, levelArea, panelRoot})
        guiHelper->DestroyWindow(made);
}

// Rebinds the panel and starts the counters from their retracted position. With a null level the
// guns and score keeper keep their old values, but Update and Render check gameLogic before
// reaching them.
void GUIGamePanelWindow::Show(bool visible, GameLogic* level)
{
    gameLogic = level;
    if (level) {
        scoreKeeper = level->scoreKeeper;
        // The level's gun order differs from the panel's: the torpedo is 0 and the rocket 1, while
        // the counters run rocket, torpedo, rail.
        rocketGun = level->guns[1];
        torpedoGun = level->guns[0];
        railGun = level->guns[2];
    }
    SetVisible(panelRoot, visible);
    for (int32_t gun = 0; gun < 3; ++gun)
        counterSlide[gun] = holderSlide[gun] = 0.0f;
    countersHidden = 0;
}

// Hides the counters at once instead of sliding them in. They stay away whatever the charges,
// since UpdateCounters returns early until the next Show clears the flag.
void GUIGamePanelWindow::HideCounters()
{
    countersHidden = 1;
    for (int32_t gun = 0; gun < 3; ++gun)
        counterSlide[gun] = holderSlide[gun] = 0.0f;
    for (GUIWindow* made : {rocketCounter, torpedoCounter, railCounter, rocketHolder, torpedoHolder, railHolder}) {
        made->position = Vector2(0.0f, 0.0f);
        SetVisible(made, false);
    }
}

// Replaces each |SCORE| mark, in upper or lower case, with the points: "+|score|" with 50 becomes
// "+50". A text without the mark comes back unchanged.
std::u16string GUIGamePanelWindow::MakeScoreText(int32_t points) const
{
    std::u16string text = gameTexts->GetText("GAME_PANEL_HELP_BONUS_SCORE");
    const std::u16string mark = u"|SCORE|";
    const std::u16string value = Decimal(points);
    std::u16string result;
    for (size_t i = 0; i < text.size();) {
        // The length check keeps the comparison inside the text when fewer characters are left
        // than the mark has.
        bool match = i + mark.size() <= text.size();
        for (size_t k = 0; match && k < mark.size(); ++k)
            match = Upper(text[i + k]) == mark[k];
        if (match) {
            result += value;
            i += mark.size();
        } else {
            result += text[i++];
        }
    }
    return result;
}

bool GUIGamePanelWindow::IsOverlapping(const GUIGameInscription* inscription) const
{
    // The inscription is already in the list when it is placed, so it must be left out or it would
    // always overlap itself.
    for (const GUIGameInscription* other : inscriptions)
        if (other != inscription && VantorEngine::BoundingBox::Intersects(inscription->box, other->box))
            return true;
    return false;
}

// Looks for a free spot near the wanted one in steps of 3 units per axis. A text that overlaps
// nothing stays where it is.
void GUIGamePanelWindow::PlaceInscription(GUIGameInscription* inscription)
{
    if (!IsOverlapping(inscription))
        return;
    const Vector2 start = inscription->position;
    const Vector2 directions[] = {{0.0f, -1.0f}, {0.0f, 1.0f},  {-1.0f, -1.0f},
                                  {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};
    for (const Vector2& direction : directions) {
        const Vector2 step = direction * 3.0f;
        Vector2 place = start;
        for (;;) {
            const VantorEngine::BoundingBox& box = inscription->box;
            const bool inBand = box.worldMin.x > 0.0f && box.worldMax.x < 800.0f && box.worldMin.y > BandBottom &&
                                box.worldMax.y < BandTop;
            // Keeps the text close to its event: straight up or down, 16 steps reach 48 units and
            // the 17th would make 51.
            const Vector2 offset = place - start;
            if (!inBand || offset.x * offset.x + offset.y * offset.y >= 50.0f * 50.0f)
                break;
            inscription->SetPosition(place);
            if (!IsOverlapping(inscription))
                return;
            place += step;
        }
    }
    // No free spot was found, so the text goes back to its start and the overlap is accepted.
    inscription->SetPosition(start);
}

void GUIGamePanelWindow::TakeEvents()
{
    std::deque<BonusEvent*>& events = gameLogic->bonusEvents;
    // Works from the back of the queue until it is empty or a null entry comes up.
    while (!events.empty() && events.back()) {
        BonusEvent* event = events.back();
        Vector2 screen =
            cameraManager->ProjectToScreen(cameraManager->currentCamera, Vector3(event->x, event->y, event->z));
        // Projected pixels are scaled to the 800 by 600 interface: in a window 1600 wide, x = 400
        // becomes 200. The minimum of 1 avoids dividing by zero.
        const float width = static_cast<float>(std::max(window->width, 1));
        const float height = static_cast<float>(std::max(window->height, 1));
        screen = Vector2(screen.x / width * 800.0f, screen.y / height * 600.0f);
        std::u16string text;
        Vector3 colour(1.0f, 1.0f, 1.0f);
        // A type outside the table leaves the text empty and the colour white, but the event is
        // still used up.
        if (event->type >= 0 && event->type <= 20) {
            const EventLook& look = EventLooks[event->type];
            if (look.key)
                text = gameTexts->GetText(look.key);
            else
                text = MakeScoreText(
                    scoreKeeper ? scoreKeeper->GetPoints(static_cast<GameTools::ScoreEvent>(look.scoreEvent)) : 0);
            colour = Vector3(look.red / 255.0f, look.green / 255.0f, look.blue / 255.0f);
        }
        // The layer is one more than the number of texts present: 1 for the first, 3 when two are
        // already there.
        auto* inscription = new GUIGameInscription(engine, guiHelper, fonts, panelRoot, screen, colour, text,
                                                   static_cast<int32_t>(inscriptions.size()) + 1);
        inscriptions.push_back(inscription);
        PlaceInscription(inscription);
        events.pop_back();
        delete event;
    }
}

void GUIGamePanelWindow::UpdateCounters()
{
    if (countersHidden)
        return;
    const float dt = timeManager->frameTime;
    // The step shrinks as the slide nears its end. With dt = 0.02 it is 1.5 + 6.93 = 8.43 units at
    // x = 0 but only 0.54 + 0.33 = 0.87 at x = 60.
    const auto step = [dt](float x) { return (75.0f - 0.8f * x) * dt + 0.11f * std::max(63.0f - x, 0.0f); };
    Gun* guns[3] = {rocketGun, torpedoGun, railGun};
    GUIWindow* counters[3] = {rocketCounter, torpedoCounter, railCounter};
    GUIWindow* holders[3] = {rocketHolder, torpedoHolder, railHolder};
    for (int32_t i = 0; i < 3; ++i) {
        // A missing gun counts as empty, so its counter retracts.
        const int32_t charges = guns[i] ? guns[i]->charges : 0;
        float& h = holderSlide[i];
        float& c = counterSlide[i];
        h += charges > 0 ? step(h) : -step(h);
        if (h <= 0.0f) {
            h = 0.0f;
        } else {
            if (h > 0.0001f) {
                counters[i]->flags |= VisibleFlag;
                holders[i]->flags |= VisibleFlag;
            }
            h = std::min(h, SlideLimit);
        }
        // The counter moves out only once its holder is past 60, and retracts as soon as the
        // charges are gone.
        c += (charges > 0 && h > 60.0f) ? step(c) : -step(c);
        if (c <= 0.0f) {
            counters[i]->flags &= ~VisibleFlag;
            holders[i]->flags &= ~VisibleFlag;
            c = 0.0f;
        } else {
            c = std::min(c, SlideLimit);
        }
        // The flags above may be set and cleared within one pass, so visibility is refreshed once
        // both are settled.
        counters[i]->UpdateVisibility();
        holders[i]->UpdateVisibility();
        counters[i]->position = Vector2(0.0f, -c);
        holders[i]->position = Vector2(0.0f, -h);
    }
}

// An empty faceDelays means no round is running. In a round each face waits, appears with range 0,
// holds, leaves with range 1 and waits again. A press of MOUSE1 ends the round once no face is
// visible.
void GUIGamePanelWindow::UpdateFaces()
{
    const float dt = timeManager->frameTime;
    // A gained life starts a round only when none is running. Each face draws its own delay, so
    // they appear at different times: a random value of 0.5 gives 7.55 s.
    if (gameLogic->lifeGained && faceDelays.empty()) {
        facesStopped = 0;
        for (int32_t i = 0; i < FaceCount; ++i) {
            faceDelays.push_back(VantorEngine::RandomFloat() * 14.9f + 0.1f);
            if (faceAnimations[i]) {
                faceAnimations[i]->time = 0.0f;
                faceAnimations[i]->range = 0;
            }
        }
    }
    // While the level is paused the delays stand still, and a mouse press doesn't end the round.
    if (faceDelays.empty() || gameLogic->state == LevelPaused)
        return;
    for (int32_t i = 0; i < FaceCount; ++i) {
        VantorEngine::AnimationController* animation = faceAnimations[i];
        // True in the frame in which the delay runs out: 0.01 s left with dt = 0.02 fires now and
        // becomes -0.01. From then on a negative delay means the face is waiting for its animation
        // to end.
        if (faceDelays[i] > 0.0f && faceDelays[i] < dt) {
            if (HasVisibleBit(faceWindows[i])) {
                if (animation) {
                    animation->range = 1;
                    animation->time = 0.0f;
                }
            } else {
                SetVisible(faceWindows[i], true);
            }
            // Set before the next loop, which would otherwise take the face for finished in the
            // same frame.
            if (animation)
                animation->playing = 1;
        }
        faceDelays[i] -= dt;
    }
    for (int32_t i = 0; i < FaceCount; ++i) {
        VantorEngine::AnimationController* animation = faceAnimations[i];
        const bool visible = HasVisibleBit(faceWindows[i]);
        const bool stopped = !animation || !animation->playing;
        const uint32_t range = animation ? animation->range : 0;
        // The face has fully appeared; it now holds for a little over a second before the loop
        // above sends it off.
        if (visible && range == 0 && stopped && faceDelays[i] < 0.0f)
            faceDelays[i] = VantorEngine::RandomFloat() + 1.1f;
        // The face has left; it is hidden, rewound to range 0 and given a new delay. After a stop
        // this no longer happens.
        if (!facesStopped && visible && range == 1 && stopped && faceDelays[i] < 0.0f) {
            SetVisible(faceWindows[i], false);
            faceDelays[i] = VantorEngine::RandomFloat() * 10.0f + 0.1f;
            if (animation) {
                animation->time = 0.0f;
                animation->range = 0;
            }
        }
    }
    if (controls->WasKeyPressed("MOUSE1"))
        facesStopped = 1;
    if (facesStopped) {
        bool anyVisible = false;
        for (int32_t i = 0; i < FaceCount; ++i) {
            VantorEngine::AnimationController* animation = faceAnimations[i];
            if (animation && animation->range == 1 && !animation->playing)
                SetVisible(faceWindows[i], false);
            anyVisible = anyVisible || HasVisibleBit(faceWindows[i]);
        }
        // Clearing the delays ends the round and allows the next gained life to start another.
        if (!anyVisible)
            faceDelays.clear();
    }
}

void GUIGamePanelWindow::Update()
{
    if (!panelRoot->IsShown() || !gameLogic)
        return;
    // Events come first so that a new text gets its first Update in the same frame; until then its
    // alpha is 0.
    TakeEvents();
    for (size_t i = 0; i < inscriptions.size();) {
        inscriptions[i]->Update();
        if (!inscriptions[i]->alive) {
            delete inscriptions[i];
            // The index stays put after an erase, because the next inscription has moved into this
            // place.
            inscriptions.erase(inscriptions.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    UpdateCounters();
    UpdateFaces();
}

void GUIGamePanelWindow::DrawCentred(GUIWindow* area, const std::u16string& text)
{
    VantorEngine::GUIFont* font = fonts->GetFont(2);
    if (!font)
        return;
    const Vector2 origin = area->GetAbsolutePosition();
    guiManager->windowFonts[guiManager->GetWindowFont(font, area)]->DrawText(
        Vector2(origin.x + (area->size.x - font->GetTextWidth(text)) * 0.5f, origin.y + 17.0f),
        VantorEngine::Color(1.0f, 1.0f, 1.0f, 1.0f), text);
}

void GUIGamePanelWindow::Render()
{
    if (!panelRoot->IsShown() || !gameLogic)
        return;
    // Shows one fewer than the level holds: 3 lives show as 2, and both 1 and 0 show as 0.
    const int32_t lives = gameLogic->lives > 0 ? gameLogic->lives - 1 : 0;
    DrawCentred(livesArea, gameTexts->GetLabel("GAME_PANEL_LIVES") + u" " + Decimal(lives));
    DrawCentred(scoreArea,
                gameTexts->GetLabel("GAME_PANEL_SCORE") + u" " + Decimal(scoreKeeper ? scoreKeeper->runningScore : 0));
    // Stage and level count from 0 inside the game, so stage 0, level 4 reads 1-5.
    DrawCentred(levelArea, gameTexts->GetLabel("GAME_PANEL_LEVEL") + u" " + Decimal(gameLogic->levelInfo.stage + 1) +
                               u"-" + Decimal(gameLogic->levelInfo.level + 1));
    for (GUIGameInscription* inscription : inscriptions)
        inscription->Render();
    const VantorEngine::Color white(1.0f, 1.0f, 1.0f, 1.0f);
    if (VantorEngine::GUIFont* counterFont = fonts->GetFont(12)) {
        const auto count = [](Gun* gun) { return u"*" + Decimal(gun ? gun->charges : 0); };
        guiManager->DrawText(rocketCounter, counterFont, Vector2(728.0f, 601.0f), white, count(rocketGun));
        guiManager->DrawText(torpedoCounter, counterFont, Vector2(92.0f, 601.0f), white, count(torpedoGun));
        guiManager->DrawText(railCounter, counterFont, Vector2(404.0f, 586.0f), white, count(railGun));
    }
    // Read on every pass, so a change of the setting takes effect at once.
    if (config->GetBool("d_show_statistics")) {
        VantorEngine::GUIFont* font = fonts->GetFont(0);
        if (!font)
            return;
        const double levelTime = gameLogic->levelTimer ? gameLogic->levelTimer->GetTime() : 0.0;
        // The session's time is added to the running level's: 120 s and 30.5 s show as 150.50. A
        // missing session or timer adds 0.
        const double totalTime = (gameSession ? gameSession->time : 0.0f) + levelTime;
        const std::pair<std::u16string, float> lines[] = {
            {Narrow("FPS: ") + Decimal(timeManager->framesPerSecond), 550.0f},
            {Narrow("Triangles count: ") + Decimal(modelManager->triangleCount), 530.0f},
            {Narrow("Models count: ") + Decimal(static_cast<long long>(modelManager->models.liveIndices.size())),
             510.0f},
            {Narrow("Total time: ") + Fixed2(totalTime), 490.0f},
            {Narrow("Level time: ") + Fixed2(levelTime), 470.0f},
        };
        for (const auto& [text, y] : lines)
            guiManager->DrawText(panelRoot, font, Vector2(20.0f, y), white, text);
    }
}

} // namespace Corvalid
