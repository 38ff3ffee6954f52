/*
 * Feeds made-up system events and posted messages into the message pump and checks what comes out,
 * in which order and with what effect on the window. Some tests only drain the queue and look at
 * the messages; others dispatch them to a recording handler, whose answer decides whether the
 * default actions run. Those actions can post further messages, so dispatching goes on until the
 * queue stays empty. The last test shows that a window call from another thread waits in a queue
 * until the main thread pumps.
 */
#include "platform/window/MessagePump.h"

#include "platform/input/KeyCodes.h"
#include "platform/seam/TestSeam.h"
#include "platform/window/VideoSystem.h"
#include "platform/window/WindowNative.h"
#include "tests/platform/window/WindowFixture.h"

#include <SDL.h>

#include <string>
#include <thread>

using namespace platform;
using PlatformTest::DrainMessages;

namespace {

class MessagePumpTest : public PlatformTest::WindowFixture {
protected:
    // Dispatches messages until none is pending (also those that the default
    // actions post) and returns what the handler saw.
    std::vector<Message> DispatchAll()
    {
        // Drains in rounds: what a default action posts while one batch is dispatched comes out in
        // the next batch. The result covers everything recorded since the test began, not just
        // this call.
        for (std::vector<Message> pending = DrainMessages(); !pending.empty(); pending = DrainMessages())
            for (const Message& message : pending)
                MessagePump::Dispatch(message);
        return seen;
    }
    // With Default as the answer the pump carries out its own action for the message; with Handled
    // it leaves the message at that. Only messages for the fixture's window are recorded.
    void RecordWith(MessageResult answer)
    {
        window->SetMessageHandler([this, answer](const Message& message) {
            seen.push_back(message);
            return answer;
        });
    }
    std::vector<Message> seen;
};

TEST_F(MessagePumpTest, SystemEventsArriveInTheOrderTheyHappened)
{
    RecordWith(MessageResult::Default);
    TestSeam::InjectSdlKey(*window, SDL_SCANCODE_A, true);
    TestSeam::InjectText(*window, "a");
    TestSeam::InjectSdlKey(*window, SDL_SCANCODE_A, false);
    TestSeam::InjectSdlKey(*window, SDL_SCANCODE_BACKSPACE, true);
    TestSeam::InjectFocus(*window, false);
    TestSeam::InjectWindowEvent(*window, InjectedWindowEvent::Close);

    std::vector<Message> messages = DispatchAll();
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages[0].type, MessageType::KeyDown);
    // The key code is the capital letter whatever the text; the small letter comes separately as
    // the character message.
    EXPECT_EQ(messages[0].key, 'A');
    EXPECT_EQ(messages[1].type, MessageType::Character);
    EXPECT_EQ(messages[1].character, u'a');
    EXPECT_EQ(messages[2].type, MessageType::KeyUp);
    EXPECT_EQ(messages[3].type, MessageType::KeyDown);
    EXPECT_EQ(messages[3].key, VirtualKey::Backspace);
    EXPECT_EQ(messages[4].type, MessageType::FocusLost);
    EXPECT_EQ(messages[5].type, MessageType::Close);
    for (const Message& message : messages)
        EXPECT_EQ(message.window, window->Id());
    EXPECT_FALSE(window->HasFocus());
}

TEST_F(MessagePumpTest, PostedMessagesQueueBehindThosePending)
{
    RecordWith(MessageResult::Handled);
    Message screenSaver;
    screenSaver.type = MessageType::SystemCommand;
    screenSaver.window = window->Id();
    screenSaver.command = SystemCommand::ScreenSave;
    MessagePump::Post(screenSaver);
    Message monitor = screenSaver;
    monitor.command = SystemCommand::MonitorPower;
    MessagePump::Post(monitor);

    std::vector<Message> messages = DispatchAll();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].command, SystemCommand::ScreenSave);
    EXPECT_EQ(messages[1].command, SystemCommand::MonitorPower);
}

