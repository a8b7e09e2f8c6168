/*
 * Checks how Directory turns drive-letter paths into real folders and back, searches folders and
 * keeps a place on each drive. The path-splitting tests call static functions on plain strings.
 * The others share a fixture that builds a real folder tree, gives its folders drive letters
 * through a ScriptedPlatform and starts in C's folder. A test then moves either with
 * platform.ChangeWorkingDirectory, where the drive has to be worked out from the real folder, or
 * with dir.ChangeDirectory and dir.SelectDrive, where the drive it was entered from counts.
 */
#include "Directory.h"
#include "ScratchFolder.h"
#include "ScriptedPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vortale {
namespace {

// In each row directory and file joined give path again: the last slash stays with the directory,
// and a path without one is all file name.
struct PathCase {
    const char* path;
    const char* directory;
    const char* file;
};

TEST(DirectoryPaths, DirectoryAndFileNameParts) {
    const PathCase cases[] = {
        {"C:/GAMES/level01.ck1", "C:/GAMES/", "level01.ck1"},
        {"C:/GAMES/", "C:/GAMES/", ""},
        {"level01.ck1", "", "level01.ck1"},
        {"C:/", "C:/", ""},
        {"D:/a/b/Level80.CK1", "D:/a/b/", "Level80.CK1"},
        {"", "", ""},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(Directory::DirectoryPart(c.path), c.directory) << c.path;
        EXPECT_EQ(Directory::FileNamePart(c.path), c.file) << c.path;
    }
}

TEST(DirectoryPaths, NormalisedDirectory) {
    // Outer blanks go and a missing final slash is added. An empty string stays empty, since a
    // lone slash would name a root instead.
    EXPECT_EQ(Directory::NormalisedDirectory("  C:/GAMES  "), "C:/GAMES/");
    EXPECT_EQ(Directory::NormalisedDirectory("C:/"), "C:/");
    EXPECT_EQ(Directory::NormalisedDirectory("D:/keen/"), "D:/keen/");
    EXPECT_EQ(Directory::NormalisedDirectory(""), "");
}

// A system of real folders: C is the root of the tree, D a home folder inside it,
// E a volume beside it.
class DirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        c = temp.MakeFolder("c");
        d = temp.MakeFolder("c/home/me");
        e = temp.MakeFolder("vol");
        temp.MakeFolder("c/games/edit");
        // Shares its first letters with D's root, c/home/me, so comparing bare text without a
        // folder boundary would put it on D.
        temp.MakeFolder("c/home/me2");
        temp.MakeFolder("c/home/me/keen/maps");
        temp.MakeFolder("c/home/me/keen/.git");
        temp.MakeFolder("c/home/me/keen/Levels.old");
        temp.MakeFile("c/home/me/keen/LEVEL01.CK1");
        temp.MakeFile("c/home/me/keen/level02.ck1");
        temp.MakeFile("c/home/me/keen/level03.ck2");
        temp.MakeFile("c/home/me/keen/.hidden.ck1");
        // Has no extension, to show that *.* also matches names without a dot.
        temp.MakeFile("c/home/me/keen/notes");
        platform.SetDrive('C', c);
        platform.SetDrive('D', d);
        platform.SetDrive('E', e);
        platform.SetDrive('F', temp.Path() + "/missing");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on in the
        // wrong folder.
        ASSERT_TRUE(platform.ChangeWorkingDirectory(c));
    }
    // A pattern starts a search and returns its first name; an empty pattern asks for the next,
    // and an empty name ends the loop. The names are not sorted here, so the expected lists also
    // check the order FindEntries gives.
    std::vector<std::string> All(std::string_view pattern, int attribute) {
        std::vector<std::string> names;
        for (std::string name = dir.FindEntries(pattern, attribute); !name.empty(); name = dir.FindEntries("", attribute))
            names.push_back(name);
        return names;
    }
    ScratchFolder temp;
    std::string c, d, e;
    ScriptedPlatform platform;
    // Must stay below platform: members are built in declaration order, and this one is built from
    // it.
    Directory dir{platform};
};

TEST_F(DirectoryTest, CurrentDirectoryNamesTheDriveWhoseRootIsTheLongestPrefix) {
    EXPECT_EQ(dir.CurrentDirectory(), "C:/");
    ASSERT_TRUE(platform.ChangeWorkingDirectory(c + "/games/edit"));
    EXPECT_EQ(dir.CurrentDirectory(), "C:/games/edit");
    // This folder lies under the roots of both C and D; D's is the longer, so D:/keen wins over
    // C:/home/me/keen.
    ASSERT_TRUE(platform.ChangeWorkingDirectory(d + "/keen"));
    EXPECT_EQ(dir.CurrentDirectory(), "D:/keen");
    ASSERT_TRUE(platform.ChangeWorkingDirectory(d));
    EXPECT_EQ(dir.CurrentDirectory(), "D:/");
    ASSERT_TRUE(platform.ChangeWorkingDirectory(c + "/home/me2")); // not inside /home/me
    EXPECT_EQ(dir.CurrentDirectory(), "C:/home/me2");
}

