#include "engine/render/JpegEncoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using VantorEngine::JpegEncoder;

struct EncodeCase {
    const char* name;
    uint32_t width, height, components;
    bool encoded;
};

// Every refusal comes back as false with a reason and no bytes, never as the
// end of the process; a valid picture is a whole JPEG stream.
TEST(JpegEncoderTest, EncodesGreyAndColourAndRefusesWhatItCannotStore)
{
    const EncodeCase cases[] = {
        {"grey", 9, 5, 1, true},     {"colour", 17, 3, 3, true},         {"no columns", 0, 4, 3, false},
        {"no rows", 4, 0, 1, false}, {"two components", 4, 4, 2, false}, {"four components", 4, 4, 4, false},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> row(size_t(c.width) * c.components, 128);
        std::vector<uint8_t> bytes{1, 2, 3};
        std::string message = "stale";
        const bool encoded = JpegEncoder::Encode(
            c.width, c.height, c.components, 85, [&row](uint32_t) { return row.data(); }, bytes, message);
        ASSERT_EQ(encoded, c.encoded);
        if (encoded) {
            EXPECT_TRUE(message.empty());
            ASSERT_GT(bytes.size(), 4u);
            EXPECT_EQ(bytes[0], 0xFF);
            EXPECT_EQ(bytes[1], 0xD8); // start of image
            EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
            EXPECT_EQ(bytes.back(), 0xD9); // end of image
        } else {
            EXPECT_FALSE(message.empty());
            EXPECT_TRUE(bytes.empty());
        }
    }
}

// Rows are asked for top row first, each once.
TEST(JpegEncoderTest, AsksForEveryRowOnceFromTheTop)
{
    const std::vector<uint8_t> row(8 * 3, 0);
    std::vector<uint32_t> asked;
    std::vector<uint8_t> bytes;
    std::string message;
    ASSERT_TRUE(JpegEncoder::Encode(
        8, 5, 3, 90,
        [&](uint32_t index) {
            asked.push_back(index);
            return row.data();
        },
        bytes, message));
    EXPECT_EQ(asked, (std::vector<uint32_t>{0, 1, 2, 3, 4}));
}

} // namespace
