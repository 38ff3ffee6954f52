/*
 * Draws small scenes on a graphics device and checks the pixels read back from them, along with
 * result codes and counters. A typical test sets its states, clears, draws through Rect or
 * DrawIndexed and then samples: Pixel or ReadBack comes first for a new picture, and At takes
 * further samples from it. States and frame carry over from one case to the next, so the loops
 * over cases clear and set their states afresh in every round. The last test needs no device and
 * checks colour packing alone.
 */
#include "tests/platform/graphics/GraphicsTestDevice.h"

#include <functional>

using namespace platform;
using namespace GraphicsTest;

namespace {

class GraphicsDeviceTest : public GraphicsDeviceFixture {};

TEST_F(GraphicsDeviceTest, ClearFillsTheFrameWithThePackedColour)
{
    ClearTo(0xFF336699);
    EXPECT_TRUE(Near(Pixel(0, 0), {0x33, 0x66, 0x99}));
    EXPECT_TRUE(Near(At(Width - 1, Height - 1), {0x33, 0x66, 0x99}));
    // The frame just shown can still be read.
    ASSERT_EQ(GraphicsResult::Ok, device->Present(false));
    ReadBack();
    EXPECT_TRUE(Near(At(Width / 2, Height / 2), {0x33, 0x66, 0x99})) << At(Width / 2, Height / 2);
}

// A presented frame is handed to the driver and reaches the window when the
// next frame begins, or when the program shows it before it waits.
TEST_F(GraphicsDeviceTest, APresentedFrameReachesTheWindowWhenTheNextBeginsOrWhenShown)
{
    // The counts in the table are those of a device that draws straight into the window, so the
    // test stops here on any other.
    ASSERT_TRUE(device->DrawsIntoWindow());
    struct Case {
        const char* next; // what follows the present
        std::function<void()> act;
        uint64_t shown; // frames the window got from both
    };
    const uint16_t indices[3] = {0, 1, 2};
    // A draw of no indices draws nothing, so it begins no frame.
    const auto emptyDraw = [&] {
        device->DrawIndexed(PrimitiveType::TriangleList, VertexLayout::PositionNormalColorUv, nullptr, 0, indices, 2,
                            0);
    };
    const Case cases[] = {
        {"nothing", [] {}, 0},
        {"BeginFrame", [&] { device->BeginFrame(); }, 1},
        {"a clear", [&] { ClearTo(0xFF000000); }, 1},
        {"a draw", [&] { Rect(-1, -1, 0, 0, 0.5f, 0xFFFFFFFF); }, 1},
        {"an empty draw", emptyDraw, 0},
        {"ShowHeldFrame twice",
         [&] {
             device->ShowHeldFrame();
             device->ShowHeldFrame();
         },
         1},
        {"another present", [&] { device->Present(false); }, 1},
        {"a lost and recovered frame",
         [&] {
             device->LoseFrameForTests();
             device->RecoverAfterLoss();
         },
         0},
    };
    for (const Case& c : cases) {
        ClearTo(0xFF2040A0);
        // Settles any frame the previous round left held, so that the count read next starts with
        // none pending. After the case "nothing", for instance, one frame is still waiting; shown
        // later, it would look like this round's.
        device->ShowHeldFrame();
        const uint64_t before = device->ShownFrameCount();
        ASSERT_EQ(GraphicsResult::Ok, device->Present(false));
        EXPECT_EQ(before, device->ShownFrameCount()) << c.next;
        // The frame held back is the one read back.
        EXPECT_TRUE(Near(Pixel(Width / 2, Height / 2), {0x20, 0x40, 0xA0})) << c.next;
        c.act();
        EXPECT_EQ(before + c.shown, device->ShownFrameCount()) << "after " << c.next;
    }
}

TEST_F(GraphicsDeviceTest, ClearOnlyTouchesTheViewport)
{
    // The viewport is the left half at full height. The sample at x = 10 lies inside it and the
    // one at Width - 10 outside, where the black from before the clear must remain.
    ASSERT_EQ(GraphicsResult::Ok, device->SetViewport(0, 0, Width / 2, Height, 0, 1));
    ClearTo(0xFFFF0000);
    ReadBack();
    EXPECT_TRUE(Near(At(10, 10), {255, 0, 0}));
    EXPECT_TRUE(Near(At(Width - 10, 10), {0, 0, 0}));
}

} // namespace

