#include "tools/contentkit/writers/TextFileWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using ContentKit::EncodeAnsiText;
using platform::CodePage;

TEST(TextFileWriterTest, AnsiTextIsWrittenInTheLanguagesCodePage)
{
    EXPECT_EQ(EncodeAnsiText(u"Größe: 5 €\r\n", CodePage::Western1252), "Gr\xF6\xDF" "e: 5 \x80\r\n");
    EXPECT_EQ(EncodeAnsiText(u"Счёт?\r\n", CodePage::Cyrillic1251), "\xD1\xF7\xB8\xF2?\r\n");
}

TEST(TextFileWriterTest, TextTheCodePageCannotHoldIsRefused)
{
    EXPECT_THROW(EncodeAnsiText(u"Счёт", CodePage::Western1252), std::invalid_argument);
    EXPECT_THROW(EncodeAnsiText(u"Größe", CodePage::Cyrillic1251), std::invalid_argument);
}

} // namespace
