/*
 * Finds, checks and decodes an episode's tile table, and answers questions about its tiles.
 * ReadTileProperties picks the file and passes its bytes to TilePropertiesFromTileInfo or
 * TilePropertiesFromProgram; both settle the tile count with CheckTileCount first and end in
 * Found, which decodes the planes and builds the TileProperties. A table file is accepted by its
 * exact size, while a program is searched at known places and the bytes there are judged by their
 * values. Failures return a message and leave the result's table unknown. The animation loops are
 * worked out once, in the constructor, so later lookups are plain indexing.
 */
#include "TileProperties.h"

#include <algorithm>

#include "FileLookup.h"
#include "InputFile.h"
#include "Lzexe.h"

// tileCount_ is declared before entries_ in the class and so is initialised first, while the
// parameter still holds its elements. Swapping the two members would clamp against a moved-from
// vector and give a tile count of 0.
TileProperties::TileProperties(int episode, std::vector<TileProperty> entries, int tileCount)
    : episode_(episode), tileCount_(std::clamp(tileCount, 0, static_cast<int>(entries.size()))),
      entries_(std::move(entries)) {
    loopStart_.assign(static_cast<size_t>(tileCount_), -1);
    // The game's own scan: a loop's other members are skipped whatever their values say.
    for (int tile = 0; tile < tileCount_;) {
        // With value 4 at tile 4, tiles 4..7 get loop start 4 and the scan resumes at 8, so a 2
        // stored at tile 5 has no effect. With 10 tiles, a 4 at tile 8 would end at 12, so tile 8
        // stays still and tile 9 is looked at on its own.
        const int frames = entries_[static_cast<size_t>(tile)].animation;
        if ((frames == 2 || frames == 4) && tile + frames <= tileCount_) {
            for (int k = 0; k < frames; ++k)
                loopStart_[static_cast<size_t>(tile + k)] = tile;
            tile += frames;
        } else {
            ++tile;
        }
    }
}

// Bounded by the entries, not by the tile count: in episode 3 with 624 tiles, tile 700 has an
// entry here although AnimatedTile treats it as still. The pointer is into this table and lasts no
// longer than it.
const TileProperty* TileProperties::Find(int tile) const {
    if (tile < 0 || tile >= EntryCount())
        return nullptr;
    return &entries_[static_cast<size_t>(tile)];
}

// A tile outside the table, or in no loop, is returned unchanged, so callers can pass whatever a
// cell holds.
int TileProperties::AnimatedTile(int tile, int slot) const {
    if (tile < 0 || tile >= tileCount_)
        return tile;
    const int start = loopStart_[static_cast<size_t>(tile)];
    if (start < 0)
        return tile;
    const int frames = entries_[static_cast<size_t>(start)].animation;
    // Every member of a loop cycles from its own position. In a four-tile loop at 4, tile 6 in
    // slot 3 shows 4 + (2 + 3) % 4 = 5; in a two-tile loop at 4, tile 4 in slot 3 shows 4 + 3 % 2
    // = 5. The mask brings the slot into 0..3, negative values included.
    return start + (tile - start + (slot & 3)) % frames;
}

// The array follows the order of the codes 6..10, so 8 reads index 2 and gives 200. No entry is 0,
// which lets BehaviourName take 0 as "not a points item".
int TileProperties::PointsOf(int16_t behaviour) {
    static constexpr int kPoints[] = {500, 100, 200, 1000, 5000};
    if (behaviour < tilebehaviour::kPoints500 || behaviour > tilebehaviour::kPoints5000)
        return 0;
    return kPoints[behaviour - tilebehaviour::kPoints500];
}

int TileProperties::Points(int tile) const {
    const TileProperty* property = Find(tile);
    return property ? PointsOf(property->behaviour) : 0;
}

