/*
 * Drives a keyboard device with injected SDL events and checks what its buffered reads, its state
 * reads and the query by virtual key report. An injected key reaches the device only when
 * MessagePump::CollectSystemEvents runs, so a test injects, collects and then reads. The fixture's
 * read helpers do the last two steps together, while calls made straight on the device skip the
 * collection. The device must be opened, given a buffer size and set reading before buffered
 * events can be expected.
 */
#include "platform/input/KeyboardDevice.h"

#include "platform/input/DeviceKey.h"
#include "platform/input/KeyCodes.h"
#include "platform/seam/TestSeam.h"
#include "platform/window/MessagePump.h"
#include "tests/platform/window/WindowFixture.h"

#include <SDL.h>

using namespace platform;

namespace {

// The helpers carry the names of the device's own reads, so inside a test a bare ReadBuffered
// collects first and keyboard->ReadBuffered does not.
class KeyboardDeviceTest : public PlatformTest::WindowFixture {
protected:
    void SetUp() override
    {
        // The base goes first, because the injections need its window.
        WindowFixture::SetUp();
        keyboard = KeyboardDevice::Open();
        ASSERT_TRUE(keyboard);
        // Kept small on purpose for the tests: nine taps and one press make 19 events, well past
        // 8.
        keyboard->SetBufferSize(8);
        keyboard->StartReading();
    }
    // Queues two events, a press and a release, without collecting them.
    void Tap(SDL_Scancode key)
    {
        TestSeam::InjectSdlKey(*window, key, true);
        TestSeam::InjectSdlKey(*window, key, false);
    }
    // Each read as a frame makes it: after the frame's collection of events.
    InputResult ReadBuffered(std::vector<KeyEvent>& events, std::size_t maxEvents)
    {
        MessagePump::CollectSystemEvents();
        return keyboard->ReadBuffered(events, maxEvents);
    }
    InputResult ReadState(std::array<std::uint8_t, 256>& state)
    {
        MessagePump::CollectSystemEvents();
        return keyboard->ReadState(state);
    }
    // Static like the device query it wraps, which takes a virtual key and not a device code.
    static bool IsVirtualKeyDown(int virtualKey)
    {
        MessagePump::CollectSystemEvents();
        return KeyboardDevice::IsVirtualKeyDown(virtualKey);
    }
    // Destroyed after TearDown has run, but before the members of the base fixture.
    std::unique_ptr<KeyboardDevice> keyboard;
};

TEST_F(KeyboardDeviceTest, PressAndReleaseInOneFrameAreBothSeenInOrder)
{
    Tap(SDL_SCANCODE_SPACE);
    TestSeam::InjectSdlKey(*window, SDL_SCANCODE_UP, true);

    std::vector<KeyEvent> events;
    ASSERT_EQ(ReadBuffered(events, 8), InputResult::Ok);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].code, DeviceKey::Space);
    EXPECT_TRUE(events[0].down);
    EXPECT_EQ(events[1].code, DeviceKey::Space);
    EXPECT_FALSE(events[1].down);
    EXPECT_EQ(events[2].code, DeviceKey::Up);
    EXPECT_LT(events[0].sequence, events[1].sequence);
    EXPECT_LT(events[1].sequence, events[2].sequence);

    // The state shows only how things ended: Space is up again and reads 0, while Up is still held
    // and reads 0x80. The buffered read before it did not use the state up.
    std::array<std::uint8_t, 256> state{};
    ASSERT_EQ(ReadState(state), InputResult::Ok);
    EXPECT_EQ(state[DeviceKey::Space], 0);
    EXPECT_EQ(state[DeviceKey::Up], 0x80);
}

