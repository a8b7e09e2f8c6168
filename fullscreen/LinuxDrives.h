// The drive table of vortale on Linux: which real folder each drive letter stands for.
//
//   C  the file system's root "/"
//   D  the home folder
//   E..J  mounted volumes: the folders one level below /media/<user>, /run/media/<user>
//         and directly below /mnt, all of them together in sorted order, at most six
//   A, B and the letters after J are no drives.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace vortale {

using DriveTable = std::array<std::string, 26>; // root folder per letter A..Z; "" for none

// The table for a home folder and the volume folders found; volumes that are the root
// or the home folder are left out, as are repeats.
DriveTable MapLinuxDrives(const std::string& home, std::vector<std::string> volumes);

// The volume folders under the mount folders below `systemRoot` ("/" on a real system;
// tests pass a fake tree), as real paths under that root, sorted.
std::vector<std::string> FindMountedVolumes(const std::string& systemRoot = "/");

// The home folder: $HOME when it names a folder, else the user's entry in the password
// database; "" when neither gives one.
std::string HomeFolder();

// The table of this system, scanned on every call.
DriveTable ScanLinuxDrives();

// The root of a drive letter (either case) in this system's table, "" for none. The
// table is scanned on the first call and kept.
std::string LinuxDriveRoot(char letter);

} // namespace vortale
