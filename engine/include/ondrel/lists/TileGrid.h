#pragma once
// TileGrid: the geometry of a tile layout: equal tiles row by row, as many columns as fit the viewport's
// width. Index i stands in column i mod C and row i div C. Pure arithmetic, so the layout and its tests
// share one definition of columns, rows, content size, tile positions and the visible range.

#include "ondrel/Export.h"
#include "ondrel/Vector3F.h"

#include <cstdint>

namespace ondrel {

struct ONDREL_API TileGrid {
    // A zero x or y of the configured size stands for the viewport's.
    static Vector3F EffectiveItemSize(const Vector3F& itemSize, const Vector3F& viewport);
    // The grid for `count` items of the effective size in the viewport; no columns when a tile side is 0.
    static TileGrid Make(const Vector3F& effectiveItemSize, const Vector3F& viewport, std::uint32_t count);

    // A tile side is 0 or there are no items: nothing to lay out.
    bool IsEmpty() const { return count == 0 || width == 0.0f || height == 0.0f; }
    // (C × w, R × h, 0), or zero when empty.
    Vector3F ContentSize() const;
    // The tile of the index for the origin: x = column × w - origin x, y = origin y - row × h, z = origin z.
    Vector3F TilePosition(std::uint32_t index, const Vector3F& origin) const;
    bool InLastColumn(std::uint32_t index) const { return index % columns == columns - 1; }

    // The whole rows that meet the area [origin y + offset y, + size y), as (first index, count). Rows above
    // the content count from row 0, so an overscroll above the top still shows the first rows.
    struct Range {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    Range VisibleRange(const Vector3F& origin, const Vector3F& size, const Vector3F& offset) const;

    float width = 0.0f;
    float height = 0.0f;
    std::uint32_t columns = 1;
    std::uint32_t rows = 0;
    std::uint32_t count = 0;
};

}  // namespace ondrel
