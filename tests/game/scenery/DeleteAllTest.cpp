#include "game/scenery/DeleteAll.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Counted {
    explicit Counted(int* deaths) : deaths(deaths) {}
    virtual ~Counted() { ++*deaths; }
    int* deaths;
};

struct Derived : Counted {
    Derived(int* deaths, int* derivedDeaths) : Counted(deaths), derivedDeaths(derivedDeaths) {}
    ~Derived() override { ++*derivedDeaths; }
    int* derivedDeaths;
};

// Every object goes through its own destructor, null entries are skipped and
// the vector is left empty, so a second call does nothing.
TEST(DeleteAllTest, DestroysEveryObjectThroughItsVirtualDestructorAndEmptiesTheVector)
{
    int deaths = 0;
    int derivedDeaths = 0;
    std::vector<Counted*> objects{new Counted(&deaths), nullptr, new Derived(&deaths, &derivedDeaths)};
    Corvalid::DeleteAll(objects);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(derivedDeaths, 1);
    EXPECT_TRUE(objects.empty());
    Corvalid::DeleteAll(objects);
    EXPECT_EQ(deaths, 2);
}

} // namespace