// Runs of consecutive codes are handled by arithmetic before the switch: 3 gives "door 2" and 19
// gives "key 2". Codes that mean something in one episode only give an empty name in the others.
std::string TileProperties::BehaviourName(int16_t behaviour, int episode) {
    using namespace tilebehaviour;
    if (const int points = PointsOf(behaviour))
        return std::to_string(points) + " points";
    if (behaviour >= kDoor1 && behaviour < kDoor1 + 4)
        return "door " + std::to_string(behaviour - kDoor1 + 1);
    if (behaviour >= kKey1 && behaviour < kKey1 + 4)
        return "key " + std::to_string(behaviour - kKey1 + 1);
    switch (behaviour) {
    case kNothing: return "";
    case kMasked: return "masked foreground";
    case kDeadly: return "deadly";
    case kJoystick: return episode == 1 ? "joystick" : "";
    case kBattery: return episode == 1 ? "battery" : "";
    case kVacuum: return episode == 1 ? "vacuum cleaner" : "";
    case kWhiskey: return episode == 1 ? "whiskey" : "";
    case kRaygun: return "raygun";
    case kPogo: return "pogo stick";
    case kExit: return "exit";
    case kMessage: return "message";
    case kLightSwitch: return "light switch";
    case kTeleporter: return "teleporter";
    case kSwitchOn: return "switch on";
    case kSwitchOff: return "switch off";
    case kAnkh: return episode == 3 ? "ankh" : "";
    case kAmmo: return episode == 3 ? "ammo clip" : "";
    default: break;
    }
    // Any other negative value is drawn in front, as -1 is.
    if (behaviour < 0)
        return "foreground";
    return "";
}

// Words the usual combinations first and lists single sides only when some of left, right and
// bottom are open. Top 2 with all three closed gives "smooth top, blocking sides"; top 2 with left
// and bottom gives "smooth top, blocking left and bottom".
std::string TileProperties::SidesName(const TileProperty& p) {
    const bool sides = p.right != 0 && p.left != 0 && p.bottom != 0;
    const char* top = nullptr;
    switch (p.top) {
    case 0: break;
    case 2: top = "smooth top"; break;
    case 3: top = "ice top"; break;
    // Other non-zero values, 1 and 4 among them, block from above; the joined phrase below is kept
    // for exactly 1.
    default: top = "blocking top"; break;
    }
    if (p.top == 1 && sides)
        return "blocking top and sides";
    std::string text = top ? top : "";
    if (sides)
        return text.empty() ? "blocking sides and bottom" : text + ", blocking sides";
    // At most two names are collected, since all three sides closed has already returned.
    std::vector<const char*> blocked;
    if (p.left != 0) blocked.push_back("left");
    if (p.right != 0) blocked.push_back("right");
    if (p.bottom != 0) blocked.push_back("bottom");
    if (blocked.empty())
        return text;
    if (!text.empty())
        text += ", ";
    text += "blocking ";
    for (size_t i = 0; i < blocked.size(); ++i) {
        if (i > 0)
            text += i + 1 == blocked.size() ? " and " : ", ";
        text += blocked[i];
    }
    return text;
}

// Either part may be empty, and the comma is added only between two that are not. With no table,
// Find returns nullptr for every tile, so the text is empty.
std::string TileProperties::Describe(int tile) const {
    const TileProperty* property = Find(tile);
    if (!property)
        return "";
    std::string behaviour = BehaviourName(property->behaviour, episode_);
    const std::string sides = SidesName(*property);
    if (behaviour.empty())
        return sides;
    if (!sides.empty())
        behaviour += ", " + sides;
    return behaviour;
}

// The inverse of DecodeTileTable, except that an animation value of 0 was turned into 1 on reading
// and is written back as 1.
std::vector<uint8_t> EncodeTileTable(std::span<const TileProperty> entries) {
    const size_t n = entries.size();
    std::vector<uint8_t> bytes(n * 12);
    auto put = [&](size_t plane, size_t entry, uint16_t word) {
        // Words are grouped by plane, not by tile: with 611 entries, tile 5's behaviour is at byte
        // 2 * (1 * 611 + 5) = 1232. The low byte goes first whatever the machine's byte order.
        const size_t at = 2 * (plane * n + entry);
        bytes[at] = static_cast<uint8_t>(word & 0xFF);
        bytes[at + 1] = static_cast<uint8_t>(word >> 8);
    };
    for (size_t t = 0; t < n; ++t) {
        const TileProperty& p = entries[t];
        put(0, t, p.animation);
        put(1, t, static_cast<uint16_t>(p.behaviour));
        put(2, t, p.top);
        put(3, t, p.right);
        put(4, t, p.bottom);
        put(5, t, p.left);
    }
    return bytes;
}

