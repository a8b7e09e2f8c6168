// The game folder as it is read, and the play copy made from it: which files belong to the
// game, their DOS names, and what a refresh copies again, keeps or removes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "GameFolder.h"
#include "PlayCopy.h"
#include "PlayTestSupport.h"

namespace {

using namespace playtest;
using play::GameFolderScan;
using play::PlayCopy;

// Keeps the scan's own order, so comparing the result with a vector checks how the files are
// sorted as well as which ones were taken.
std::vector<std::string> DosNames(const GameFolderScan& scan) {
    std::vector<std::string> names;
    for (const auto& f : scan.files) names.push_back(f.dosName);
    return names;
}


// Takes the characters as they are, with no closing zero byte, so what Prepare writes can later be
// compared with the same string.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The episode comes first and the number second: (2, 7) gives LEVEL07.CK2. The number is padded to
// two digits and the episode ends the extension.
TEST(GameNames, AreTheUpperCaseNamesTheGameReads) {
    EXPECT_EQ(play::GameProgramName(3), "KEEN3.EXE");
    EXPECT_EQ(play::GameLevelName(1, 1), "LEVEL01.CK1");
    EXPECT_EQ(play::GameLevelName(2, 7), "LEVEL07.CK2");
    EXPECT_EQ(play::GameLevelName(3, 80), "LEVEL80.CK3");
}

class GameFolderTest : public PlayTest {};

TEST_F(GameFolderTest, OnlyTheEpisodesFilesCountAndOneSpellingStandsForEach) {
    const std::string game = Folder("game");
    // Each file holds its own name as text. CK1 has no dot and .CK1 has nothing before it, so
    // neither counts, although both end in the episode's letters.
    for (const char* name : {"keen1.exe", "EGAHEAD.CK1", "Level01.ck1", "LEVEL01.CK1", "scores.ck1", "KEEN2.EXE",
                             "LEVEL01.CK2", "1til0000.bmp", "readme.txt", "CK1", ".CK1"})
        WriteText(game + "/" + name, name);
    fs::create_directories(game + "/SAVES.CK1");  // a folder, not a file of the game
    // A link that leads to a real file does count, and under the link's own name: EGALATCH.CK1 is
    // in the list expected below.
    fs::create_symlink(game + "/EGAHEAD.CK1", game + "/EGALATCH.CK1");
    fs::create_symlink(game + "/gone.ck1", game + "/LEVEL09.CK1");  // leads nowhere: not a file of the game

    const GameFolderScan scan = play::ScanGameFolder(game, 1);
    ASSERT_TRUE(scan.CanPlay()) << scan.Problem(game, 1);
    // The program keeps its spelling on disk, which a case-sensitive system needs to open it. Only
    // dosName is in upper case.
    EXPECT_EQ(scan.program, "keen1.exe");
    // The order is that of the DOS names. By the spellings on disk, keen1.exe would come after
    // LEVEL01.CK1, since small letters sort after capitals.
    EXPECT_EQ(DosNames(scan),
              (std::vector<std::string>{"EGAHEAD.CK1", "EGALATCH.CK1", "KEEN1.EXE", "LEVEL01.CK1", "SCORES.CK1"}));
    // Of LEVEL01.CK1 and Level01.ck1 the first in byte order is the one DOS gets.
    const auto level = std::find_if(scan.files.begin(), scan.files.end(),
                                    [](const play::GameFile& f) { return f.dosName == "LEVEL01.CK1"; });
    // The names first differ at their second letter, and E (0x45) comes before e (0x65), so the
    // spelling in capitals wins.
    EXPECT_EQ(level->name, "LEVEL01.CK1");
}

// The folder holds a level of episode 1 but only the program of episode 2, so a scan for episode 1
// must not take the level alone as enough to play.
TEST_F(GameFolderTest, SaysWhyAFolderCannotBePlayedFrom) {
    const std::string other = Folder("episode2");
    WriteText(other + "/KEEN2.EXE", "x");
    WriteText(other + "/LEVEL01.CK1", "x");
    // Path only builds the name, while Folder would also create it, and this folder has to be
    // absent.
    const std::string missing = Path("no-such-folder");
    struct Case {
        std::string folder;
        GameFolderScan::Outcome outcome;
        std::string problem;
    } cases[] = {
        {"", GameFolderScan::NoFolder, "no folder is set for Keen 1"},
        {other, GameFolderScan::NoProgram,
         other + ": no KEEN1.EXE here, so Keen 1 cannot be played from this folder"},
        {missing, GameFolderScan::Unreadable, missing + ": cannot read the folder: No such file or directory"},
        {other + "/KEEN2.EXE", GameFolderScan::Unreadable,
         other + "/KEEN2.EXE: cannot read the folder: Not a directory"},
    };
    for (const Case& c : cases) {
        const GameFolderScan scan = play::ScanGameFolder(c.folder, 1);
        EXPECT_EQ(scan.outcome, c.outcome) << c.folder;
        // Problem is given the same folder and episode as the scan, because its text names both.
        EXPECT_EQ(scan.Problem(c.folder, 1), c.problem);
    }
}

// The copy without DOSBox: Prepare as a play does it, and changes made by hand where the
// game or the user would make them.
class PlayCopyTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        game = Folder("game");
        for (const char* name : {"KEEN1.EXE", "EGAHEAD.CK1", "LEVEL01.CK1", "LEVEL02.CK1", "SCORES.CK1"})
            WriteText(game + "/" + name, std::string("game's ") + name);
    }
    // One play: lock, refresh, write the level, let go.
    ::testing::AssertionResult Play(const std::string& folder, const std::string& levelName, const std::string& level) {
        PlayCopy copy(Path("cache"), 1);
        std::string why;
        if (copy.Lock(why) != PlayCopy::LockOutcome::Locked) return ::testing::AssertionFailure() << "lock: " << why;
        const GameFolderScan scan = play::ScanGameFolder(folder, 1);
        const Bytes bytes = Text(level);
        const play::FileResult r = copy.Prepare(folder, scan.files, levelName, bytes);
        if (!r) return ::testing::AssertionFailure() << r.message;
        return ::testing::AssertionSuccess();
    }
    std::string InCopy(const std::string& name) const { return ReadText(CopyFolder(1) + "/" + name); }
    static std::string ReadText(const std::string& path) {
        const Bytes b = ReadBytes(path);
        return std::string(b.begin(), b.end());
    }

    std::string game;
};

