/*
 * Builds every model and button of the manual once, in the constructor, and afterwards only
 * changes which of them are shown. Each illustration is tagged with its page; SetPage() shows
 * those of the current page, hides the rest and restarts the fade of the page's texts. In a frame,
 * Update() turns the models and reads the buttons, and Render() moves the fades on and draws the
 * texts of the page. Models and texts get their places from separate numbers, so a row moved in
 * the constructor has to be moved in the matching Render method too.
 */
#include "game/menus/GUIHelpWindow.h"

#include "engine/Engine.h"
#include "engine/core/BoundingBox.h"
#include "engine/core/Matrix4.h"
#include "engine/core/TimeManager.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ShaderDescriptor.h"
#include "game/menus/HelpIllustration.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuText.h"
#include "game/widgets/MenuLayout.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

#include <algorithm>

namespace Corvalid {

using VantorEngine::GUIWindowFlags;
using VantorEngine::Matrix4;
using VantorEngine::ModelFlags;
using VantorEngine::Vector2;
using VantorEngine::Vector3;

namespace {

constexpr float Pi = 3.14159265f;
// 112.5 degrees in radians, 5/8 of Pi: the turn about the X axis that Update() gives every model.
constexpr float Tilt = 1.9634955f;
constexpr float Scale = 3.5f;

// Changes just the Visible bit, so the window's other flags survive, and then lets the window work
// out its visibility from the new flags.
void SetShown(VantorEngine::GUIWindow* window, bool shown)
{
    if (shown)
        window->flags |= GUIWindowFlags::Visible;
    else
        window->flags &= ~GUIWindowFlags::Visible;
    window->UpdateVisibility();
}

} // namespace

GUIHelpWindow::GUIHelpWindow(GameTools::GameTexts* texts, VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                             GameTools::Fonts* fonts, VantorEngine::GUIWindow* parent)
    : GUIMenuWindow(engine, helper, fonts, texts), shaderManager(engine->shaderManager),
      timeManager(engine->timeManager)
{
    // Kept apart from control, which carries the fade of the whole window, so that turning a page
    // fades its texts in without fading the Back button again.
    pageFade = new GUIAnimationControl(engine, GUIAnimationControl::WindowSpeed);
    MakeRoot(MenuLayout::FramePlace, MenuLayout::FrameSize, MenuLayout::Frame.picture, MenuLayout::Frame.opacity,
             parent);
    // The three buttons share one row, size and picture; only x differs, in steps of 160 units.
    auto button = [&](float x) {
        return helper->CreateButton(false, GUIWindowFlags::Visible, Vector2(x, MenuLayout::ButtonRow),
                                    MenuLayout::SmallButtonSize, MenuLayout::SmallButton.picture,
                                    MenuLayout::SmallButton.opacity, root);
    };
    backButton = button(20.0f);
    previousButton = button(180.0f);
    nextButton = button(340.0f);

    const Vector3 none(0.0f, 0.0f, 0.0f);
    struct Entry {
        int32_t page;
        const char* model;
        const char* texture;
        float x, y;
        bool spins;
    };
    // Places are relative to root and belong to the texts: the hard block at y 155 on page 1
    // stands beside the lines that RenderBlocksPage1() starts at y 148. An empty texture, as for
    // the two balls, leaves the model with the shaders it was loaded with.
    const Entry blocks[] = {
        {1, "blocks\\high-poly\\simple\\simple_1x1x1.MLF", "blocks\\simple\\pack0\\simple_1x1x1_red.jpg", 60, 300,
         true},
        {1, "blocks\\high-poly\\simple\\simple_1x1x05.MLF", "blocks\\simple\\pack1\\simple_1x1x05_blue.jpg", 120, 300,
         true},
        {1, "blocks\\high-poly\\simple\\simple_1x1xCap.MLF", "blocks\\simple\\pack3\\simple_1x1x05_red.jpg", 180, 300,
         true},
        {1, "blocks\\high-poly\\simple\\simple_2x1x1.MLF", "blocks\\simple\\pack3\\simple_2x1x1_green.jpg", 255, 300,
         true},
        {1, "blocks\\high-poly\\simple\\simple_1x1x2.MLF", "blocks\\simple\\pack0\\simple_1x1x2_blue.jpg", 330, 300,
         true},
        {1, "blocks\\high-poly\\chamfer\\chamfer_1x1x1_half.MLF", "blocks\\chamfer\\pack1\\chamfer_1x1x1_half_red.jpg",
         390, 300, true},
        {1, "blocks\\high-poly\\chamfer\\chamfer_1x1x1_quarter.MLF",
         "blocks\\chamfer\\pack2\\chamfer_1x1x1_quarter_green.jpg", 450, 300, true},
        {1, "blocks\\high-poly\\simple\\simple_1x1x1.MLF", "blocks\\simple\\hard_1x1x1_1_0.jpg", 50, 155, true},
        {2, "blocks\\high-poly\\simple\\simple_1x1x1.MLF", "blocks\\simple\\unbreakable_1x1x1_1.jpg", 60, 300, true},
        {2, "blocks\\high-poly\\simple\\explosive_1.MLF", "blocks\\simple\\explosive_1_1_1.jpg", 60, 175, true},
        {3, "blocks\\common\\advanced\\ball_keeper.mlf", "blocks\\advanced\\ball_keeper.jpg", 50, 315, false},
        {3, "balls\\simple.mlf", "", 50, 225, true},
        {3, "balls\\super.mlf", "", 285, 225, true},
        {3, "blocks\\common\\advanced\\teleport_in.mlf", "blocks\\advanced\\teleport_red.jpg", 50, 165, true},
        {3, "blocks\\common\\advanced\\teleport_in.mlf", "blocks\\advanced\\teleport_blue.jpg", 50, 115, true},
    };
    for (const Entry& e : blocks)
        AddIllustration("", e.model, e.texture, Vector2(e.x, e.y), e.spins, e.page, false, false, none);
    // The mine sits in its holder: it takes the holder's centring offset.
    const HelpIllustration* holder =
        AddIllustration("", "blocks\\common\\advanced\\mine_holder.mlf", "blocks\\advanced\\mine_holder.jpg",
                        Vector2(50.0f, 296.0f), true, 4, false, false, none);
    // With the same place, spin and offset as the holder, the mine turns about the same centre and
    // keeps its seat; an offset measured from the mine's own box would shift it. AddIllustration()
    // returns an entry even if no model was loaded, so holder can be read without a check.
    AddIllustration("", "blocks\\common\\advanced\\mine.mlf", "blocks\\advanced\\mine.jpg", Vector2(50.0f, 296.0f),
                    true, 4, false, true, holder->offset);
    AddIllustration("", "blocks\\common\\advanced\\rail_block.mlf", "blocks\\advanced\\rail_block.jpg",
                    Vector2(50.0f, 173.0f), true, 4, false, false, none);
    AddIllustration("", "blocks\\common\\advanced\\rocket_block.mlf", "blocks\\advanced\\rocket_block.jpg",
                    Vector2(50.0f, 310.0f), true, 5, false, false, none);

    // Treasures: a row of chests per kind, the glow in the row's chest 0.
    const char* const kinds[] = {"silver", "gold", "gems"};
    const float rowY[] = {275.0f, 215.0f, 155.0f};
    for (int row = 0; row < 3; ++row) {
        const std::string kind = kinds[row];
        Vector3 chestOffset = none;
        const float xs[] = {100.0f, 180.0f, 260.0f};
        for (int i = 0; i < 3; ++i) {
            // Counts down while x goes up: chest_2 stands at 100, chest_1 at 180 and chest_0 at
            // 260.
            const std::string number = std::to_string(2 - i);
            const HelpIllustration* chest = AddIllustration("", "blocks\\common\\chests\\chest_" + number + ".mlf",
                                                            "blocks\\chests\\chest_" + number + "_" + kind + ".jpg",
                                                            Vector2(xs[i], rowY[row]), true, 6, true, false, none);
            // Overwritten in each pass, so after the loop it holds the offset of chest_0, the last
            // one made. The glow below is placed on that chest, at x 260, and would sit off centre
            // if the loop ran the other way round.
            chestOffset = chest->offset;
        }
        AddIllustration("blocks\\chests\\rays_" + kind + "_alpha.jpg", "blocks\\common\\chests\\chest_0_glow.mlf",
                        "blocks\\chests\\rays_" + kind + ".jpg", Vector2(260.0f, rowY[row]), true, 6, false, true,
                        chestOffset);
    }

    // Jewels: three rows of three colours.
    struct Jewel {
        const char* name;
        const char* opacity;
        float y;
    };
    const Jewel jewels[] = {{"emerald", "bonuses\\emerald_alpha.jpg", 262.0f},
                            {"pearl", "", 207.0f},
                            {"diamond", "bonuses\\diamond_alpha.jpg", 150.0f}};
    for (const Jewel& jewel : jewels) {
        const float xs[] = {100.0f, 180.0f, 260.0f};
        for (int i = 0; i < 3; ++i)
            AddIllustration(jewel.opacity, std::string("bonuses\\") + jewel.name + ".mlf",
                            std::string("bonuses\\") + jewel.name + "_" + std::to_string(i) + ".jpg",
                            Vector2(xs[i], jewel.y), true, 7, true, false, none);
    }

    const char* const bonuses[2][5] = {{"life", "bat_decrease", "bat_increase", "balls_split", "barrier"},
                                       {"balls_slow_down", "balls_speed_up", "balls_super", "rocket", "torpedo"}};
    // Rows 50 units apart, from y 310 down to 110, on pages 8 and 9. These models do not spin, but
    // an animation of their own still loops.
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < 5; ++i)
            AddIllustration("", std::string("bonuses\\") + bonuses[p][i] + ".MLF", "",
                            Vector2(50.0f, 310.0f - 50.0f * static_cast<float>(i)), false, 8 + p, false, false, none);

