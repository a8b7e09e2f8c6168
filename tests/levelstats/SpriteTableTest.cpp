// The level check knows each episode's object count without the graphics; it must agree
// with the table the sprite bitmaps are loaded from.
#include "LevelStats.h"
#include "SpriteSet.h"

#include <gtest/gtest.h>

namespace {

TEST(SpriteTable, ObjectCountsAgreeWithTheSpriteBitmapTable) {
    for (int episode = 0; episode <= 4; ++episode) {
        const size_t files = SpriteSet::SpriteFiles(episode).size(); // slots -1 .. Count - 1
        const size_t count = files == 0 ? 0 : files - 1;
        EXPECT_EQ(size_t(levelstats::SpriteCount(episode)), count) << "episode " << episode;
    }
}

} // namespace
