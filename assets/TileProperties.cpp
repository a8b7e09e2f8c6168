#include "TileProperties.h"

#include <algorithm>

TileProperties::TileProperties(int episode, std::vector<TileProperty> entries, int tileCount)
    : episode_(episode), tileCount_(std::clamp(tileCount, 0, static_cast<int>(entries.size()))),
      entries_(std::move(entries)) {
    loopStart_.assign(static_cast<size_t>(tileCount_), -1);
    // The game's own scan: a loop's other members are skipped whatever their values say.
    for (int tile = 0; tile < tileCount_;) {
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

const TileProperty* TileProperties::Find(int tile) const {
    if (tile < 0 || tile >= EntryCount())
        return nullptr;
    return &entries_[static_cast<size_t>(tile)];
}

int TileProperties::AnimatedTile(int tile, int slot) const {
    if (tile < 0 || tile >= tileCount_)
        return tile;
    const int start = loopStart_[static_cast<size_t>(tile)];
    if (start < 0)
        return tile;
    const int frames = entries_[static_cast<size_t>(start)].animation;
    return start + (tile - start + (slot & 3)) % frames;
}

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

std::string TileProperties::SidesName(const TileProperty& p) {
    const bool sides = p.right != 0 && p.left != 0 && p.bottom != 0;
    const char* top = nullptr;
    switch (p.top) {
    case 0: break;
    case 2: top = "smooth top"; break;
    case 3: top = "ice top"; break;
    default: top = "blocking top"; break;
    }
    if (p.top == 1 && sides)
        return "blocking top and sides";
    std::string text = top ? top : "";
    if (sides)
        return text.empty() ? "blocking sides and bottom" : text + ", blocking sides";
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

std::vector<uint8_t> EncodeTileTable(std::span<const TileProperty> entries) {
    const size_t n = entries.size();
    std::vector<uint8_t> bytes(n * 12);
    auto put = [&](size_t plane, size_t entry, uint16_t word) {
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

TilePropertiesResult ReadTileProperties(const std::string& folder, int episode, int tileCount) {
    // The reader of TILEINFO.CKn and of the game's program comes next; until then no
    // episode's table is known.
    (void)tileCount;
    TilePropertiesResult result;
    result.message = folder + ": tile properties are not read yet (episode " + std::to_string(episode) + ")";
    return result;
}