TEST_F(PlayCopyTest, FirstPlayCopiesTheGameUnderDosNamesAndReplacesEverySpellingOfTheLevel) {
    // With the game's own file in small letters, LEVEL01.CK1 in the copy can only be a name the
    // play gave it.
    fs::rename(game + "/LEVEL01.CK1", game + "/level01.ck1");
    WriteText(game + "/notes.txt", "not the game's");
    // A spelling the copy might hold from before, and a link that leads back into the game.
    fs::create_directories(CopyFolder(1));
    WriteText(CopyFolder(1) + "/Level01.Ck1", "stale");
    // Writing the level through this link would overwrite the game's own level01.ck1. The snapshot
    // taken next would show that.
    fs::create_symlink(game + "/level01.ck1", CopyFolder(1) + "/LEVEL01.CK1");
    const auto before = Snapshot(game);

    ASSERT_TRUE(Play(game, "LEVEL01.CK1", "played level"));
    // The set must match exactly, so it also shows that notes.txt was not copied and that the
    // stale Level01.Ck1 is gone.
    EXPECT_EQ(Names(CopyFolder(1)),
              (std::set<std::string>{"EGAHEAD.CK1", "KEEN1.EXE", "LEVEL01.CK1", "LEVEL02.CK1", "SCORES.CK1"}));
    EXPECT_EQ(InCopy("LEVEL01.CK1"), "played level");
    EXPECT_EQ(InCopy("LEVEL02.CK1"), "game's LEVEL02.CK1");
    EXPECT_EQ(Snapshot(game), before);
}