namespace {

using Layout = VertexLayout;

TEST_F(GraphicsDeviceTest, DepthTestKeepsTheNearerSurface)
{
    struct Case {
        bool test, write;
        float blueNear; // the blue square's depth range starts here
        Rgb expected;
    } cases[] = {
        {true, true, 0.0f, {255, 0, 0}},  // the near red square stays in front
        {false, true, 0.0f, {0, 0, 255}}, // without the test the later blue one wins
        {true, false, 0.0f, {0, 0, 255}}, // the near square left no depth behind
        // Pushed to the far end, a square even nearer than the red one
        // fills only what the red one left uncovered.
        {true, true, 1.0f, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "test " << c.test << " write " << c.write << " near " << c.blueNear);
        ClearTo(0xFF000000);
        device->SetDepthTest(c.test);
        device->SetDepthWrite(c.write);
        ASSERT_EQ(GraphicsResult::Ok, Rect(-0.5f, -0.5f, 0.5f, 0.5f, 0.2f, 0xFFFF0000));
        // The range maps a depth z to near + z * (far - near). For the last case that is 1 + 0.1 *
        // (1 - 1) = 1, behind the red square's 0.2; in the others the range of 0 to 1 leaves
        // depths as given.
        ASSERT_EQ(GraphicsResult::Ok, device->SetDepthRange(c.blueNear, 1.0f));
        // The pushed square is given 0.1, nearer than red's 0.2, so that nothing but the range can
        // put it behind. Elsewhere 0.8 is the farther depth.
        ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, c.blueNear > 0.0f ? 0.1f : 0.8f, 0xFF0000FF));
        ASSERT_EQ(GraphicsResult::Ok, device->SetDepthRange(0.0f, 1.0f));
        EXPECT_TRUE(Near(Pixel(Width / 2, Height / 2), c.expected)) << At(Width / 2, Height / 2);
        EXPECT_TRUE(Near(At(5, 5), {0, 0, 255}));
    }
    EXPECT_EQ(GraphicsResult::InvalidParams, device->SetDepthRange(0.6f, 0.4f));
    EXPECT_EQ(GraphicsResult::InvalidParams, device->SetDepthRange(-0.1f, 1.0f));
}