// A read takes what the last collection brought, so that a key is read in
// the frame whose messages carry its characters: a key that comes after the
// collection waits for the next one, however many reads come between.
TEST_F(KeyboardDeviceTest, AReadTakesOnlyWhatWasCollected)
{
    // Collects before the tap, so that K is certain to come after the last collection.
    MessagePump::CollectSystemEvents();
    Tap(SDL_SCANCODE_K);
    std::vector<KeyEvent> events;
    std::array<std::uint8_t, 256> state{};
    for (int read = 0; read < 2; ++read) {
        // Called on the device itself, because the fixture's helper would collect K and defeat the
        // test.
        ASSERT_EQ(keyboard->ReadBuffered(events, 8), InputResult::Ok);
        EXPECT_TRUE(events.empty());
    }
    TestSeam::InjectSdlKey(*window, SDL_SCANCODE_L, true);
    ASSERT_EQ(keyboard->ReadState(state), InputResult::Ok);
    EXPECT_EQ(state[DeviceKey::L], 0);
    EXPECT_FALSE(KeyboardDevice::IsVirtualKeyDown('L'));

    // This helper collects, so the waiting events arrive together: K down, K up, L down.
    ASSERT_EQ(ReadBuffered(events, 8), InputResult::Ok);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].code, DeviceKey::K);
    EXPECT_EQ(events[2].code, DeviceKey::L);
    // The query by virtual key is not tied to this device object, so L is let go before the test
    // ends.
    TestSeam::InjectSdlKey(*window, SDL_SCANCODE_L, false);
    MessagePump::CollectSystemEvents();
}

TEST_F(KeyboardDeviceTest, ReadsTakeAtMostTheAskedNumberAndKeepTheRest)
{
    // Three taps make six events. The first read of 4 gets A and B, the second gets the 2 left
    // over, and the third is empty but still Ok.
    for (SDL_Scancode key : {SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_C})
        Tap(key);
    std::vector<KeyEvent> events;
    ASSERT_EQ(ReadBuffered(events, 4), InputResult::Ok);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3].code, DeviceKey::B); // released
    ASSERT_EQ(ReadBuffered(events, 4), InputResult::Ok);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].code, DeviceKey::C);
    ASSERT_EQ(ReadBuffered(events, 4), InputResult::Ok);
    EXPECT_TRUE(events.empty());
}

// A name typed fast and Enter, all between two reads of a slow frame: far
// more than the buffer's size, and every press and release waits in order.
TEST_F(KeyboardDeviceTest, NoKeyIsDroppedHoweverManyComeBetweenTwoReads)
{
    const SDL_Scancode typed[] = {SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_C, SDL_SCANCODE_D,     SDL_SCANCODE_E,
                                  SDL_SCANCODE_F, SDL_SCANCODE_G, SDL_SCANCODE_H, SDL_SCANCODE_RETURN};
    for (SDL_Scancode key : typed)
        Tap(key);
    TestSeam::InjectSdlKey(*window, SDL_SCANCODE_ESCAPE, true);

    std::vector<KeyEvent> all, events;
    // With 19 events and reads of 8, the rounds bring 8, 8, 3 and 0. A failed read leaves the test
    // through ASSERT_EQ, so the loop cannot spin on an error.
    do {
        ASSERT_EQ(ReadBuffered(events, 8), InputResult::Ok);
        all.insert(all.end(), events.begin(), events.end());
    } while (!events.empty());
    ASSERT_EQ(all.size(), 2 * std::size(typed) + 1);
    // Key i has its press at 2 * i and its release right after: Enter, with i = 8, is at 16 and
    // 17, and Escape closes the list at 18.
    for (std::size_t i = 0; i < std::size(typed); ++i) {
        const int code = KeyCodes::DeviceCode(typed[i]);
        EXPECT_EQ(all[2 * i].code, code) << i;
        EXPECT_TRUE(all[2 * i].down) << i;
        EXPECT_EQ(all[2 * i + 1].code, code) << i;
        EXPECT_FALSE(all[2 * i + 1].down) << i;
    }
    EXPECT_EQ(all.back().code, DeviceKey::Escape);
    // The numbers must keep rising across the separate reads, not just within one.
    for (std::size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(all[i - 1].sequence, all[i].sequence) << i;
}

TEST_F(KeyboardDeviceTest, TheSeamAlsoTakesDeviceCodes)
{
    TestSeam::InjectKey(*window, DeviceKey::Up, true);
    // KeyCodes::SdlScancode gives 0 for this code, so there is no key to inject.
    TestSeam::InjectKey(*window, 0x54, true); // no key: nothing arrives
    TestSeam::InjectKey(*window, DeviceKey::Up, false);
    std::vector<KeyEvent> events;
    ASSERT_EQ(ReadBuffered(events, 8), InputResult::Ok);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].code, DeviceKey::Up);
    EXPECT_TRUE(events[0].down);
    EXPECT_EQ(events[1].code, DeviceKey::Up);
    EXPECT_FALSE(events[1].down);
}

