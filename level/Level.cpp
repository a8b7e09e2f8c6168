/*
 * Keeps a level's two planes as flat vectors in row order and replaces both whenever the size
 * changes, so one index, y * width_ + x, serves either. Resize and Reframe differ only in how they
 * choose old cells: each works out one source per new column and one per new row, and Rebuild
 * copies or fills from those two lists. Load and Save go through the level file codec by way of a
 * LevelImage, which Assign and Image turn into planes and back.
 */
#include "Level.h"

#include <cstddef>

#include "LevelFile.h"

namespace {

// Fill tiles of new cells per episode (index episode - 1).
constexpr int16_t kBorderTiles[3] = {144, 144, 245};
constexpr int16_t kInteriorTiles[3] = {143, 143, 143};

// The editors only ever pass episodes 1..3. Any other value falls back to episode 1's
// tiles, which every episode's tile set has, rather than reading outside the tables.
int EpisodeIndex(int16_t episode) { return (episode >= 1 && episode <= 3) ? episode - 1 : 0; }

// A negative size can hold no cells; it is treated as 0 so the planes stay consistent
// with Width() * Height().
int16_t NonNegative(int16_t n) { return n < 0 ? int16_t{0} : n; }

// The ring is two cells wide, so a side of 4 or less is all border. At width 5 only column 2 is
// inside: 0 and 1 fail the first test, 3 and 4 the third.
bool IsBorder(int x, int y, int width, int height) {
    return x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
}

}  // namespace

int16_t Level::BorderTile(int16_t episode) { return kBorderTiles[EpisodeIndex(episode)]; }
int16_t Level::InteriorTile(int16_t episode) { return kInteriorTiles[EpisodeIndex(episode)]; }

// Both planes are refilled, so nothing of an earlier level survives, and every info cell starts at
// 0.
void Level::Create(int16_t width, int16_t height, int16_t episode, int16_t levelNumber) {
    width_ = NonNegative(width);
    height_ = NonNegative(height);
    const std::size_t cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    tiles_.assign(cells, 0);
    info_.assign(cells, 0);
    const int16_t border = BorderTile(episode), interior = InteriorTile(episode);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            tiles_[static_cast<std::size_t>(y) * width_ + x] = IsBorder(x, y, width_, height_) ? border : interior;
    // The episode is stored as given even when its fill tiles came from the fallback, so Episode()
    // returns the caller's value.
    episode_ = episode;
    number_ = levelNumber;
}

int16_t Level::Tile(int16_t x, int16_t y) const {
    // The test must come before the index: a negative coordinate cast to size_t would become a
    // huge offset.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return tiles_[static_cast<std::size_t>(y) * width_ + x];
}

void Level::SetTile(int16_t x, int16_t y, int16_t newTile) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    tiles_[static_cast<std::size_t>(y) * width_ + x] = newTile;
}

int16_t Level::Info(int16_t x, int16_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return info_[static_cast<std::size_t>(y) * width_ + x];
}

void Level::SetInfo(int16_t x, int16_t y, int16_t newInfo) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    info_[static_cast<std::size_t>(y) * width_ + x] = newInfo;
}

// Cells keep their coordinates, and the old ring is copied like any other cell. Widening 10 to 14
// leaves the old right border in columns 8 and 9, with interior in 10 and 11 and new border in 12
// and 13. Shrinking cuts cells off at the right and bottom without drawing a new ring.
void Level::Resize(int16_t newWidth, int16_t newHeight) {
    newWidth = NonNegative(newWidth);
    newHeight = NonNegative(newHeight);
    std::vector<int> fromX(static_cast<std::size_t>(newWidth)), fromY(static_cast<std::size_t>(newHeight));
    for (int x = 0; x < newWidth; ++x) fromX[std::size_t(x)] = x < width_ ? x : -1;
    for (int y = 0; y < newHeight; ++y) fromY[std::size_t(y)] = y < height_ ? y : -1;
    Rebuild(newWidth, newHeight, fromX, fromY);
}