// Each winding-based cull mode names the winding it removes, so Clockwise leaves the
// counter-clockwise triangle. One set of vertices serves both: swapping the last two indices
// reverses the winding and keeps the covered area.
TEST_F(GraphicsDeviceTest, CullingFollowsTheWindingOnTheScreen)
{
    // Vertices (left, top), (right, top), (left, bottom) run clockwise on the
    // screen; the reverse order runs counter-clockwise.
    std::vector<Vertex> vertices = {{-0.8f, 0.8f, 0.5f}, {0.8f, 0.8f, 0.5f}, {-0.8f, -0.8f, 0.5f}};
    const auto bytes = Pack(vertices, Layout::PositionNormalUv);
    const uint16_t clockwise[3] = {0, 1, 2};
    const uint16_t counterClockwise[3] = {0, 2, 1};
    struct Case {
        CullMode mode;
        bool clockwiseDrawn, counterClockwiseDrawn;
    } cases[] = {
        {CullMode::None, true, true},
        {CullMode::Clockwise, false, true},
        {CullMode::CounterClockwise, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        device->SetCullMode(c.mode);
        for (bool cw : {true, false}) {
            ClearTo(0xFF000000);
            ASSERT_EQ(GraphicsResult::Ok,
                      device->DrawIndexed(PrimitiveType::TriangleList, Layout::PositionNormalUv, bytes.data(), 3,
                                          cw ? clockwise : counterClockwise, 2, 3));
            // The sample is at x = -0.5, y = 0.5, well inside the triangle, whose long side runs
            // along y = x. The short layout carries no colour, so a drawn triangle is white.
            const bool drawn = static_cast<bool>(Near(Pixel(Width / 4, Height / 4), {255, 255, 255}));
            EXPECT_EQ(cw ? c.clockwiseDrawn : c.counterClockwiseDrawn, drawn) << "clockwise " << cw;
        }
    }
}

TEST_F(GraphicsDeviceTest, BlendingCombinesWithTheFrame)
{
    struct Case {
        const char* name;
        bool blend;
        BlendFactor source, destination;
        uint32_t background, color;
        // Worked per channel as source * source factor + frame * destination factor. In the alpha
        // case the source alpha is 0x80 / 255, about 0.502: red becomes 255 * 0.502 = 128 and blue
        // 255 * 0.498 = 127.
        Rgb expected;
    } cases[] = {
        {"off", false, BlendFactor::One, BlendFactor::One, 0xFF808080, 0xFF404040, {64, 64, 64}},
        {"additive", true, BlendFactor::One, BlendFactor::One, 0xFF808080, 0xFF404040, {192, 192, 192}},
        {"alpha",
         true,
         BlendFactor::SourceAlpha,
         BlendFactor::InverseSourceAlpha,
         0xFF0000FF,
         0x80FF0000,
         {128, 0, 127}},
        {"zero", true, BlendFactor::Zero, BlendFactor::Zero, 0xFF808080, 0xFF404040, {0, 0, 0}},
        // The frame scaled by min(source alpha, 1 - frame alpha).
        {"saturated destination, clear frame",
         true,
         BlendFactor::Zero,
         BlendFactor::SourceAlphaSaturate,
         0x000000FF,
         0x80000000,
         {0, 0, 128}},
        {"saturated destination, opaque frame",
         true,
         BlendFactor::Zero,
         BlendFactor::SourceAlphaSaturate,
         0xFF0000FF,
         0x80000000,
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clear stores the background's alpha as well, and the last two cases turn on it: with
        // frame alpha 0 the factor is min(0.502, 1) and blue ends at 128, with frame alpha 1 it is
        // min(0.502, 0) and nothing is left.
        ClearTo(c.background);
        device->SetAlphaBlend(c.blend);
        ASSERT_EQ(GraphicsResult::Ok, device->SetBlend(c.source, c.destination));
        ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, c.color));
        EXPECT_TRUE(Near(Pixel(Width / 2, Height / 2), c.expected)) << At(Width / 2, Height / 2);
    }
}

TEST_F(GraphicsDeviceTest, VertexColoursAreIgnoredByTheShortLayout)
{
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 0, 1, 0.5f, 0xFF00FF00));
    ASSERT_EQ(GraphicsResult::Ok, Rect(0, -1, 1, 1, 0.5f, 0xFF00FF00, 0, 0, 1, 1, Layout::PositionNormalUv));
    EXPECT_TRUE(Near(Pixel(Width / 4, Height / 2), {0, 255, 0}));
    EXPECT_TRUE(Near(At(3 * Width / 4, Height / 2), {255, 255, 255}));
}