TEST_F(KeyboardDeviceTest, RepeatsAreNotNewPresses)
{
    TestSeam::InjectSdlKey(*window, SDL_SCANCODE_A, true);
    // The last argument marks the event as an auto-repeat of a key already held.
    TestSeam::InjectSdlKey(*window, SDL_SCANCODE_A, true, true);
    TestSeam::InjectSdlKey(*window, SDL_SCANCODE_A, true, true);
    std::vector<KeyEvent> events;
    ASSERT_EQ(ReadBuffered(events, 8), InputResult::Ok);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(KeyboardDeviceTest, KeysCountOnlyWithTheFocusAndLosingItReleasesThem)
{
    TestSeam::InjectSdlKey(*window, SDL_SCANCODE_LSHIFT, true);
    TestSeam::InjectFocus(*window, false);
    TestSeam::InjectSdlKey(*window, SDL_SCANCODE_X, true);

    std::vector<KeyEvent> events;
    ASSERT_EQ(ReadBuffered(events, 8), InputResult::Ok);
    // The release of Shift was never injected; it comes from losing the focus. X, pressed
    // afterwards, leaves no event.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].code, DeviceKey::LeftShift);
    EXPECT_TRUE(events[0].down);
    EXPECT_EQ(events[1].code, DeviceKey::LeftShift);
    EXPECT_FALSE(events[1].down);
    // The query by virtual key must forget the held key as well, or Shift would seem stuck.
    EXPECT_FALSE(IsVirtualKeyDown(VirtualKey::Shift));
}

TEST_F(KeyboardDeviceTest, ADeviceNotReadingSeesNothing)
{
    keyboard->StopReading();
    Tap(SDL_SCANCODE_A);
    std::vector<KeyEvent> events;
    // The helper collects before the read is refused, so the tap is gone by the time reading
    // starts again. Starting first would let the tap arrive.
    EXPECT_EQ(ReadBuffered(events, 8), InputResult::NotReading);
    std::array<std::uint8_t, 256> state{};
    EXPECT_EQ(ReadState(state), InputResult::NotReading);
    keyboard->StartReading();
    EXPECT_EQ(ReadBuffered(events, 8), InputResult::Ok);
    EXPECT_TRUE(events.empty());
}

TEST_F(KeyboardDeviceTest, WithoutABufferOnlyTheStateIsRead)
{
    keyboard->SetBufferSize(0);
    Tap(SDL_SCANCODE_A);
    std::vector<KeyEvent> events;
    // A size of 0 has its own answer, distinct from NotReading, as the device is still reading
    // here.
    EXPECT_EQ(ReadBuffered(events, 8), InputResult::NotBuffered);
}

TEST_F(KeyboardDeviceTest, AsyncStateByVirtualKey)
{
    TestSeam::InjectSdlKey(*window, SDL_SCANCODE_RSHIFT, true);
    TestSeam::InjectSdlKey(*window, SDL_SCANCODE_G, true);
    TestSeam::InjectSdlMouseButton(*window, SDL_BUTTON_LEFT, true);
    EXPECT_TRUE(IsVirtualKeyDown('G'));
    // A right Shift answers to its own code and to the general one, but not to the left one.
    EXPECT_TRUE(IsVirtualKeyDown(VirtualKey::RightShift));
    EXPECT_TRUE(IsVirtualKeyDown(VirtualKey::Shift));
    EXPECT_FALSE(IsVirtualKeyDown(VirtualKey::LeftShift));
    EXPECT_TRUE(IsVirtualKeyDown(VirtualKey::LeftButton));
    TestSeam::InjectSdlKey(*window, SDL_SCANCODE_RSHIFT, false);
    TestSeam::InjectSdlKey(*window, SDL_SCANCODE_G, false);
    TestSeam::InjectSdlMouseButton(*window, SDL_BUTTON_LEFT, false);
    // Sweeps all codes, so a general code such as Shift left down after its sided key went up
    // would show.
    for (int key = 0; key < 256; ++key)
        EXPECT_FALSE(IsVirtualKeyDown(key)) << key;
}

} // namespace
