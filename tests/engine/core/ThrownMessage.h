#pragma once
// The message of the exception a call throws, for tests that check the exact
// text. A call that does not throw fails the test.
#include <gtest/gtest.h>
#include <string>

namespace CoreTests {

template <typename Exception, typename Call>
std::string ThrownMessage(Call call)
{
    try {
        call();
    } catch (const Exception& error) {
        return error.message;
    }
    ADD_FAILURE() << "nothing was thrown";
    return std::string();
}

} // namespace CoreTests