    // Only Back follows the window's fade through control. Render() colours Previous and Next
    // itself, because they come and go with the page.
    control->AddWindow(backButton);
}

GUIHelpWindow::~GUIHelpWindow()
{
    for (HelpIllustration* illustration : illustrations) {
        // The window goes first, as its pointer is read from the illustration that the next line
        // deletes.
        helper->DestroyWindow(illustration->window);
        delete illustration;
    }
    illustrations.clear();
    helper->DestroyButton(nextButton);
    helper->DestroyButton(previousButton);
    helper->DestroyButton(backButton);
    delete pageFade;
}

// Makes a window under root with a model of its own and files it under a page. Unless offsetGiven
// is set, the offset passed in is replaced by one measured from the model's box. The entry belongs
// to illustrations and is deleted in the destructor, so callers must not delete it. If no model
// was loaded, the entry is kept with the offset as passed, and Update() skips it.
HelpIllustration* GUIHelpWindow::AddIllustration(const std::string& opacityTexture, const std::string& modelFile,
                                                 const std::string& texture, const Vector2& position, bool spins,
                                                 int32_t illustrationPage, bool still, bool offsetGiven,
                                                 const Vector3& offset)
{
    auto* illustration = new HelpIllustration;
    illustration->window =
        helper->CreateWindow(GUIWindowFlags::Visible, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), "", "", root);
    illustration->window->LoadModel(modelFile);
    VantorEngine::Model* model = illustration->window->model;
    illustration->model = model;
    illustration->offset = offset;
    if (model) {
        if (!offsetGiven) {
            // The box is measured with the model made visible for the moment; the saved flags are
            // then put back, so measuring leaves no trace on the model.
            const uint32_t flags = model->flags;
            model->flags |= ModelFlags::Visible;
            model->Update(false);
            VantorEngine::BoundingBox box;
            model->ComputeBoundingBox(box, false);
            model->flags = flags;
            // Moves the middle of the box to the origin. A box from (0, 0, 0) to (2, 1, 1) gives
            // (-1, -0.5, -0.5), and the model then spins about its middle instead of a corner.
            illustration->offset = -((box.localMin + box.localMax) * 0.5f);
        }
        // Read from right to left: the offset is applied first, in the model's own units, and the
        // scaling after it. The other way round, the offset would have to be multiplied by Scale.
        model->world = Matrix4::Scaling(Vector3(Scale, Scale, Scale)) * Matrix4::Translation(illustration->offset);
        model->flags |= ModelFlags::ZTest;
        // Keeps scaling and centring alone. Update() builds world from it afresh in each frame
        // instead of turning world further, so rounding errors do not add up.
        model->base = model->world;
        if (model->animation) {
            // This concerns the model's own animation, not its spin: the chests and jewels are
            // held at time 0 and yet turn with the others.
            if (still) {
                model->animation->time = 0.0f;
                model->animation->playing = 0;
                model->animation->loop = 0;
            } else {
                model->animation->playing = 1;
                model->animation->loop = 1;
            }
        }
        // Update() sets the model's world matrix from root's place and the illustration's
        // position, so the window's own place of (0, 0) plays no part.
        illustration->window->autoTransform = false;
        // The opacity texture reaches the shader only together with a texture; the calls above
        // that give one give both.
        if (!texture.empty()) {
            VantorEngine::ShaderDescriptor descriptor;
            helper->SetupShader(0, descriptor, texture, opacityTexture);
            for (auto& surface : model->surfaces)
                surface->SetShader(descriptor);
        }
        if (!opacityTexture.empty()) {
            // Models with an opacity texture (the glows, emeralds and diamonds) are drawn unlit,
            // in the other draw class and on layer 2. The pearls have none and keep their
            // lighting.
            model->flags &= ~(ModelFlags::Lighting | ModelFlags::DrawClassA);
            model->flags |= ModelFlags::DrawClassB;
            illustration->window->SetLayer(2);
        }
    }
    illustration->position = position;
    illustration->spins = spins ? 1 : 0;
    illustration->page = illustrationPage;
    illustrations.push_back(illustration);
    return illustration;
}

