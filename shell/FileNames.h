// File names as tessarine holds them. On Linux a file name is a string of bytes that need
// not be UTF-8, while Qt keeps names as text and turns every byte it cannot read into the
// same replacement character, which then names no file at all. These conversions lose
// nothing: a byte that is not part of valid UTF-8 becomes the lone code unit
// U+DC80..U+DCFF of the same low byte (a value no valid UTF-8 decodes to) and goes back
// to that byte. Every name handed to the file system passes through FileNameBytes.
#pragma once

#include <QString>

#include <string>
#include <string_view>

// Bytes of a file name (a command-line argument, a name read from a file) as a QString.
QString FileNameFromBytes(std::string_view bytes);

// The bytes a QString made by FileNameFromBytes came from; for any other text its UTF-8.
std::string FileNameBytes(const QString& name);

// The name for a caption or a message: each byte that was not UTF-8 shows as U+FFFD.
QString FileNameForDisplay(const QString& name);

// name made absolute against the current folder and cleaned of "." and ".." parts, as
// QFileInfo::absoluteFilePath does, but without the trip through Qt's conversion that a
// relative name takes there, and with ".." meaning what the system makes of it: the part
// up to the last ".." is resolved through its links (link/../x, with link -> other/dir,
// is other/x), the rest is kept as written.
QString AbsoluteFileName(const QString& name);