// The lists must hold newWidth and newHeight entries, each -1 or a coordinate within the old size;
// they are not checked here.
void Level::Rebuild(int16_t newWidth, int16_t newHeight, const std::vector<int>& fromX,
                    const std::vector<int>& fromY) {
    const std::size_t cells = static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight);
    std::vector<int16_t> tiles(cells, 0), info(cells, 0);
    const int16_t border = BorderTile(episode_), interior = InteriorTile(episode_);
    for (int y = 0; y < newHeight; ++y) {
        for (int x = 0; x < newWidth; ++x) {
            const std::size_t to = static_cast<std::size_t>(y) * newWidth + x;
            const int sx = fromX[std::size_t(x)], sy = fromY[std::size_t(y)];
            if (sx >= 0 && sy >= 0) {
                // The old index needs the old width, which is why the members change only after
                // both loops are done.
                const std::size_t from = static_cast<std::size_t>(sy) * width_ + sx;
                tiles[to] = tiles_[from];
                info[to] = info_[from];
            } else {
                tiles[to] = IsBorder(x, y, newWidth, newHeight) ? border : interior;
            }
        }
    }
    width_ = newWidth;
    height_ = newHeight;
    tiles_ = std::move(tiles);
    info_ = std::move(info);
}

namespace {

// The old coordinate a new one takes its cell from along one side, or -1 for none: the two
// ring cells at each end come from the old ring's, an inside cell from the old inside cell
// `move` before it.
int SourceAlong(int at, int oldSize, int newSize, int move) {
    constexpr int ring = Level::kBorderCells;
    int from;
    if (at < ring)
        from = at;
    else if (at >= newSize - ring)
        from = at - newSize + oldSize;
    else {
        // An inside cell never takes an old ring cell, or border tiles would turn up in the
        // interior. With a side going from 10 to 12 and a move of 1, cell 3 comes from 2, but cell
        // 2 would come from 1 and cell 9 from 8, both ring cells, so they get -1.
        from = at - move;
        if (from < ring || from >= oldSize - ring) return -1;
    }
    // An old side shorter than the ring lacks some of these cells: from 1 to 10, new cell 8 works
    // out as -1 and new cell 1 as 1, which is past the end.
    return (from >= 0 && from < oldSize) ? from : -1;
}

}  // namespace

int Level::AnchorOffset(Anchor anchor, int oldSize, int newSize) {
    switch (anchor) {
        case Anchor::Start: return 0;
        // Division truncates toward zero. Growing 10 to 13 gives 1, so one new cell goes before
        // and two after; shrinking 13 to 10 gives -1, so one is dropped before and two after.
        case Anchor::Middle: return (newSize - oldSize) / 2;
        case Anchor::End: return newSize - oldSize;
    }
    return 0;
}

// Columns and rows are mapped separately, and a cell is copied only when both have a source. A top
// ring cell above a new inside column therefore becomes plain border, while the corners come from
// the old corners.
void Level::Reframe(int16_t newWidth, int16_t newHeight, int dx, int dy) {
    newWidth = NonNegative(newWidth);
    newHeight = NonNegative(newHeight);
    std::vector<int> fromX(static_cast<std::size_t>(newWidth)), fromY(static_cast<std::size_t>(newHeight));
    for (int x = 0; x < newWidth; ++x) fromX[std::size_t(x)] = SourceAlong(x, width_, newWidth, dx);
    for (int y = 0; y < newHeight; ++y) fromY[std::size_t(y)] = SourceAlong(y, height_, newHeight, dy);
    Rebuild(newWidth, newHeight, fromX, fromY);
}

LevelResult Level::Load(const std::string& path) {
    levelfile::DecodeResult r = levelfile::DecodeFile(path);
    // Decoding fills a separate image, so returning here leaves the planes, size, episode and
    // number untouched.
    if (!r.ok) return LevelResult::Failure(std::move(r.message));
    Assign(r.image, levelfile::EpisodeFromPath(path), levelfile::NumberFromPath(path));
    return LevelResult::Success();
}

// Each plane of the image must hold width * height cells, since the accessors check coordinates
// against the size and not against the vectors.
void Level::Assign(const levelfile::LevelImage& image, int16_t episode, int16_t number) {
    width_ = image.width;
    height_ = image.height;
    tiles_.assign(image.tiles.begin(), image.tiles.end());
    info_.assign(image.info.begin(), image.info.end());
    episode_ = episode;
    number_ = number;
}

levelfile::LevelImage Level::Image() const {
    levelfile::LevelImage image;
    image.width = width_;
    image.height = height_;
    image.tiles.assign(tiles_.begin(), tiles_.end());
    image.info.assign(info_.begin(), info_.end());
    return image;
}

LevelResult Level::Save(const std::string& path) const {
    levelfile::FileResult r = levelfile::WriteLevelFile(path, Image(), levelfile::PlaneCoding::RunLength);
    LevelResult result = r.ok ? LevelResult::Success() : LevelResult::Failure(std::move(r.message));
    // These are carried over whether or not the write succeeded, because a warning can accompany a
    // success.
    result.readOnly = r.readOnly;
    result.warning = std::move(r.warning);
    return result;
}