TEST_F(PlayCopyTest, ARefreshTakesWhatChangedInTheGameFolderAndKeepsWhatTheGameWrote) {
    ASSERT_TRUE(Play(game, "LEVEL02.CK1", "level 2 as played"));
    // What the game writes into its folder: its high scores, a saved game.
    WriteText(CopyFolder(1) + "/SCORES.CK1", "scores of the play");
    // The game folder has no file of this name. A refresh that removed whatever the game folder
    // lacks would delete the saved game.
    WriteText(CopyFolder(1) + "/SAVEGAM1.CK1", "saved game");
    // What the user changes in the game folder meanwhile.
    WriteText(game + "/EGAHEAD.CK1", "game's EGAHEAD.CK1, patched");
    // The first play copied this file, so the refresh has to take it out of the copy as well.
    fs::remove(game + "/LEVEL01.CK1");
    WriteText(game + "/LEVEL03.CK1", "game's LEVEL03.CK1");

    ASSERT_TRUE(Play(game, "LEVEL05.CK1", "level 5 as played"));
    // The two score files differ, but the one in the game folder has not changed since it was
    // copied, so the game's newer scores stay.
    EXPECT_EQ(InCopy("SCORES.CK1"), "scores of the play");
    EXPECT_EQ(InCopy("SAVEGAM1.CK1"), "saved game");
    // The patched text is longer than the old one, so the change shows in the size too, even if
    // the file times were too coarse to tell the writes apart.
    EXPECT_EQ(InCopy("EGAHEAD.CK1"), "game's EGAHEAD.CK1, patched");
    EXPECT_EQ(InCopy("LEVEL02.CK1"), "game's LEVEL02.CK1");  // the level played before is the game's again
    EXPECT_EQ(InCopy("LEVEL03.CK1"), "game's LEVEL03.CK1");
    EXPECT_EQ(InCopy("LEVEL05.CK1"), "level 5 as played");
    EXPECT_FALSE(fs::exists(CopyFolder(1) + "/LEVEL01.CK1"));

    // A level played under a number the game folder has no file of goes again next time.
    ASSERT_TRUE(Play(game, "LEVEL02.CK1", "level 2 again"));
    // Neither LEVEL05.CK1 nor SAVEGAM1.CK1 is in the game folder. The first was put here by a play
    // and goes, the second was written by the game and stays.
    EXPECT_FALSE(fs::exists(CopyFolder(1) + "/LEVEL05.CK1"));
    EXPECT_EQ(InCopy("LEVEL02.CK1"), "level 2 again");
    EXPECT_EQ(InCopy("SAVEGAM1.CK1"), "saved game");
}

TEST_F(PlayCopyTest, AnotherGameFolderReplacesEveryFileThatCameFromTheFirst) {
    ASSERT_TRUE(Play(game, "LEVEL01.CK1", "played"));
    WriteText(CopyFolder(1) + "/SAVEGAM1.CK1", "saved game");
    const std::string other = Folder("other-game");
    // This folder has no levels, so a LEVEL02.CK1 still in the copy afterwards would be left over
    // from the first folder.
    for (const char* name : {"KEEN1.EXE", "EGAHEAD.CK1", "SCORES.CK1"}) WriteText(other + "/" + name, std::string("other ") + name);

    ASSERT_TRUE(Play(other, "LEVEL01.CK1", "played"));
    // LEVEL01.CK1 is the level played and SAVEGAM1.CK1 came from neither folder, so both stay.
    // LEVEL02.CK1 came from the first folder and is gone.
    EXPECT_EQ(Names(CopyFolder(1)),
              (std::set<std::string>{"EGAHEAD.CK1", "KEEN1.EXE", "LEVEL01.CK1", "SAVEGAM1.CK1", "SCORES.CK1"}));
    // A refresh from the same folder would have kept the scores in the copy. From another folder
    // they are replaced like any other file.
    EXPECT_EQ(InCopy("SCORES.CK1"), "other SCORES.CK1");
    EXPECT_EQ(InCopy("KEEN1.EXE"), "other KEEN1.EXE");
}

TEST_F(PlayCopyTest, TheSameGameFolderSpelledAnotherWayKeepsWhatTheGameWrote) {
    ASSERT_TRUE(Play(game, "LEVEL01.CK1", "played"));
    WriteText(CopyFolder(1) + "/SCORES.CK1", "scores of the play");
    fs::create_symlink(game, Path("link-to-game"));
    // The current folder belongs to the whole process, so it is remembered here and set back after
    // the loop.
    const std::string here = fs::current_path().string();
    fs::current_path(root_);
    // The last spelling is relative and leads to the game only because the current folder is now
    // the scratch folder. If any spelling were taken for another folder, the game's scores would
    // replace those of the play.
    for (const std::string& spelling : {game + "/", game + "/./", Path("link-to-game"), std::string("game")}) {
        ASSERT_TRUE(Play(spelling, "LEVEL01.CK1", "played")) << spelling;
        EXPECT_EQ(InCopy("SCORES.CK1"), "scores of the play") << spelling;
    }
    fs::current_path(here);
}