TEST_F(MessagePumpTest, TextBecomesUtf16CodeUnits)
{
    // Two, three and four UTF-8 bytes become one, one and two UTF-16 units: the fish, U+1F41F,
    // lies above U+FFFF and is split into the pair D83D DC1F. Each unit is a message of its own,
    // four in all.
    TestSeam::InjectText(*window, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\x9F"); // e-acute, euro sign, a fish
    std::vector<Message> messages = DrainMessages();
    std::u16string text;
    for (const Message& message : messages) {
        EXPECT_EQ(message.type, MessageType::Character);
        text += message.character;
    }
    EXPECT_EQ(text, u"\u00E9\u20AC\U0001F41F");
}

TEST_F(MessagePumpTest, AltMakesSystemKeysAndAltF4AsksToClose)
{
    RecordWith(MessageResult::Default);
    TestSeam::InjectSdlKey(*window, SDL_SCANCODE_LALT, true);
    TestSeam::InjectSdlKey(*window, SDL_SCANCODE_F4, true);
    TestSeam::InjectSdlKey(*window, SDL_SCANCODE_F4, false);
    TestSeam::InjectSdlKey(*window, SDL_SCANCODE_LALT, false);
    std::vector<Message> messages = DispatchAll();

    // The four key messages were all pending before the first was dispatched, so the close command
    // posted by the default action for Alt+F4 comes fifth. The default action for that command
    // then posts the Close message, the sixth.
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages[0].type, MessageType::SystemKeyDown);
    EXPECT_EQ(messages[0].key, VirtualKey::Alt);
    EXPECT_EQ(messages[1].type, MessageType::SystemKeyDown);
    EXPECT_EQ(messages[1].key, VirtualKey::F4);
    EXPECT_EQ(messages[2].type, MessageType::SystemKeyUp);
    EXPECT_EQ(messages[3].type, MessageType::SystemKeyUp);
    EXPECT_EQ(messages[4].type, MessageType::SystemCommand);
    EXPECT_EQ(messages[4].command, SystemCommand::Close);
    EXPECT_EQ(messages[5].type, MessageType::Close);
}

TEST_F(MessagePumpTest, HandledCloseCommandPostsNothingMore)
{
    // Handled stops the chain at its first link: the command is seen once and no Close message
    // follows.
    RecordWith(MessageResult::Handled);
    Message close;
    close.type = MessageType::SystemCommand;
    close.window = window->Id();
    close.command = SystemCommand::Close;
    MessagePump::Post(close);
    DispatchAll();
    EXPECT_TRUE(DrainMessages().empty());
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(MessagePumpTest, MinimiseAndRestoreByTheUserAreReportedAsDone)
{
    TestSeam::InjectWindowEvent(*window, InjectedWindowEvent::Minimized);
    std::vector<Message> minimized = DrainMessages();
    ASSERT_EQ(minimized.size(), 1u);
    EXPECT_EQ(minimized[0].command, SystemCommand::Minimize);
    // The window has already changed when the message arrives, and the flag tells the receiver so.
    // Nothing is dispatched here: draining alone updates IsMinimized.
    EXPECT_TRUE(minimized[0].alreadyDone);
    EXPECT_TRUE(window->IsMinimized());

    TestSeam::InjectWindowEvent(*window, InjectedWindowEvent::Restored);
    std::vector<Message> messages = DrainMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].command, SystemCommand::Restore);
    EXPECT_FALSE(window->IsMinimized());
}

TEST_F(MessagePumpTest, QuitReachesEveryWindow)
{
    RecordWith(MessageResult::Handled);
    WindowSettings settings;
    // A second window besides the fixture's, with its own handler, since RecordWith sees only the
    // first.
    auto second = Window::Create(settings);
    ASSERT_TRUE(second);
    int secondQuits = 0;
    second->SetMessageHandler([&](const Message& message) {
        if (message.type == MessageType::Quit)
            ++secondQuits;
        return MessageResult::Handled;
    });
    TestSeam::InjectQuit();
    std::vector<Message> messages = DispatchAll();
    // One injected quit gives each window exactly one message; the second window's copy is counted
    // in secondQuits and is not in this list.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, MessageType::Quit);
    EXPECT_EQ(secondQuits, 1);
}

TEST_F(MessagePumpTest, WindowCallsFromAnotherThreadWaitForThePump)
{
    // The join makes sure SetTitle has returned before the title is read, so finding the old one
    // proves that the call was queued and not merely late.
    std::thread([&] { window->SetTitle("from a loader"); }).join();
    EXPECT_STREQ(SDL_GetWindowTitle(GetSdlWindow(*window)), "test");
    DrainMessages();
    EXPECT_STREQ(SDL_GetWindowTitle(GetSdlWindow(*window)), "from a loader");
}

} // namespace