TEST_F(DirectoryTest, FindDirectoriesOnlyAndNeverDotEntries) {
    ASSERT_TRUE(platform.ChangeWorkingDirectory(d + "/keen"));
    EXPECT_EQ(All("*.*", kAttributeDirectory), (std::vector<std::string>{"Levels.old", "maps"}));
}

TEST_F(DirectoryTest, FindFilesByExtensionWithoutRegardToCase) {
    ASSERT_TRUE(platform.ChangeWorkingDirectory(d + "/keen"));
    EXPECT_EQ(All("*.ck1", kAttributeFile), (std::vector<std::string>{"LEVEL01.CK1", "level02.ck1"}));
    EXPECT_EQ(All("*.CK2", kAttributeFile), (std::vector<std::string>{"level03.ck2"}));
    EXPECT_EQ(All("*.*", kAttributeFile),
              (std::vector<std::string>{"LEVEL01.CK1", "level02.ck1", "level03.ck2", "notes"}));
    EXPECT_EQ(All("*.ck1", 1), std::vector<std::string>{}); // no entry has other attribute bits
}

TEST_F(DirectoryTest, OneSearchAtATime) {
    ASSERT_TRUE(platform.ChangeWorkingDirectory(d + "/keen"));
    EXPECT_EQ(dir.FindEntries("*.*", kAttributeDirectory), "Levels.old");
    // A new pattern ends the directory search; the rest of it never shows up.
    EXPECT_EQ(dir.FindEntries("*.ck2", kAttributeFile), "level03.ck2");
    // The ck2 search has one match, so it is already used up. Asking for directories next does not
    // bring back "maps" from the first search.
    EXPECT_EQ(dir.FindEntries("", kAttributeFile), "");
    EXPECT_EQ(dir.FindEntries("", kAttributeDirectory), "");
}

TEST_F(DirectoryTest, FindInAFolderNamedByThePattern) {
    // The working directory is C's root here, so the match can only come from the folder in the
    // pattern.
    EXPECT_EQ(All("D:/KEEN/*.ck2", kAttributeFile), (std::vector<std::string>{"level03.ck2"}));
    EXPECT_EQ(All("Q:/*.*", kAttributeFile), std::vector<std::string>{});
}

TEST_F(DirectoryTest, DrivePathsBecomeRealPathsMatchingNamesWithoutCase) {
    // The result has the spelling on disk, not the one typed, so it also works where file names
    // are case-sensitive.
    EXPECT_EQ(dir.ToRealPath("D:/KEEN/level01.ck1"), d + "/keen/LEVEL01.CK1");
    EXPECT_EQ(dir.ToRealPath("d:/keen/MAPS/"), d + "/keen/maps");
    // A last name that matches nothing is kept as typed.
    EXPECT_EQ(dir.ToRealPath("C:/games/new.ck1"), c + "/games/new.ck1"); // a file yet to be written
    EXPECT_EQ(dir.ToRealPath("C:/"), c);
    EXPECT_EQ(dir.ToRealPath("games/edit"), c + "/games/edit"); // from the current directory
    EXPECT_EQ(dir.ToRealPath("C:/games/../home"), c + "/home");
    EXPECT_EQ(dir.ToRealPath("C:/.."), ""); // a root has no parent
    EXPECT_EQ(dir.ToRealPath("A:/x"), "");
}

TEST_F(DirectoryTest, RealPathsBecomeDrivePaths) {
    EXPECT_EQ(dir.ToDrivePath(d + "/keen/LEVEL01.CK1"), "D:/keen/LEVEL01.CK1");
    EXPECT_EQ(dir.ToDrivePath(e), "E:/");
    EXPECT_EQ(dir.ToDrivePath(c + "/home/me2/x"), "C:/home/me2/x");
    EXPECT_EQ(dir.ToDrivePath("games"), "C:/games"); // from the working directory
    // Lies under none of the drives' folders, so it has no drive path.
    EXPECT_EQ(dir.ToDrivePath(temp.Path() + "/elsewhere"), "");
    // The round trip returns the same text only because these paths use the disk's own spelling
    // and no final slash except at a root. D:/KEEN/level01.ck1 would come back as
    // D:/keen/LEVEL01.CK1.
    for (const std::string drivePath : {"D:/keen/LEVEL01.CK1", "C:/games/edit", "E:/"})
        EXPECT_EQ(dir.ToDrivePath(dir.ToRealPath(drivePath)), drivePath);
}