TEST_F(PlayCopyTest, ADamagedRecordCopiesEverythingAgain) {
    ASSERT_TRUE(Play(game, "LEVEL01.CK1", "played"));
    // With a sound record this change would be kept, as the scores are in the tests above. Its
    // return to the game's text shows that the record was not used.
    WriteText(CopyFolder(1) + "/EGAHEAD.CK1", "changed in the copy");
    WriteText(Path("cache/tessarine/play/keen1.copied"), "copied\tbroken\n\x01\x02");
    ASSERT_TRUE(Play(game, "LEVEL01.CK1", "played"));
    EXPECT_EQ(InCopy("EGAHEAD.CK1"), "game's EGAHEAD.CK1");
}

TEST_F(PlayCopyTest, NamesInADamagedRecordNeverReachOutsideTheCopy) {
    ASSERT_TRUE(Play(game, "LEVEL01.CK1", "played"));
    // Files beside the copy and above it, which a record naming paths would remove as
    // files that left the game folder.
    const std::string beside = Path("cache/tessarine/play/keen1.lock.keep"), above = Path("cache/keep");
    WriteText(beside, "keep");
    WriteText(above, "keep");
    // The folder line names the right game, so the record is not set aside as that of another
    // folder. Seen from the copy in play/keen1, ../keen1.lock.keep is the file beside it and
    // ../../../keep climbs through play and tessarine to cache/keep. The names .. and . stand for
    // folders themselves.
    WriteText(Path("cache/tessarine/play/keen1.copied"), "folder\t" + game +
                                                            "\ncopied\t1\t2\t3\t../keen1.lock.keep\n"
                                                            "played\t../../../keep\nplayed\t..\ncopied\t1\t2\t3\t.\n");
    ASSERT_TRUE(Play(game, "LEVEL02.CK1", "played"));
    EXPECT_EQ(ReadText(beside), "keep");
    EXPECT_EQ(ReadText(above), "keep");
    // The bad names do not stop the play either: the level still arrives.
    EXPECT_EQ(InCopy("LEVEL02.CK1"), "played");
}

TEST_F(PlayCopyTest, OnePlayAtATimePerEpisode) {
    const std::string cache = Path("cache");
    PlayCopy first(cache, 1), second(cache, 1), otherEpisode(cache, 2);
    std::string why;
    EXPECT_FALSE(first.Running());
    ASSERT_EQ(first.Lock(why), PlayCopy::LockOutcome::Locked) << why;
    EXPECT_TRUE(second.Running());
    EXPECT_EQ(second.Lock(why), PlayCopy::LockOutcome::Busy);
    EXPECT_EQ(otherEpisode.Lock(why), PlayCopy::LockOutcome::Locked) << why;
    // Prepare without the lock writes nothing.
    EXPECT_FALSE(PlayCopy(cache, 3).Prepare(game, play::ScanGameFolder(game, 1).files, "LEVEL01.CK1", Text("x")));
    EXPECT_FALSE(fs::exists(CopyFolder(3)));
}

TEST_F(PlayCopyTest, TheCacheFolderComesFromXdgOrHome) {
    struct Case {
        const char* cache;  // nullptr: unset
        const char* home;
        std::string root;
    } cases[] = {
        {"/var/tmp/c", "/home/u", "/var/tmp/c"},
        {nullptr, "/home/u", "/home/u/.cache"},
        {"", "/home/u", "/home/u/.cache"},
        {"relative/cache", "/home/u", "/home/u/.cache"},  // only an absolute path counts
    };
    for (const Case& c : cases) {
        if (c.cache)
            ::setenv("XDG_CACHE_HOME", c.cache, 1);
        else
            ::unsetenv("XDG_CACHE_HOME");
        ::setenv("HOME", c.home, 1);
        std::string why;
        const std::string cache = play::PlayCache(why);
        EXPECT_EQ(cache, c.root) << (c.cache ? c.cache : "(unset)");
        EXPECT_EQ(PlayCopy(cache, 2).Folder(), c.root + "/tessarine/play/keen2");
    }
}

