// When a level's recovery copy is written and removed, on a scripted clock: two seconds
// after the first change the copy lacks, never during a held gesture, gone once the level
// is saved or undone back to its saved step.
#include "RecoveryKeeper.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace recovery {
namespace {

// Drives a keeper through edits, saves and undos of a document and checks what its store then has
// on disk. Nothing sleeps: the time is the number handed to Tick, which returns when it next wants
// a call, or kNever. The wait starts at the tick that sees a change, so the tests tick once after
// an edit and again when the copy is due; WriteNow and KeepNow go round that wait. OnDisk reads
// the file back through DecodeCopy.
class RecoveryKeeperTest : public ::testing::Test {
protected:
    void SetUp() override { doc.New(8, 6, 2, 5); }
    // What the copy on disk holds; fails the test when there is none.
    RecoveryCopy OnDisk() {
        // EXPECT and not ASSERT, since a fatal assertion cannot stand in a function that returns a
        // value. With no copy the reading goes on and finds no bytes.
        EXPECT_TRUE(keeper.HoldsCopy());
        std::ifstream in(LastPath(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        const DecodedCopy decoded = DecodeCopy(bytes);
        EXPECT_TRUE(decoded.ok) << decoded.message;
        return decoded.copy;
    }
    std::string LastPath() const { return store.PathOf(1); }

    // The order matters: the store takes its path from the scratch folder, and the keeper works on
    // the store and the document, so it is declared last and destroyed first.
    ScratchFolder scratch;
    Store store{scratch.File("state")};
    LevelDocument doc;
    RecoveryKeeper keeper{store, doc};
};

TEST_F(RecoveryKeeperTest, TheCopyIsWrittenTwoSecondsAfterTheFirstChangeItLacks) {
    EXPECT_EQ(RecoveryKeeper::kNever, keeper.Tick(0.0)) << "a new level left as it was has nothing to lose";
    doc.SetTile(3, 3, 9);
    // The wait counts from the tick that first sees the change, 10.0 here, so the copy is due at
    // 12.0, and the tick at exactly 12.0 writes it.
    EXPECT_DOUBLE_EQ(10.0 + RecoveryKeeper::kDelay, keeper.Tick(10.0));
    doc.SetTile(4, 3, 9);  // a later change does not push the copy back
    EXPECT_DOUBLE_EQ(12.0, keeper.Tick(11.5));
    EXPECT_FALSE(keeper.HoldsCopy());
    EXPECT_EQ(RecoveryKeeper::kNever, keeper.Tick(12.0));
    ASSERT_TRUE(keeper.HoldsCopy());
    EXPECT_EQ(9, int16_t(OnDisk().image.tiles[3 * 8 + 4]));
    EXPECT_EQ(RecoveryKeeper::kNever, keeper.Tick(20.0)) << "the copy holds the level: nothing waits";

    doc.SetTile(5, 3, 9);
    EXPECT_DOUBLE_EQ(22.0, keeper.Tick(20.0));
    keeper.Tick(22.0);
    EXPECT_EQ(9, int16_t(OnDisk().image.tiles[3 * 8 + 5]));
}

TEST_F(RecoveryKeeperTest, AHeldGestureIsCopiedOnlyOnceItEnds) {
    keeper.SetGestureHeld(true);
    doc.BeginStep("Paint");
    doc.SetTile(3, 3, 9);
    keeper.Tick(0.0);
    // The copy is due at 2.0 but the gesture is held, so the tick writes nothing and asks to be
    // called again soon.
    EXPECT_DOUBLE_EQ(2.0 + RecoveryKeeper::kGestureRecheck, keeper.Tick(2.0));
    EXPECT_FALSE(keeper.HoldsCopy());
    doc.SetTile(4, 3, 9);
    doc.EndStep();
    keeper.SetGestureHeld(false);
    // The two seconds ran out at 2.0, so the first tick after the release writes without a new
    // wait, with both cells of the step.
    EXPECT_EQ(RecoveryKeeper::kNever, keeper.Tick(2.2));
    const RecoveryCopy copy = OnDisk();
    EXPECT_EQ(9, int16_t(copy.image.tiles[3 * 8 + 3]));
    EXPECT_EQ(9, int16_t(copy.image.tiles[3 * 8 + 4]));
}

TEST_F(RecoveryKeeperTest, TheCopyGoesOnceNothingIsLeftToRecover) {
    ScratchFolder files;
    const std::string file = files.File("Level05.ck2");
    struct Case {
        const char* name;
        std::function<void()> settle;
    };
    const Case cases[] = {
        {"saved", [&] { ASSERT_TRUE(doc.SaveAs(file, levelfile::PlaneCoding::RunLength)); }},
        {"undone back to the saved level", [&] { doc.Undo(); }},
        {"discarded (closed without saving)", [&] { keeper.Discard(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.New(8, 6, 2, 5);
        doc.SetTile(1, 1, 1);
        keeper.Tick(0.0);
        keeper.Tick(5.0);
        ASSERT_TRUE(keeper.HoldsCopy());
        c.settle();
        // The saved and undone rows act on the document alone, and this tick lets the keeper see
        // it. After Discard the document still has its change, and the tick must not bring the
        // copy back.
        keeper.Tick(5.1);
        EXPECT_FALSE(keeper.HoldsCopy());
    }
}

TEST_F(RecoveryKeeperTest, TheCopyHoldsTheLevelWithItsNameEpisodeNumberAndStamp) {
    ScratchFolder files;
    const std::string file = files.File("Level05.ck2");
    ASSERT_TRUE(doc.SaveAs(file, levelfile::PlaneCoding::RunLength));
    doc.SetInfo(2, 2, 255);
    keeper.Tick(0.0);
    keeper.Tick(2.0);
    const RecoveryCopy copy = OnDisk();
    EXPECT_EQ(file, copy.fileName);
    EXPECT_EQ(2, copy.episode);
    EXPECT_EQ(5, copy.number);
    EXPECT_EQ(doc.DiskStamp(), copy.fileStamp);
    EXPECT_EQ(doc.CurrentLevel().Image().tiles, copy.image.tiles);
    EXPECT_EQ(255, copy.image.info[2 * 8 + 2]);
}

TEST_F(RecoveryKeeperTest, WriteNowCatchesAHeldGestureAndRemovesACopyNoLongerNeeded) {
    keeper.SetGestureHeld(true);
    doc.BeginStep("Paint");
    doc.SetTile(3, 3, 9);
    EXPECT_TRUE(keeper.WriteNow());
    EXPECT_EQ(9, int16_t(OnDisk().image.tiles[3 * 8 + 3]));
    doc.EndStep();
    keeper.SetGestureHeld(false);
    doc.Undo();
    // True here means that the copy was removed, not that one was written: the undo took back the
    // whole step.
    EXPECT_TRUE(keeper.WriteNow());
    EXPECT_FALSE(keeper.HoldsCopy());
}

TEST(RecoveryKeeper, AFolderThatTakesNoCopyIsToldOnceAndTheNextChangeTriesAgain) {
    ScratchFolder scratch;
    {
        std::ofstream(scratch.File("plain")) << "a file where the folder would be";
    }
    // A folder cannot be made below a plain file, so each write to this store fails.
    Store store(scratch.File("plain/state"));
    LevelDocument doc;
    doc.New(4, 4, 1, 1);
    RecoveryKeeper keeper(store, doc);
    std::vector<std::string> told;
    keeper.OnFailure = [&](const std::string& why) { told.push_back(why); };
    doc.SetTile(1, 1, 1);
    keeper.Tick(0.0);
    EXPECT_EQ(RecoveryKeeper::kNever, keeper.Tick(2.0)) << "the same level is not tried again on every tick";
    ASSERT_EQ(1u, told.size());
    EXPECT_FALSE(told[0].empty());
    doc.SetTile(2, 2, 1);
    EXPECT_DOUBLE_EQ(5.0, keeper.Tick(3.0));
    keeper.Tick(5.0);
    EXPECT_EQ(1u, told.size()) << "said once";
    std::string why;
    // WriteNow hands the reason to its caller, while KeepNow goes through OnFailure, which has
    // already spoken.
    EXPECT_FALSE(keeper.WriteNow(&why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(keeper.KeepNow());
    EXPECT_EQ(1u, told.size()) << "a copy needed at once shares the one telling";
}

TEST(RecoveryKeeper, ACopyNeededAtOnceThatFailsIsToldAndTicksAfterItSayNoMore) {
    ScratchFolder scratch;
    scratch.MakeFile("plain", "a file where the folder would be");
    Store store(scratch.File("plain/state"));
    LevelDocument doc;
    doc.New(4, 4, 1, 1);
    RecoveryKeeper keeper(store, doc);
    std::vector<std::string> told;
    keeper.OnFailure = [&](const std::string& why) { told.push_back(why); };
    doc.SetTile(1, 1, 1);
    EXPECT_FALSE(keeper.KeepNow());
    ASSERT_EQ(1u, told.size());
    doc.SetTile(2, 2, 1);
    keeper.Tick(0.0);
    keeper.Tick(2.0);
    EXPECT_EQ(1u, told.size());
}

TEST(RecoveryKeeper, AStoreThatKeepsNothingMakesAKeeperThatDoesNothing) {
    Store store("");
    LevelDocument doc;
    doc.New(4, 4, 1, 1);
    RecoveryKeeper keeper(store, doc);
    doc.SetTile(1, 1, 1);
    EXPECT_EQ(RecoveryKeeper::kNever, keeper.Tick(0.0));
    // True although no copy exists: with a store that keeps nothing there is nothing to fail.
    // HoldsCopy is the one to ask whether a copy is there.
    EXPECT_TRUE(keeper.WriteNow());
    EXPECT_FALSE(keeper.HoldsCopy());
}

}  // namespace
}  // namespace recovery
