#include "engine/core/SlotTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using VantorEngine::SlotTable;

// Counts its own deletions so that a double or a missing delete shows.
struct Tracked {
    Tracked(int id, std::vector<int>* deleted) : id(id), deleted(deleted) {}
    ~Tracked() { deleted->push_back(id); }
    int id;
    std::vector<int>* deleted;
};

// Handles given out by Insert are slot indices: the most recently freed is
// reused first, a freed handle reads null, and the live handles keep their
// creation order through removals.
TEST(SlotTableTest, HandlesAreReusedMostRecentlyFreedFirstAndKeepTheLiveOrder)
{
    std::vector<int> deleted;
    {
        SlotTable<Tracked> table;
        const uint32_t a = table.Insert(new Tracked(1, &deleted));
        const uint32_t b = table.Insert(new Tracked(2, &deleted));
        const uint32_t c = table.Insert(new Tracked(3, &deleted));
        EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), (std::vector<uint32_t>{a, b, c}));

        table.DestroyAt(a);
        table.DestroyAt(c);
        EXPECT_EQ((std::vector<int>{1, 3}), deleted);
        EXPECT_EQ(nullptr, table.At(a));
        EXPECT_EQ(std::vector<uint32_t>{b}, table.liveIndices);

        // A handle that is no longer live is left alone: nothing is deleted twice.
        table.DestroyAt(c);
        EXPECT_EQ(2u, deleted.size());

        EXPECT_EQ(c, table.Insert(new Tracked(4, &deleted)));
        EXPECT_EQ(a, table.Insert(new Tracked(5, &deleted)));
        EXPECT_EQ(3u, table.Insert(new Tracked(6, &deleted)));
        EXPECT_EQ((std::vector<uint32_t>{b, c, a, 3}), table.liveIndices);
        EXPECT_EQ(4, table.At(c)->id);

        // Objects and handles share one table.
        table.Destroy(table.At(b));
        EXPECT_EQ(nullptr, table.At(b));
        deleted.clear();

        // Removing hands the object back undeleted and frees its handle.
        Tracked* removed = table.Remove(3);
        ASSERT_NE(nullptr, removed);
        EXPECT_EQ(6, removed->id);
        EXPECT_TRUE(deleted.empty());
        EXPECT_EQ(nullptr, table.Remove(3));
        EXPECT_EQ(3u, table.Insert(removed));
    }
    // The rest go with the table, in creation order.
    EXPECT_EQ((std::vector<int>{4, 5, 6}), deleted);
}

} // namespace