// Closing runs the same reset as opening. Page 0 with previousPage 0 is the pair by which Render()
// knows a fresh opening, where Next has to fade in.
void GUIHelpWindow::Show(bool visible)
{
    GUIMenuWindow::Show(visible);
    previousPage = 0;
    page = 0;
    SetPage();
}

// Has to follow every change of page: until it runs, the buttons and models still belong to the
// old page. Previous is hidden on page 0 and Next on page 12, so neither can be clicked past the
// ends.
void GUIHelpWindow::SetPage()
{
    pageFade->Start(true);
    SetShown(previousButton, page != 0);
    SetShown(nextButton, page != LastPage);
    ShowItemsOfPage(page);
}

void GUIHelpWindow::ShowItemsOfPage(int32_t shownPage)
{
    for (HelpIllustration* illustration : illustrations)
        SetShown(illustration->window, illustration->page == shownPage);
}

void GUIHelpWindow::Update()
{
    if (!root->IsShown())
        return;
    // One angle serves all spinning models, so they turn in step, and the frame time keeps their
    // speed independent of the frame rate.
    spinAngle -= timeManager->frameTime * 3.0f;
    // A click on Back is reported for one frame only: the owner has to read result before the next
    // call clears it.
    result = 0;
    const Vector2 origin = root->GetAbsolutePosition();
    for (HelpIllustration* illustration : illustrations) {
        if (!illustration->model)
            continue;
        const Vector2 p = origin + illustration->position;
        // Read from right to left: the scaled and centred model spins about its Z axis, makes a
        // half turn about Y, is tilted about X and only then moves to its place. Models that do
        // not spin keep the fixed angle Pi. The origin is read anew in each frame, so the models
        // follow root when it moves.
        illustration->model->world = Matrix4::Translation(Vector3(p.x, p.y, 0.0f)) * Matrix4::RotationX(Tilt) *
                                     Matrix4::RotationAxis(Vector3(0.0f, 1.0f, 0.0f), Pi) *
                                     Matrix4::RotationZ(illustration->spins ? spinAngle : Pi) *
                                     illustration->model->base;
    }
    // Each click turns one page, also when a slow frame read several.
    for (int32_t i = 0; i < nextButton->ClickCount() && page < LastPage; ++i) {
        // Holds the page stepped from last, not the one the frame began with: three clicks on page
        // 0 end at page 3 with previousPage 2. On page 11 the same three clicks stop at 12.
        previousPage = page;
        ++page;
    }
    // Once after the loop, so that several clicks show only the page arrived at and start its fade
    // once.
    if (nextButton->clicked)
        SetPage();
    for (int32_t i = 0; i < previousButton->ClickCount() && page > 0; ++i) {
        previousPage = page;
        --page;
    }
    if (previousButton->clicked)
        SetPage();
    if (backButton->clicked)
        result = ResultClosed;
}