int TileTableEntries(int episode) {
    switch (episode) {
    case 1: return 611;
    case 2: return 689;
    case 3: return 715;
    default: return 0;
    }
}

// Differs from TileTableEntries for episode 3 alone, whose table has 91 entries past the last
// graphics tile.
int GameTileCount(int episode) {
    switch (episode) {
    case 1: return 611;
    case 2: return 689;
    case 3: return 624;
    default: return 0;
    }
}

// The array is static, so the returned span stays valid after the call. Its order is the order of
// the search, and the first match supplies the place reported to the user.
std::span<const TileTablePlace> TileTablePlaces(int episode) {
    static constexpr TileTablePlace kPlaces[3][2] = {
        {{"1.31", 0x130F8}, {"1.1", 0x131F8}},
        {{"1.31", 0x17828}, {"1.1", 0x17938}},
        {{"1.31", 0x198C8}, {"1.1", 0x199F8}},
    };
    if (episode < 1 || episode > 3) return {};
    return kPlaces[episode - 1];
}

namespace {

constexpr uint64_t kMaxProgramBytes = 2 << 20; // a packed or unpacked game program is far smaller

// Little-endian: bytes 02 01 give 0x0102. Both at and at + 1 must lie within b; the callers ensure
// this by cutting the span to 12 bytes per entry beforehand.
uint16_t WordAt(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// Needs at least 12 * n bytes. Plane k of tile t is the word at k * n + t, so n has to be the
// table's full length, not the number of graphics tiles, or every plane after the first would be
// read from the wrong place.
std::vector<TileProperty> DecodeTileTable(std::span<const uint8_t> bytes, size_t n) {
    std::vector<TileProperty> entries(n);
    for (size_t t = 0; t < n; ++t) {
        TileProperty& p = entries[t];
        p.animation = WordAt(bytes, 2 * t);
        // A stored 0 means a still tile, the same as 1.
        if (p.animation == 0) p.animation = 1;
        p.behaviour = static_cast<int16_t>(WordAt(bytes, 2 * (n + t)));
        p.top = WordAt(bytes, 2 * (2 * n + t));
        p.right = WordAt(bytes, 2 * (3 * n + t));
        p.bottom = WordAt(bytes, 2 * (4 * n + t));
        p.left = WordAt(bytes, 2 * (5 * n + t));
    }
    return entries;
}

// Whether the bytes read as a table of n entries hold, for the first `judged` tiles, only
// values the game gives a meaning to, loops that end within those tiles, and not one
// record for all: other bytes of a program practically never do.
bool LooksLikeTileTable(std::span<const uint8_t> bytes, size_t n, size_t judged) {
    auto word = [&](size_t plane, size_t t) { return WordAt(bytes, 2 * (plane * n + t)); };
    // A run of zero bytes passes all the value checks below, since 0 is allowed in each plane.
    // Requiring one tile to differ from tile 0 is what rejects it.
    bool varied = false;
    for (size_t t = 0; t < judged; ++t) {
        const uint16_t frames = word(0, t);
        const int16_t behaviour = static_cast<int16_t>(word(1, t));
        if (!(frames == 0 || frames == 1 || frames == 2 || frames == 4)) return false;
        // The limits are a little wider than the named values, which end at 28 for behaviours and
        // 3 for tops.
        if (behaviour < -2 || behaviour > 31 || word(2, t) > 4) return false;
        for (size_t plane = 3; plane < 6; ++plane)
            if (word(plane, t) > 1) return false;
        if (!varied && t > 0)
            for (size_t plane = 0; plane < 6 && !varied; ++plane) varied = word(plane, t) != word(plane, 0);
    }
    // Walks the loops as the constructor does, but here a loop that runs over the end rejects the
    // table: with 611 judged tiles, a 4 at tile 609 would end at 613. It is a separate pass
    // because members inside a loop must not start loops of their own.
    for (size_t t = 0; t < judged;) {
        const uint16_t frames = word(0, t);
        if (frames == 2 || frames == 4) {
            if (t + frames > judged) return false;
            t += frames;
        } else {
            ++t;
        }
    }
    return varied;
}

// Digits come out lowest first and are put in front of the text; the do loop makes 0 print as
// "0x0".
std::string Hex(uint32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 15]);
        value >>= 4;
    } while (value != 0);
    return "0x" + text;
}

