// The help window's pages laid out in every language: each page is drawn
// once with its texts and once with them transparent, and the pixels that
// differ are the page's texts. Their lowest pixel must stand above the
// buttons' tops, every text must stay inside the window's panel, and no text
// may come within 2 px of a page's turning models (the pixels the models
// change, at four turns). The buttons' labels differ and fit their buttons.
// Every page is left as a picture.
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "game/menus/GUIHelpWindow.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuText.h"
#include "tests/game/menus/MenusFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace MenusTest {

using Corvalid::GUIHelpWindow;

namespace {

// Where a page's texts stand: the extreme rows and columns of the pixels
// that change when the texts are drawn (GUI units, y up).
struct TextBox {
    int left = 1 << 20, right = -1, bottom = 1 << 20, top = -1;
    bool Empty() const { return right < 0; }
};

TextBox Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, uint32_t width, uint32_t height)
{
    TextBox box;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = (size_t(y) * width + x) * 4;
            const int change =
                std::abs(a[at] - b[at]) + std::abs(a[at + 1] - b[at + 1]) + std::abs(a[at + 2] - b[at + 2]);
            if (change <= 60)
                continue;
            box.left = std::min(box.left, int(x));
            box.right = std::max(box.right, int(x));
            box.bottom = std::min(box.bottom, int(y));
            box.top = std::max(box.top, int(y));
        }
    return box;
}

// The pixels (one byte each, rows from the bottom) that differ between two
// frames as Differences counts them.
std::vector<uint8_t> Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    std::vector<uint8_t> changed(a.size() / 4, 0);
    for (size_t i = 0; i < changed.size(); ++i) {
        const size_t at = i * 4;
        changed[i] =
            std::abs(a[at] - b[at]) + std::abs(a[at + 1] - b[at + 1]) + std::abs(a[at + 2] - b[at + 2]) > 60 ? 1 : 0;
    }
    return changed;
}

} // namespace

class HelpWindowLayoutTest : public MenusFixture {
protected:
    void TearDown() override
    {
        help.reset();
        MenusFixture::TearDown();
    }
    void BeforeEngine() override
    {
        if (help)
            help->Render();
    }

    std::unique_ptr<GUIHelpWindow> help;
};

TEST_F(HelpWindowLayoutTest, EveryLineOfEveryPageStandsAboveTheButtonsInEveryLanguage)
{
    for (const char* language : {"en", "ru", "ge", "fr", "it", "sp"}) {
        SCOPED_TRACE(language);
        help.reset();
        fonts = std::make_unique<GameTools::Fonts>(engine.get(), helper.get(), language, false);
        texts = std::make_unique<GameTools::GameTexts>(engine->log, engine->fileManager, language);
        help = std::make_unique<GUIHelpWindow>(texts.get(), engine.get(), helper.get(), fonts.get(), nullptr);
        help->Show(true);
        help->control->elapsed = 1.0f;
        GameFrame();
        GameFrame();

        // The three buttons' labels tell their buttons apart and fit them.
        const std::u16string labels[] = {texts->GetText("BACK"), texts->GetText("HELP_PREVIOUS"),
                                         texts->GetText("HELP_NEXT")};
        EXPECT_NE(labels[0], labels[1]);
        EXPECT_NE(labels[0], labels[2]);
        EXPECT_NE(labels[1], labels[2]);
        for (const std::u16string& label : labels)
            EXPECT_LE(Corvalid::GUIMenuText::Width(fonts.get(), Corvalid::GUIMenuText::FontButton, label),
                      help->backButton->size.x - 16.0f);

        const VantorEngine::Vector2 origin = help->root->GetAbsolutePosition();
        const float buttonsTop = help->backButton->GetAbsolutePosition().y + help->backButton->size.y;
        for (int32_t page = 0; page <= GUIHelpWindow::LastPage; ++page) {
            SCOPED_TRACE(page);
            // Neither the Previous nor the Next label fades with this page:
            // only the page's own texts take the page's fade.
            help->page = page;
            help->previousPage = 6;
            help->SetPage();
            // The turning models are not text.
            help->ShowItemsOfPage(-1);
            help->pageFade->elapsed = 1.0f;
            GameFrame();
            GameFrame();
            ASSERT_TRUE(help->pageFade->done);
            const std::vector<uint8_t> drawn = frame;
            const std::string picture = std::string("help_layout_") + language + "_page_" + std::to_string(page);

            help->pageFade->active = false;
            help->pageFade->colour = VantorEngine::Color(1.0f, 1.0f, 1.0f, 0.0f);
            GameFrame();
            help->pageFade->active = true;
            const TextBox box = Differences(drawn, frame, width, height);
            ASSERT_FALSE(box.Empty());
            EXPECT_GE(float(box.bottom), buttonsTop + 2.0f) << "the lowest text pixel against the buttons' top";
            // Inside the panel's glass, clear of its rim (the panel ends 412
            // units up the window).
            EXPECT_GE(float(box.left), origin.x + 8.0f);
            EXPECT_LE(float(box.right), origin.x + help->root->size.x - 8.0f);
            EXPECT_LE(float(box.top), origin.y + 400.0f);

            const std::vector<uint8_t> textPixels = Changed(drawn, frame);
            std::vector<uint8_t> models(size_t(width) * height, 0);
            help->pageFade->active = false;
            for (int turn = 0; turn < 4; ++turn) {
                help->spinAngle = 0.785f * float(turn);
                help->Update();
                help->ShowItemsOfPage(-1);
                GameFrame();
                const std::vector<uint8_t> bare = frame;
                help->ShowItemsOfPage(page);
                GameFrame();
                const std::vector<uint8_t> shown = Changed(bare, frame);
                for (size_t i = 0; i < models.size(); ++i)
                    models[i] |= shown[i];
            }
            int crowded = 0, crowdedX = 0, crowdedY = 0;
            for (int y = 0; y < int(height); ++y)
                for (int x = 0; x < int(width); ++x) {
                    if (!textPixels[size_t(y) * width + size_t(x)])
                        continue;
                    bool touches = false;
                    for (int dy = -2; dy <= 2 && !touches; ++dy)
                        for (int dx = -2; dx <= 2 && !touches; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            touches = nx >= 0 && ny >= 0 && nx < int(width) && ny < int(height) &&
                                      models[size_t(ny) * width + size_t(nx)];
                        }
                    if (touches && crowded++ == 0) {
                        crowdedX = x;
                        crowdedY = y;
                    }
                }
            EXPECT_EQ(crowded, 0) << "text pixels within 2 px of the models, the first at (" << crowdedX << ", "
                                  << crowdedY << ")";
            // The page as the player sees it.
            help->pageFade->active = true;
            help->pageFade->elapsed = 1.0f;
            GameFrame();
            SaveScreen(picture);
            help->ShowItemsOfPage(-1);
        }
        help->Show(false);
    }
}

} // namespace MenusTest