void GUIHelpWindow::Render()
{
    if (!root->IsShown())
        return;
    // Both fades move on before anything is drawn, so buttons and texts use the colours of this
    // frame.
    control->Update();
    pageFade->Update();
    switch (page) {
    case 0:
        RenderHowToPlayPage();
        break;
    case 1:
        RenderBlocksPage1();
        break;
    case 2:
        RenderBlocksPage2();
        break;
    case 3:
        RenderBlocksPage3();
        break;
    case 4:
        RenderBlocksPage4();
        break;
    case 5:
        RenderBlocksPage5();
        break;
    case 6:
        RenderTreasurePage();
        break;
    case 7:
        RenderJewelsPage();
        break;
    case 8:
        RenderBonusesPage1();
        break;
    case 9:
        RenderBonusesPage2();
        break;
    case 10:
        RenderCreditsPage1();
        break;
    case 11:
        RenderCreditsPage2();
        break;
    // Page 12, the last one: Show() and Update() keep page between 0 and LastPage.
    default:
        RenderCreditsPage3();
        break;
    }
    const VantorEngine::Color white(1.0f, 1.0f, 1.0f, 1.0f);
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, backButton, control->colour, texts->GetText("BACK"));
    if (nextButton->IsShown()) {
        // Next fades in only where it was not in view before: when the window has just opened, or
        // on page 11 after stepping back from page 12, which hides it. On other turns, such as 3
        // to 4, it is drawn in white, so it does not blink with the texts.
        const bool returned = (page == 0 && previousPage == 0) || (page == 11 && previousPage == 12);
        if (returned)
            nextButton->SetColor(pageFade->colour);
        GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, nextButton, returned ? pageFade->colour : white,
                                  texts->GetText("HELP_NEXT"));
    }
    if (previousButton->IsShown()) {
        // The same for Previous, which is hidden on page 0 and so fades in on page 1 when reached
        // from there.
        const bool appeared = page > 0 && previousPage == 0;
        if (appeared)
            previousButton->SetColor(pageFade->colour);
        GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, previousButton,
                                  appeared ? pageFade->colour : white, texts->GetText("HELP_PREVIOUS"));
    }
}