// The tile count the caller gives, or the released game's; a table that cannot hold the
// tiles is refused.
bool CheckTileCount(int episode, int& tileCount, const std::string& name, TilePropertiesResult& result) {
    const int entries = TileTableEntries(episode);
    if (entries == 0) {
        result.message = name + ": episode " + std::to_string(episode) + " has no tile table";
        return false;
    }
    // The default is filled in before the comparison and goes back to the caller through the
    // reference, so later steps see a real count. For episode 3 a 0 becomes 624 and a given 700
    // passes; for episode 2, 700 exceeds the 689 entries and fails.
    if (tileCount <= 0) tileCount = GameTileCount(episode);
    if (tileCount > entries) {
        result.message = name + ": the table holds " + std::to_string(entries) + " tiles, fewer than the " +
                         std::to_string(tileCount) + " of the episode's graphics";
        return false;
    }
    return true;
}

std::string SizeMessage(const std::string& name, uint64_t size, int episode) {
    const int entries = TileTableEntries(episode);
    return name + ": " + std::to_string(size) + " bytes, but episode " + std::to_string(episode) + "'s table is " +
           std::to_string(entries * 12) + " (" + std::to_string(entries) + " tiles of 12 bytes)";
}

// The last step of both readers. bytes must hold the episode's whole table, as the callers have
// checked; all entries are decoded, including those past tileCount. The values are copied out, so
// the result does not depend on bytes afterwards.
TilePropertiesResult Found(std::span<const uint8_t> bytes, const std::string& name, int episode, int tileCount,
                           std::string place) {
    TilePropertiesResult result;
    result.ok = true;
    result.place = std::move(place);
    result.table = TileProperties(episode, DecodeTileTable(bytes, static_cast<size_t>(TileTableEntries(episode))), tileCount);
    result.table.source = name;
    return result;
}

} // namespace

TilePropertiesResult TilePropertiesFromTileInfo(std::span<const uint8_t> bytes, const std::string& name, int episode,
                                                int tileCount) {
    TilePropertiesResult result;
    if (!CheckTileCount(episode, tileCount, name, result)) return result;
    const size_t want = static_cast<size_t>(TileTableEntries(episode)) * 12;
    // The size is the only test of the contents. Values are not judged as they are for a program,
    // so a table with unusual values is still taken.
    if (bytes.size() != want) {
        result.message = SizeMessage(name, bytes.size(), episode);
        return result;
    }
    return Found(bytes, name, episode, tileCount, "the whole file");
}