TEST_F(GraphicsDeviceTest, StripsAndListsDrawTheSameQuad)
{
    // Bottom left, top left, bottom right, top right: the order a strip needs. The strip 0 1 2 3
    // yields the triangles 0 1 2 and 2 1 3, the second turned to keep the winding, which are the
    // six indices of the list.
    std::vector<Vertex> vertices = {{-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}};
    const auto bytes = Pack(vertices, Layout::PositionNormalUv);
    const uint16_t strip[4] = {0, 1, 2, 3};
    const uint16_t list[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_EQ(GraphicsResult::Ok, device->DrawIndexed(PrimitiveType::TriangleStrip, Layout::PositionNormalUv,
                                                      bytes.data(), 4, strip, 2, 4));
    ReadBack();
    const std::vector<uint8_t> fromStrip = frame;
    ClearTo(0xFF000000);
    ASSERT_EQ(GraphicsResult::Ok,
              device->DrawIndexed(PrimitiveType::TriangleList, Layout::PositionNormalUv, bytes.data(), 4, list, 2, 6));
    ReadBack();
    EXPECT_EQ(fromStrip, frame);
    // Two empty frames would also be equal, so these samples make sure the quad was drawn and kept
    // its bounds.
    EXPECT_TRUE(Near(At(Width / 2, Height / 2), {255, 255, 255}));
    EXPECT_TRUE(Near(At(5, 5), {0, 0, 0}));
}

TEST_F(GraphicsDeviceTest, SixteenAndThirtyTwoBitIndicesDrawTheSame)
{
    // A grid of 300 x 300 vertices: index values reach 89999, beyond 16 bits,
    // so only its first rows are drawn with 16-bit indices.
    const int side = 300;
    std::vector<Vertex> vertices;
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            // Column 0 maps to -1 and column 299 to +1, likewise the rows from bottom to top. Red
            // grows to the right and blue upwards, so the top left corner is pure blue and the
            // bottom right pure red.
            Vertex vertex{-1 + 2.0f * column / (side - 1), -1 + 2.0f * row / (side - 1), 0.5f};
            vertex.argb = 0xFF000000u | uint32_t(column * 255 / (side - 1)) << 16 | uint32_t(row * 255 / (side - 1));
            vertices.push_back(vertex);
        }
    const auto bytes = Pack(vertices, Layout::PositionNormalColorUv);
    std::vector<uint32_t> wide;
    for (int row = 0; row + 1 < side; ++row)
        for (int column = 0; column + 1 < side; ++column) {
            // The quad's corners, with d, diagonally opposite a, as the largest index. It stands
            // third in each group of six, which the search for the 16-bit part relies on.
            const uint32_t a = row * side + column, b = a + 1, c = a + side, d = c + 1;
            wide.insert(wide.end(), {a, c, d, a, d, b});
        }
    // The rows whose indices fit in 16 bits.
    size_t narrowCount = 0;
    // Looks at d of each quad and stops at the first beyond 65535. Since d grows from quad to
    // quad, all indices before that fit: the last d is 65535 = 218 * 300 + 135, in row 217, which
    // makes 65018 quads or 390108 indices.
    while (narrowCount < wide.size() && wide[narrowCount + 2] < 65536)
        narrowCount += 6;
    std::vector<uint16_t> narrow(wide.begin(), wide.begin() + narrowCount);

    // Declares 65536 of the 90000 vertices, as many as 16-bit indices can reach; the highest index
    // drawn, 65535, is just within that count.
    ASSERT_EQ(GraphicsResult::Ok, device->DrawIndexed(PrimitiveType::TriangleList, Layout::PositionNormalColorUv,
                                                      bytes.data(), 65536, narrow.data(), 2, uint32_t(narrow.size())));
    ReadBack();
    const std::vector<uint8_t> fromNarrow = frame;
    ClearTo(0xFF000000);
    ASSERT_EQ(GraphicsResult::Ok,
              device->DrawIndexed(PrimitiveType::TriangleList, Layout::PositionNormalColorUv, bytes.data(),
                                  uint32_t(vertices.size()), wide.data(), 4, uint32_t(narrowCount)));
    ReadBack();
    // Both draw the same triangles; the rasteriser's colour rounding may differ by one.
    EXPECT_LE(LargestDifference(fromNarrow, frame), 1);
    // The whole grid with 32-bit indices covers the frame, corners coloured.
    ClearTo(0xFF000000);
    ASSERT_EQ(GraphicsResult::Ok,
              device->DrawIndexed(PrimitiveType::TriangleList, Layout::PositionNormalColorUv, bytes.data(),
                                  uint32_t(vertices.size()), wide.data(), 4, uint32_t(wide.size())));
    EXPECT_TRUE(Near(Pixel(0, 0), {0, 0, 255}, 4)) << At(0, 0); // top left
    EXPECT_TRUE(Near(At(Width - 1, Height - 1), {255, 0, 0}, 4)) << At(Width - 1, Height - 1);
}