void GUIHelpWindow::Title(const std::string& key, float lift)
{
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontTitle, root, 345.0f + lift, pageFade->colour,
                             texts->GetText(key));
}

void GUIHelpWindow::Centred(const std::u16string& text, float y)
{
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, y, pageFade->colour, text);
}

void GUIHelpWindow::Line(const std::u16string& text, float x, float y)
{
    GUIMenuText::DrawAt(gui, fonts, GUIMenuText::FontBody, root, Vector2(x, y), pageFade->colour, text);
}

void GUIHelpWindow::Dashed(const std::u16string& text, float x, float y)
{
    Line(u"- " + text, x, y);
}

// Each "|" switches the highlight on or off and is not drawn itself: "a|b|c" shows "abc" with the
// b highlighted. A mark that is never closed highlights the rest of the line.
void GUIHelpWindow::Marked(const std::u16string& text, float y)
{
    if (text.find(u'|') == std::u16string::npos) {
        Centred(text, y);
        return;
    }
    std::u16string plain;
    for (char16_t c : text)
        if (c != u'|')
            plain += c;
    // Measured without the marks, or the line would stand too far left. A plain width of 200 gives
    // x 156.
    float x = (512.0f - GUIMenuText::Width(fonts, GUIMenuText::FontBody, plain)) / 2.0f;
    bool marked = false;
    for (char16_t c : text) {
        if (c == u'|') {
            marked = !marked;
            continue;
        }
        const std::u16string one(1, c);
        GUIMenuText::DrawAt(gui, fonts, marked ? GUIMenuText::FontHighlight : GUIMenuText::FontBody, root,
                            Vector2(x, y), pageFade->colour, one);
        // Steps by the body font's width even after a highlighted character, so the line keeps to
        // the width it was centred by.
        x += GUIMenuText::Width(fonts, GUIMenuText::FontBody, one);
    }
}

// A blank line takes 15 units instead of 21, so paragraphs are set apart by less than a full line.
float GUIHelpWindow::Flow(const std::u16string& text, float y)
{
    return y - (GUIMenuText::Trimmed(text).empty() ? 15.0f : 21.0f);
}