TilePropertiesResult TilePropertiesFromProgram(std::span<const uint8_t> bytes, const std::string& name, int episode,
                                               int tileCount) {
    TilePropertiesResult result;
    if (!CheckTileCount(episode, tileCount, name, result)) return result;
    const lzexe::ProgramResult program = lzexe::ReadProgram(bytes);
    if (!program.ok) {
        result.message = name + ": " + program.message;
        return result;
    }
    const std::vector<uint8_t>& image = program.program.image;
    const size_t n = static_cast<size_t>(TileTableEntries(episode));
    // Entries past the released game's tile count are not judged even when the caller's graphics
    // hold more, and a smaller count narrows the test further.
    const size_t judged = static_cast<size_t>(std::min(tileCount, GameTileCount(episode)));

    // The addresses count from the program image; an unpacked file may also have been
    // described by offsets of the whole file, which put the table a header earlier.
    struct Candidate {
        size_t offset;
        std::string place;
    };
    // The list is complete before the search starts, because chosen points into it and a later
    // push_back could move its elements.
    std::vector<Candidate> candidates;
    for (const TileTablePlace& known : TileTablePlaces(episode)) {
        const std::string version = std::string("version ") + known.version + ", at " + Hex(known.address);
        candidates.push_back({known.address, version + " of the program image"});
        const uint32_t header = program.program.headerBytes;
        // With a header of 0x200 bytes, the address 0x130F8 is also tried at 0x12EF8. The
        // comparison with header keeps the unsigned subtraction from wrapping, and a packed
        // program is left out because its file offsets do not match the unpacked image.
        if (!program.program.packed && known.address >= header)
            candidates.push_back({known.address - header, version + " of the file"});
    }
    const Candidate* chosen = nullptr;
    for (const Candidate& c : candidates) {
        // The offset is compared with the size first, so the subtraction after it cannot wrap
        // around for a short image.
        if (c.offset > image.size() || image.size() - c.offset < 12 * n) continue;
        const std::span<const uint8_t> table(image.data() + c.offset, 12 * n);
        if (!LooksLikeTileTable(table, n, judged)) continue;
        if (!chosen) {
            // The search goes on after a match. A second place with the same bytes changes
            // nothing, but one with different bytes makes the choice ambiguous, and the read fails
            // instead of guessing.
            chosen = &c;
        } else if (!std::equal(table.begin(), table.end(), image.begin() + static_cast<std::ptrdiff_t>(chosen->offset))) {
            result.message = name + ": two different tile tables found (" + chosen->place + " and " + c.place +
                             "); this version is not known";
            return result;
        }
    }
    if (!chosen) {
        result.message = name + ": no tile table found; this version is not known";
        return result;
    }
    return Found(std::span<const uint8_t>(image.data() + chosen->offset, 12 * n), name, episode, tileCount,
                 chosen->place);
}

// The program is looked for only when there is no TILEINFO file. One that exists but cannot be
// used gives an error and does not fall back to the program, so a modder's mistake is not hidden
// behind the game's own table.
TilePropertiesResult ReadTileProperties(const std::string& folder, int episode, int tileCount) {
    TilePropertiesResult result;
    const std::string digit = std::to_string(episode);
    std::string path = fileio::FindFileIgnoringCase(folder, "TILEINFO.CK" + digit);
    const bool tileInfo = !path.empty();
    if (!tileInfo) path = fileio::FindFileIgnoringCase(folder, "KEEN" + digit + ".EXE");
    if (path.empty()) {
        // Lets callers tell a folder without either file from one whose file could not be read or
        // used.
        result.noFile = true;
        result.message = "no TILEINFO.CK" + digit + " or KEEN" + digit + ".EXE in " + (folder.empty() ? "." : folder);
        return result;
    }
    std::string where, name;
    fileio::SplitPath(path, where, name);

    fileio::InputFile input;
    if (const fileio::FileResult opened = input.Open(path); !opened) {
        result.message = name + ": " + opened.message;
        return result;
    }
    // A TILEINFO file of another size is refused by its size alone, before it is read.
    const uint64_t tableBytes = uint64_t(TileTableEntries(episode)) * 12;
    if (tileInfo && input.Size() != tableBytes) {
        // CheckTileCount goes first so that an unknown episode or too large a tile count is
        // reported as such; the size message is used only when those are in order.
        if (CheckTileCount(episode, tileCount, name, result)) result.message = SizeMessage(name, input.Size(), episode);
        return result;
    }
    std::vector<uint8_t> bytes;
    // The bound on the read is the exact table size for a TILEINFO file and a general ceiling for
    // a program, whose size is not known beforehand.
    const uint64_t limit = tileInfo ? tableBytes : kMaxProgramBytes;
    if (const fileio::FileResult read = fileio::ReadWholeFile(path, bytes, limit); !read) {
        result.message = name + ": " + read.message;
        return result;
    }
    return tileInfo ? TilePropertiesFromTileInfo(bytes, name, episode, tileCount)
                    : TilePropertiesFromProgram(bytes, name, episode, tileCount);
}