TEST_F(DirectoryTest, DrivesExistWhenTheirFolderDoes) {
    EXPECT_TRUE(dir.DriveExists('C'));
    EXPECT_TRUE(dir.DriveExists('d'));
    EXPECT_TRUE(dir.DriveExists('E'));
    EXPECT_FALSE(dir.DriveExists('F')); // its folder is gone
    EXPECT_FALSE(dir.DriveExists('A'));
    EXPECT_FALSE(dir.DriveExists('1'));
}

TEST_F(DirectoryTest, SelectDriveReturnsToTheFolderTheDriveWasLeftIn) {
    ASSERT_TRUE(dir.ChangeDirectory("games/"));
    // Only the first character counts, in either case; the colon is ignored.
    dir.SelectDrive("e:");
    EXPECT_EQ(dir.CurrentDirectory(), "E:/");
    dir.SelectDrive("[A:]"); // not a letter first: nothing
    // Neither A, which has no folder set, nor F, whose folder is missing, nor an empty string
    // moves away from E.
    dir.SelectDrive("A");
    dir.SelectDrive("F");
    dir.SelectDrive("");
    EXPECT_EQ(dir.CurrentDirectory(), "E:/");
    dir.SelectDrive("C");
    EXPECT_EQ(dir.CurrentDirectory(), "C:/games");
    // D has not been visited yet, so it opens at its root.
    dir.SelectDrive("D");
    EXPECT_EQ(dir.CurrentDirectory(), "D:/");
}

// D's root, the home folder, lies inside drive C. Entered from C it stays on C, and each
// drive comes back in the folder it was left in, also when that folder is another drive's
// root.
TEST_F(DirectoryTest, AFolderThatIsAlsoADrivesRootStaysOnTheDriveItWasEnteredFrom) {
    ASSERT_TRUE(dir.ChangeDirectory("home/"));
    ASSERT_TRUE(dir.ChangeDirectory("ME/"));
    // By longest prefix this real folder would be D:/, so the drive has to be remembered and
    // cannot be derived from the folder alone.
    EXPECT_EQ(dir.CurrentDirectory(), "C:/home/me");
    EXPECT_EQ(dir.ToRealPath("keen/level02.ck1"), d + "/keen/level02.ck1");
    const struct {
        const char* drive;
        const char* then;
    } steps[] = {{"E", "E:/"}, {"C", "C:/home/me"}, {"D", "D:/"}, {"C", "C:/home/me"}};
    for (const auto& step : steps) {
        dir.SelectDrive(step.drive);
        EXPECT_EQ(dir.CurrentDirectory(), step.then) << step.drive;
    }
    // On D the same folder is D's own; each drive keeps its own place in it.
    dir.SelectDrive("D");
    ASSERT_TRUE(dir.ChangeDirectory("keen/"));
    dir.SelectDrive("C");
    EXPECT_EQ(dir.CurrentDirectory(), "C:/home/me");
    // The same folder is a root on D, where going up fails, but an ordinary folder on C.
    EXPECT_TRUE(dir.ChangeDirectory("../"));
    EXPECT_EQ(dir.CurrentDirectory(), "C:/home") << "up from the home folder on C";
    dir.SelectDrive("D");
    EXPECT_EQ(dir.CurrentDirectory(), "D:/keen");
    // With no slash after the colon the path starts from C's remembered folder, C:/home, although
    // D is current.
    EXPECT_EQ(dir.ToRealPath("C:level01.ck1"), c + "/home/level01.ck1") << "C's folder, from D";
}

TEST_F(DirectoryTest, ChangeDirectoryRelativeAbsoluteAndUp) {
    EXPECT_TRUE(dir.ChangeDirectory("GAMES/edit/"));
    EXPECT_EQ(dir.CurrentDirectory(), "C:/games/edit");
    EXPECT_TRUE(dir.ChangeDirectory("../"));
    EXPECT_EQ(dir.CurrentDirectory(), "C:/games");
    // A path with a drive letter changes the drive as well as the folder.
    EXPECT_TRUE(dir.ChangeDirectory("D:/keen/"));
    EXPECT_EQ(dir.CurrentDirectory(), "D:/keen");
    EXPECT_FALSE(dir.ChangeDirectory("nowhere/"));
    // Names an existing file, which cannot be entered. Both failed calls leave the place at
    // D:/keen, so the next step up reaches D:/.
    EXPECT_FALSE(dir.ChangeDirectory("LEVEL01.CK1/"));
    EXPECT_TRUE(dir.ChangeDirectory("../"));
    EXPECT_FALSE(dir.ChangeDirectory("../")); // the root of D
    EXPECT_EQ(dir.CurrentDirectory(), "D:/");
    EXPECT_FALSE(dir.ChangeDirectory("A:/"));
    EXPECT_EQ(dir.CurrentDirectory(), "D:/");
}

} // namespace
} // namespace vortale