// Walks down to the last line just as the drawing loops do, so a change to the spacing there has
// to be made here too. Thirteen lines without a blank one, from 315, end at 315 - 12 * 21 = 63;
// that is 19 below the limit of 82, so the page rises by 19. An empty list rises by nothing.
float GUIHelpWindow::FlowLift(const std::vector<FlowingLine>& lines, float firstY)
{
    float y = firstY;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        y = Flow(lines[i].text, y - (lines[i].highlighted ? HighlightSpace : 0.0f));
    return std::max(0.0f, LowestFlowingLine - y);
}

void GUIHelpWindow::Lines(const std::string& key, int32_t first, int32_t last, float x, float x2, float y, float step)
{
    for (int32_t i = first; i <= last; ++i, y -= step)
        Line(texts->GetTextNumbered(key, i), i - first < 2 ? x : x2, y);
}

// Draws the texts numbered first to last, both included; highlighted holds text numbers, not
// positions on the page. The lines are collected before drawing because the title, drawn first,
// already needs the lift.
void GUIHelpWindow::Credits(int32_t first, int32_t last, std::initializer_list<int32_t> highlighted)
{
    std::vector<FlowingLine> lines;
    for (int32_t i = first; i <= last; ++i)
        lines.push_back({texts->GetTextNumbered("HELP_CREDITS_", i),
                         std::find(highlighted.begin(), highlighted.end(), i) != highlighted.end()});
    const float lift = FlowLift(lines, 312.0f);
    Title("HELP_CREDITS_TITLE", lift);
    float y = 312.0f + lift;
    for (const FlowingLine& line : lines) {
        if (line.highlighted) {
            const float x = (512.0f - GUIMenuText::Width(fonts, GUIMenuText::FontHighlight, line.text)) / 2.0f;
            GUIMenuText::DrawAt(gui, fonts, GUIMenuText::FontHighlight, root, Vector2(x, y), pageFade->colour,
                                line.text);
            // Comes after the line is drawn and before Flow(), so the extra space falls below the
            // highlighted line, as FlowLift() reckons it.
            y -= HighlightSpace;
        } else {
            Centred(line.text, y);
        }
        y = Flow(line.text, y);
    }
}

void GUIHelpWindow::RenderHowToPlayPage()
{
    std::vector<FlowingLine> lines;
    for (int32_t i = 0; i <= 12; ++i)
        lines.push_back({texts->GetTextNumbered("HELP_HOW_TO_PLAY_", i), false});
    // Must get the same start, 315, as y below, or the last line would miss the limit the lift was
    // worked out for.
    const float lift = FlowLift(lines, 315.0f);
    Title("HELP_HOW_TO_PLAY_TITLE", lift);
    float y = 315.0f + lift;
    for (const FlowingLine& line : lines) {
        Marked(line.text, y);
        y = Flow(line.text, y);
    }
}

void GUIHelpWindow::RenderBlocksPage1()
{
    Title("HELP_BLOCKS_TYPES_TITLE");
    for (int32_t i = 0; i <= 2; ++i)
        Centred(texts->GetTextNumbered("HELP_BLOCKS_TYPES_SIMPLE_", i), 235.0f - 21.0f * static_cast<float>(i));
    Lines("HELP_BLOCKS_TYPES_HARD_", 0, 3, 85.0f, 25.0f, 148.0f, 21.0f);
}

void GUIHelpWindow::RenderBlocksPage2()
{
    Title("HELP_BLOCKS_TYPES_TITLE");
    Lines("HELP_BLOCKS_TYPES_UNBREAKABLE_", 0, 3, 95.0f, 35.0f, 296.0f, 23.0f);
    Lines("HELP_BLOCKS_TYPES_EXPLOSIVE_", 0, 3, 95.0f, 35.0f, 169.0f, 23.0f);
}

void GUIHelpWindow::RenderBlocksPage3()
{
    Title("HELP_BLOCKS_TYPES_TITLE");
    Lines("HELP_BLOCKS_TYPES_BALLKEEPER_", 0, 3, 85.0f, 25.0f, 310.0f, 22.0f);
    Line(texts->GetText("HELP_BLOCKS_TYPES_SIMPLE_BALL"), 74.0f, 215.0f);
    Line(texts->GetText("HELP_BLOCKS_TYPES_SUPER_BALL"), 313.0f, 215.0f);
    // Both x values are 85, because two teleports stand one above the other on the left and leave
    // no free space below the first for wider lines.
    Lines("HELP_BLOCKS_TYPES_TELEPORT_", 0, 4, 85.0f, 85.0f, 175.0f, 22.0f);
}

