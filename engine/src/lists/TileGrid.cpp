/*
 * Computes a grid of equal tiles filled row by row: how many columns fit, where a tile lies and
 * which tiles a scrolled view covers. Make derives columns and rows from the sizes and the count,
 * and the other calculations rest on those values, so a changed viewport or count needs a new
 * grid.
 */
#include "ondrel/lists/TileGrid.h"

#include <algorithm>
#include <cmath>

namespace ondrel {

namespace {

// Whole rows as signed numbers, clamped well inside the 64-bit range (a NaN counts as row 0).
std::int64_t Rows(double rows) {
    constexpr double kLimit = 1e15;
    // Converting a NaN or an out-of-range double to an integer is undefined, so both are dealt
    // with before the cast.
    return std::isnan(rows) ? 0 : static_cast<std::int64_t>(std::clamp(rows, -kLimit, kLimit));
}

}  // namespace

Vector3F TileGrid::EffectiveItemSize(const Vector3F& itemSize, const Vector3F& viewport) {
    return Vector3F(itemSize.x == 0.0f ? viewport.x : itemSize.x, itemSize.y == 0.0f ? viewport.y : itemSize.y,
                    itemSize.z);
}

TileGrid TileGrid::Make(const Vector3F& effectiveItemSize, const Vector3F& viewport, std::uint32_t count) {
    TileGrid grid;
    grid.width = effectiveItemSize.x;
    grid.height = effectiveItemSize.y;
    grid.count = count;
    if (grid.width != 0.0f) {
        // A viewport of 1000 with tiles of 300 fits 3 columns; one narrower than a tile still gets
        // 1, which keeps the division below valid.
        const double fit = std::floor(static_cast<double>(viewport.x) / grid.width);
        grid.columns = static_cast<std::uint32_t>(std::clamp(fit, 1.0, 1e9));
    }
    // A partly filled row counts as a whole one: 10 tiles in 3 columns make 4 rows.
    grid.rows = count / grid.columns + (count % grid.columns != 0 ? 1 : 0);
    return grid;
}

Vector3F TileGrid::ContentSize() const {
    if (IsEmpty()) {
        return Vector3F();
    }
    return Vector3F(static_cast<float>(columns) * width, static_cast<float>(rows) * height, 0.0f);
}

// Rows go down along negative y: with 3 columns, tiles of 100 by 50 and a zero origin, index 7
// lies at x 100, y -100.
Vector3F TileGrid::TilePosition(std::uint32_t index, const Vector3F& origin) const {
    return Vector3F(static_cast<float>(index % columns) * width - origin.x,
                    origin.y - static_cast<float>(index / columns) * height, origin.z);
}

// With 3 columns, rows of 50, 100 tiles and a view from 120 to 320, the rows run from 2 up to but
// not including 7, giving first 6 and 15 tiles.
TileGrid::Range TileGrid::VisibleRange(const Vector3F& origin, const Vector3F& size, const Vector3F& offset) const {
    if (IsEmpty()) {
        return {};
    }
    const double top = static_cast<double>(origin.y) + offset.y;
    const double bottom = top + size.y;
    // Bounded by the count first, so the products below stay far inside 64 bits.
    const std::int64_t firstRow = std::clamp<std::int64_t>(Rows(std::floor(top / height)), 0, count);
    const std::int64_t endRow = Rows(std::ceil(bottom / height));
    const std::int64_t first = firstRow * columns;
    if (first >= count || endRow < 0) {
        return {};
    }
    // At least one row is shown, even for a view of no height.
    const std::int64_t rowsShown = std::min<std::int64_t>(endRow > firstRow ? endRow - firstRow : 1, count);
    const std::int64_t shown = std::min<std::int64_t>(count - first, rowsShown * columns);
    return {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(shown)};
}

}  // namespace ondrel
