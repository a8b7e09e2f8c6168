/*
 * Checks how Linux folders become drive letters. MapLinuxDrives is given the home and volume paths
 * as plain strings and returns a table indexed by letter minus 'A', in which an empty string marks
 * a letter without a folder. FindMountedVolumes is run on folders built in a ScratchFolder, whose
 * path stands in for the system's root.
 */
#include "LinuxDrives.h"
#include "ScratchFolder.h"
#include "ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace vortale {
namespace {

TEST(LinuxDrives, RootHomeThenVolumesInSortedOrder) {
    // The volumes are out of order and two paths end in a slash, which the table drops.
    const DriveTable table = MapLinuxDrives("/home/me/", {"/mnt/usb", "/run/media/me/cam", "/media/me/DISK/"});
    EXPECT_EQ(table['A' - 'A'], "");
    EXPECT_EQ(table['B' - 'A'], "");
    EXPECT_EQ(table['C' - 'A'], "/");
    EXPECT_EQ(table['D' - 'A'], "/home/me");
    EXPECT_EQ(table['E' - 'A'], "/media/me/DISK");
    EXPECT_EQ(table['F' - 'A'], "/mnt/usb");
    EXPECT_EQ(table['G' - 'A'], "/run/media/me/cam");
    EXPECT_EQ(table['H' - 'A'], "");
}

TEST(LinuxDrives, AtMostSixVolumesAndNoRepeats) {
    std::vector<std::string> volumes;
    // Eight volumes in reverse order, so the six kept, on E to J, must be the first after sorting.
    for (char v = 'h'; v >= 'a'; --v) volumes.push_back(std::string("/mnt/") + v);
    volumes.push_back("/mnt/a");
    volumes.push_back("/home/me");
    volumes.push_back("/");
    const DriveTable table = MapLinuxDrives("/home/me", volumes);
    const char* expected[] = {"/mnt/a", "/mnt/b", "/mnt/c", "/mnt/d", "/mnt/e", "/mnt/f"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(table[size_t('E' - 'A' + i)], expected[i]);
    for (char letter = 'K'; letter <= 'Z'; ++letter) EXPECT_EQ(table[size_t(letter - 'A')], "") << letter;
}

TEST(LinuxDrives, WithoutAHomeThereIsNoDriveD) {
    const DriveTable table = MapLinuxDrives("", {"/mnt/usb"});
    EXPECT_EQ(table['D' - 'A'], "");
    // The volumes still start at E and do not move up to the free D.
    EXPECT_EQ(table['E' - 'A'], "/mnt/usb");
}

TEST(LinuxDrives, VolumesAreFoundAtTheirMountDepth) {
    ScratchFolder root;
    root.MakeFolder("media/me/DISK");
    root.MakeFolder("media/me/STICK");
    root.MakeFolder("media/you");  // a user folder without volumes
    root.MakeFile("media/me/notes"); // not a folder
    root.MakeFolder("mnt/usb/deeper");
    root.MakeFolder("mnt/.snapshots");
    root.MakeFolder("run/media/me/cam");
    const std::string r = root.Path();
    // Volumes lie two levels below media and run/media but one below mnt, so "deeper" is not
    // listed, nor is the name that starts with a dot.
    EXPECT_EQ(FindMountedVolumes(r), (std::vector<std::string>{r + "/media/me/DISK", r + "/media/me/STICK",
                                                               r + "/mnt/usb", r + "/run/media/me/cam"}));
}

TEST(LinuxDrives, MissingMountFoldersGiveNoVolumes) {
    ScratchFolder root;
    EXPECT_TRUE(FindMountedVolumes(root.Path()).empty());
}

} // namespace
} // namespace vortale