void GUIHelpWindow::RenderBlocksPage4()
{
    Title("HELP_BLOCKS_TYPES_TITLE");
    Lines("HELP_BLOCKS_TYPES_MINE_BLOCK_", 0, 3, 85.0f, 21.0f, 296.0f, 22.0f);
    Lines("HELP_BLOCKS_TYPES_RAIL_BLOCK_", 0, 4, 85.0f, 21.0f, 169.0f, 22.0f);
}

void GUIHelpWindow::RenderBlocksPage5()
{
    Title("HELP_BLOCKS_TYPES_TITLE");
    Lines("HELP_BLOCKS_TYPES_ROCKET_BLOCK_", 0, 5, 93.0f, 26.0f, 304.0f, 22.0f);
}

void GUIHelpWindow::RenderTreasurePage()
{
    Title("HELP_TREASURE_TYPES_TITLE");
    Centred(texts->GetTextNumbered("HELP_TREASURE_", 0), 310.0f);
    // One line per row of chests, at 263, 203 and 143: 12 units below the y of the row's models,
    // 275, 215 and 155.
    for (int32_t i = 1; i <= 3; ++i)
        Dashed(texts->GetTextNumbered("HELP_TREASURE_", i), 320.0f, 263.0f - 60.0f * static_cast<float>(i - 1));
    for (int32_t i = 4; i <= 5; ++i)
        Centred(texts->GetTextNumbered("HELP_TREASURE_", i), 100.0f - 22.0f * static_cast<float>(i - 4));
}

void GUIHelpWindow::RenderJewelsPage()
{
    Title("HELP_JEWELS_TYPES_TITLE");
    for (int32_t i = 0; i <= 1; ++i)
        Centred(texts->GetTextNumbered("HELP_JEWELS_", i), 310.0f - 22.0f * static_cast<float>(i));
    // Beside the emeralds, pearls and diamonds, in the order the constructor lays out their rows.
    for (int32_t i = 2; i <= 4; ++i)
        Dashed(texts->GetTextNumbered("HELP_JEWELS_", i), 320.0f, 250.0f - 55.0f * static_cast<float>(i - 2));
    for (int32_t i = 5; i <= 6; ++i)
        Centred(texts->GetTextNumbered("HELP_JEWELS_", i), 100.0f - 22.0f * static_cast<float>(i - 5));
}

void GUIHelpWindow::RenderBonusesPage1()
{
    Title("HELP_BONUSES_TYPES_TITLE");
    for (int32_t i = 0; i <= 4; ++i)
        Dashed(texts->GetTextNumbered("HELP_BONUSES_", i), 95.0f, 299.0f - 50.0f * static_cast<float>(i));
}

void GUIHelpWindow::RenderBonusesPage2()
{
    Title("HELP_BONUSES_TYPES_TITLE");
    Dashed(texts->GetTextNumbered("HELP_BONUSES_", 5), 95.0f, 299.0f);
    Dashed(texts->GetTextNumbered("HELP_BONUSES_", 6), 95.0f, 249.0f);
    // The third bonus has two lines, 10 units above and below y 199, where a single line of this
    // row would stand. That is why this page is not drawn by a loop like the one before.
    Dashed(texts->GetText("HELP_BONUSES_7_0"), 95.0f, 209.0f);
    Line(texts->GetText("HELP_BONUSES_7_1"), 95.0f, 189.0f);
    Dashed(texts->GetTextNumbered("HELP_BONUSES_", 8), 95.0f, 149.0f);
    Dashed(texts->GetTextNumbered("HELP_BONUSES_", 9), 95.0f, 99.0f);
}

void GUIHelpWindow::RenderCreditsPage1()
{
    // Text 12, and text 23 after the next page, are not drawn on any page.
    Credits(0, 11, {0, 3, 6, 10});
}

void GUIHelpWindow::RenderCreditsPage2()
{
    Credits(13, 22, {13, 16, 21});
}

void GUIHelpWindow::RenderCreditsPage3()
{
    Credits(24, 31, {24});
}

} // namespace Corvalid