// The folders from the cache down to the copy are the program's own: a link among them,
// which could lead into the game folder itself, is refused before anything is written.
TEST_F(PlayCopyTest, AFolderOfTheCopyThatIsALinkIsRefusedAndNothingIsWrittenThroughIt) {
    struct Case {
        std::string link;    // below the cache folder, a link to the game folder
        std::string failed;  // the step named
        bool atLock;         // refused already when the lock is taken
    } cases[] = {
        {"tessarine/play/keen1", "tessarine/play/keen1", false},
        {"tessarine/play", "tessarine/play", true},
        {"tessarine", "tessarine", true},
    };
    const auto before = Snapshot(game);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        fs::remove_all(Path("cache"));
        fs::create_directories(fs::path(Path("cache/" + c.link)).parent_path());
        fs::create_symlink(game, Path("cache/" + c.link));
        PlayCopy copy(Path("cache"), 1);
        std::string why;
        const std::string refusal = Path("cache/" + c.failed) + " is a symbolic link; the play copy is kept only in real folders";
        if (c.atLock) {
            EXPECT_EQ(copy.Lock(why), PlayCopy::LockOutcome::Failed);
            EXPECT_EQ(why, refusal);
        } else {
            ASSERT_EQ(copy.Lock(why), PlayCopy::LockOutcome::Locked) << why;
            const play::FileResult r = copy.Prepare(game, play::ScanGameFolder(game, 1).files, "LEVEL05.CK1", Text("x"));
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.message, refusal);
        }
        EXPECT_EQ(Snapshot(game), before);
    }
    // The cache folder itself is the user's to place, through a link too.
    fs::remove_all(Path("cache"));
    const std::string elsewhere = Folder("elsewhere");
    fs::create_symlink(elsewhere, Path("cache"));
    ASSERT_TRUE(Play(game, "LEVEL05.CK1", "played"));
    EXPECT_EQ(ReadText(elsewhere + "/tessarine/play/keen1/LEVEL05.CK1"), "played");
    EXPECT_EQ(Snapshot(game), before);
}

// A folder of the copy that another user owns (made for them, or left by them) is not
// taken either.
TEST_F(PlayCopyTest, AFolderOfTheCopyOwnedByAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to give a folder to another user";
    fs::create_directories(CopyFolder(1));
    ASSERT_EQ(::chown(CopyFolder(1).c_str(), 65534, 65534), 0);
    PlayCopy copy(Path("cache"), 1);
    std::string why;
    ASSERT_EQ(copy.Lock(why), PlayCopy::LockOutcome::Locked) << why;
    const play::FileResult r = copy.Prepare(game, play::ScanGameFolder(game, 1).files, "LEVEL05.CK1", Text("x"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, CopyFolder(1) + " belongs to another user; the play copy is kept only in folders of the user's own");
    EXPECT_TRUE(Names(CopyFolder(1)).empty());
}

// The record and the lock beside the copy are never written through a link either.
TEST_F(PlayCopyTest, ALinkInPlaceOfTheRecordIsReplacedAndWhatItLedToIsKept) {
    const std::string users = Path("users.txt");
    WriteText(users, "the user's");
    fs::create_directories(Path("cache/tessarine/play"));
    fs::create_symlink(users, Path("cache/tessarine/play/keen1.copied"));
    ASSERT_TRUE(Play(game, "LEVEL05.CK1", "played"));
    EXPECT_EQ(ReadText(users), "the user's");
    EXPECT_FALSE(fs::is_symlink(Path("cache/tessarine/play/keen1.copied")));
    EXPECT_NE(ReadText(Path("cache/tessarine/play/keen1.copied")).find("played\tLEVEL05.CK1"), std::string::npos);

    fs::create_symlink(Path("made-by-lock"), Path("cache/tessarine/play/keen2.lock"));
    PlayCopy copy(Path("cache"), 2);
    std::string why;
    EXPECT_EQ(copy.Lock(why), PlayCopy::LockOutcome::Failed);
    EXPECT_FALSE(fs::exists(Path("made-by-lock")));
}

}  // namespace
