// What each tile of an episode does in the game: how it animates, what it does to Keen and
// which of its sides block. The game keeps this as a table of six planes of 16-bit words
// (animation, behaviour, top, right, bottom, left) inside KEENn.EXE; modders also keep it as a
// file of its own (TILEINFO.CKn). Standard library only, so that the level check, cklevel and
// both editors read it alike.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The behaviour plane's values (signed): what touching the tile does.
namespace tilebehaviour {
inline constexpr int16_t kMasked = -2;     // drawn in front of sprites through its mask
inline constexpr int16_t kForeground = -1; // drawn in front of sprites
inline constexpr int16_t kNothing = 0;
inline constexpr int16_t kDeadly = 1;
inline constexpr int16_t kDoor1 = 2;       // doors 1-4: 2..5, opened by keys 1-4
inline constexpr int16_t kPoints500 = 6;   // 6..10: 500, 100, 200, 1000, 5000 points
inline constexpr int16_t kPoints5000 = 10;
inline constexpr int16_t kJoystick = 11;   // 11..14: the ship's parts, episode 1 only
inline constexpr int16_t kBattery = 12;
inline constexpr int16_t kVacuum = 13;
inline constexpr int16_t kWhiskey = 14;
inline constexpr int16_t kRaygun = 15;
inline constexpr int16_t kPogo = 16;
inline constexpr int16_t kExit = 17;
inline constexpr int16_t kKey1 = 18;       // keys 1-4: 18..21
inline constexpr int16_t kMessage = 22;
inline constexpr int16_t kLightSwitch = 23;
inline constexpr int16_t kTeleporter = 24;
inline constexpr int16_t kSwitchOn = 25;
inline constexpr int16_t kSwitchOff = 26;
inline constexpr int16_t kAnkh = 27;       // episode 3 only
inline constexpr int16_t kAmmo = 28;       // episode 3 only
} // namespace tilebehaviour

// The top plane's values; the other three sides are 0 (open) or non-zero (blocking).
enum class TileTop : uint16_t { Nothing = 0, Blocking = 1, Smooth = 2, Ice = 3 };

struct TileProperty {
    uint16_t animation = 1; // frames of the loop a tile starts: 1, 2 or 4 (0 is read as 1)
    int16_t behaviour = 0;
    uint16_t top = 0, right = 0, bottom = 0, left = 0;

    bool BlocksAnySide() const { return top != 0 || right != 0 || bottom != 0 || left != 0; }
    bool BlocksAllSides() const { return top != 0 && right != 0 && bottom != 0 && left != 0; }
    bool operator==(const TileProperty&) const = default;
};

// An episode's table, or no table at all (Known() false): every question about a tile of an
// unknown table answers "nothing known", so callers need no second path.
class TileProperties {
public:
    TileProperties() = default;
    // entries may be longer than the tiles the graphics hold (episode 3's table has 715 for
    // 624 tiles); tileCount bounds the animation loops, as the game's own scan does.
    TileProperties(int episode, std::vector<TileProperty> entries, int tileCount);

    bool Known() const { return !entries_.empty(); }
    int Episode() const { return episode_; }
    int EntryCount() const { return static_cast<int>(entries_.size()); }
    int TileCount() const { return tileCount_; }
    const std::vector<TileProperty>& Entries() const { return entries_; }
    // The tile's entry, or nullptr for a tile the table does not hold.
    const TileProperty* Find(int tile) const;

    // The tile a cell holding `tile` shows in the game's frame slot 0..3: the loops are
    // formed by one scan from tile 0, a tile of value 2 or 4 starting a loop of that many
    // tiles; a loop that would run past the last tile is not formed.
    int AnimatedTile(int tile, int slot) const;
    bool Animates(int tile) const { return AnimatedTile(tile, 1) != tile; }
    // The editors advance the frame slot this often, near the pace the game shows.
    static constexpr int kFrameMilliseconds = 1000 / 8;

    // Points an item tile gives (500, 100, 200, 1000, 5000), else 0.
    int Points(int tile) const;
    static int PointsOf(int16_t behaviour);
    // What the behaviour value is called: "100 points", "deadly", "door 2", "key 1", "exit",
    // "raygun", ...; "" for nothing; "behaviour N" for a value without a meaning.
    static std::string BehaviourName(int16_t behaviour, int episode);
    // "blocking top and sides", "blocking top", "smooth top, blocking left", "" for none.
    static std::string SidesName(const TileProperty& property);
    // The tile's behaviour and sides, comma separated ("100 points", "deadly, blocking top and
    // sides"); "" when it does nothing or the table is unknown.
    std::string Describe(int tile) const;

    std::string source; // the file the table was read from, for messages and About boxes

private:
    int episode_ = 0;
    int tileCount_ = 0;
    std::vector<TileProperty> entries_;
    std::vector<int> loopStart_; // per tile: first tile of its loop, or -1 for a still tile
};

// The bytes of a table file: the six planes one after another, entries x 12 bytes.
std::vector<uint8_t> EncodeTileTable(std::span<const TileProperty> entries);

// How many entries an episode's table holds in the game (611, 689, 715), 0 for another episode.
int TileTableEntries(int episode);

struct TilePropertiesResult {
    bool ok = false;
    std::string message; // one line naming the file when !ok
    bool noFile = false; // neither a TILEINFO.CKn nor a KEENn.EXE is in the folder
    std::string place;   // where in the file the table was found ("version 1.31, at 0x130F8 of the program image")
    TileProperties table;
};

// An episode's table from folder: a TILEINFO.CKn there (any case) wins, since it is what a
// modder edits; else the game's KEENn.EXE, packed with LZEXE or not. tileCount is the number
// of tiles the episode's graphics hold (0 or less: the released game's 611, 689 or 624).
TilePropertiesResult ReadTileProperties(const std::string& folder, int episode, int tileCount);

// The same from bytes already read: a TILEINFO file, which must be exactly the episode's
// table, or a program, searched at the known versions' places; name is the file's name for
// messages and the table's source.
TilePropertiesResult TilePropertiesFromTileInfo(std::span<const uint8_t> bytes, const std::string& name, int episode,
                                                int tileCount);
TilePropertiesResult TilePropertiesFromProgram(std::span<const uint8_t> bytes, const std::string& name, int episode,
                                               int tileCount);

// Where the released versions of the game keep the table: offsets into the program image
// (the bytes after the MZ header, as the unpacked program holds them).
struct TileTablePlace {
    const char* version; // "1.31", "1.1"
    uint32_t address;
};
std::span<const TileTablePlace> TileTablePlaces(int episode);

// The number of tiles the released game's graphics hold (611, 689, 624): the entries the
// search for the table judges; 0 for another episode.
int GameTileCount(int episode);