TEST_F(GraphicsDeviceTest, IndicesBeyondTheVertexCountAreRefused)
{
    std::vector<Vertex> vertices(3, Vertex{0, 0, 0.5f});
    const auto bytes = Pack(vertices, Layout::PositionNormalUv);
    const uint16_t narrow[3] = {0, 1, 3};
    const uint32_t wide[3] = {0, 1, 70000};
    EXPECT_EQ(GraphicsResult::InvalidParams, device->DrawIndexed(PrimitiveType::TriangleList, Layout::PositionNormalUv,
                                                                 bytes.data(), 3, narrow, 2, 3));
    EXPECT_EQ(GraphicsResult::InvalidParams,
              device->DrawIndexed(PrimitiveType::TriangleList, Layout::PositionNormalUv, bytes.data(), 3, wide, 4, 3));
    EXPECT_EQ(GraphicsResult::InvalidParams, device->DrawIndexed(PrimitiveType::TriangleList, Layout::PositionNormalUv,
                                                                 bytes.data(), 3, narrow, 3, 3));
}

// The figures of a frame: every accepted draw counts once, a refused one not
// at all; with the rasteriser left out the same draws count but leave the
// frame as it was, and presenting records the process's first frame.
TEST_F(GraphicsDeviceTest, DrawsAreCountedAndCanLeaveTheRasteriserOut)
{
    ClearTo(0xFF000000);
    const uint64_t before = device->DrawCallCount();
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFF0000));
    ASSERT_EQ(GraphicsResult::Ok, Rect(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0xFF00FF00));
    std::vector<Vertex> vertices(3, Vertex{0, 0, 0.5f});
    const auto bytes = Pack(vertices, Layout::PositionNormalUv);
    const uint16_t outside[3] = {0, 1, 3};
    ASSERT_EQ(GraphicsResult::InvalidParams, device->DrawIndexed(PrimitiveType::TriangleList, Layout::PositionNormalUv,
                                                                 bytes.data(), 3, outside, 2, 3));
    EXPECT_EQ(before + 2, device->DrawCallCount());
    EXPECT_TRUE(Near(Pixel(Width / 2, Height / 2), {0, 255, 0}));

    device->SetRasterisingSkippedForBenchmarks(true);
    const uint64_t stateCalls = device->StateCallCount();
    ClearTo(0xFF0000FF);
    device->SetAlphaBlend(true);
    ASSERT_EQ(GraphicsResult::Ok, Rect(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF, 0, 0, 1, 1, Layout::PositionNormalUv));
    device->SetAlphaBlend(false);
    // One more than before: the white rectangle counts though it was not rasterised, while the
    // clear does not count as a draw.
    EXPECT_EQ(before + 3, device->DrawCallCount());
    EXPECT_GT(device->StateCallCount(), stateCalls) << "the states still reach OpenGL";
    EXPECT_TRUE(Near(Pixel(Width / 2, Height / 2), {0, 255, 0})) << "nothing was cleared or drawn";
    EXPECT_TRUE(Near(At(5, 5), {255, 0, 0}));
    ASSERT_EQ(GraphicsResult::Ok, device->Present(false));
    // The time belongs to the process and may come from a present in an earlier test, so the check
    // is just that it is set.
    EXPECT_GT(GraphicsDevice::FirstPresentTime(), 0);

    device->SetRasterisingSkippedForBenchmarks(false);
    ClearTo(0xFF0000FF);
    EXPECT_TRUE(Near(Pixel(5, 5), {0, 0, 255}));
}

TEST(GraphicsColorTest, PackingSaturatesAndRounds)
{
    // Channels are given as red, green, blue, alpha and packed with alpha in the top byte. 0.5 *
    // 255 = 127.5 rounds to 0x80, 63.75 to 0x40, and 1.5 is cut to 0xFF; below, 254.745 rounds to
    // 0xFF and -0.2 is cut to 0.
    EXPECT_EQ(0xFF8040FFu, PackColor({0.5f, 0.25f, 1.0f, 1.5f}));
    EXPECT_EQ(0x00FF0000u, PackColor({0.999f, -0.2f, 0.0f, 0.0f}));
}

} // namespace
