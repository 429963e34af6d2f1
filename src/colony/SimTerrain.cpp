/*
 * Builds the 24 x 24 tile ground, keeps the camera on it, draws the tiles in view and converts
 * between map cells and screen pixels. Draw reads the view size from the field view and stores it.
 * MapToScreen and ScreenToMap then use the size from the last draw. Scrolling may push the camera
 * off the ground, and the next Draw clamps it back.
 */
#include "colony/SimTerrain.h"

#include <algorithm>

#include "core/Blit.h"
#include "ui/FieldView.h"

CSimTerrain g_simTerrain;

namespace {
// The screen row of map row 0 at a camera of 0: the ground's centre row
// plus half the view.
int RowOrigin(int viewHeight) { return CSimTerrain::kGroundSize / 2 + viewHeight / 2; }
}  // namespace

CSimTerrain::CSimTerrain() { Reset(); }

void CSimTerrain::Reset()
{
    for (int i = 0; i < kTilesPerSide; ++i)
        for (int j = 0; j < kTilesPerSide; ++j)
            m_tiles[static_cast<size_t>(i * kTilesPerSide + j)] = Tile{j * kTilesPerSide + i, i, j};
    m_cameraX = kGroundSize / 2;
    m_cameraY = kGroundSize / 2;
    m_viewWidth = kViewWidth;
    m_viewHeight = kViewHeight;
}

void CSimTerrain::Draw(uint8_t* pixels)
{
    m_viewWidth = GetFieldViewRightOfFrame();
    m_viewHeight = GetFieldViewBottom();
    const int half = m_viewWidth / 2;
    const int halfHeight = m_viewHeight / 2;
    // The camera is clamped so the view never shows past the ground's edge. With an 800 pixel
    // view, camera x stays within 400..800.
    m_cameraX = std::max(m_cameraX, half);
    m_cameraX = std::min(m_cameraX, kGroundSize - half);
    m_cameraY = std::max(m_cameraY, halfHeight);
    m_cameraY = std::min(m_cameraY, kGroundSize - halfHeight);
    if (!pixels)
        return;
    const BlitTarget target = ScreenTarget(pixels);
    for (const Tile& t : m_tiles) {
        const int left = kTileSize * t.column;
        const int top = kTileSize * t.row;
        // Only tiles that overlap the view are drawn. A tile that only touches the view's edge is
        // drawn too.
        if (m_cameraX - half <= left + kTileSize && m_cameraX + half >= left &&
            m_cameraY - halfHeight <= top + kTileSize && m_cameraY + halfHeight >= top)
            m_sprites.Draw(t.frame, half - (m_cameraX - left), halfHeight + (top - m_cameraY), target);
    }
}

ScreenPoint CSimTerrain::MapToScreen(int x, int y) const
{
    const int half = m_viewWidth / 2;
    // With the default camera and an 800 x 448 view, cell (0, 0) lands at screen (400, 224), the
    // view centre. Cell (1, 0) lands at (416, 232).
    return ScreenPoint{half + (x - y) * 16 - m_cameraX + kGroundSize / 2, (x + y) * 8 - m_cameraY + RowOrigin(m_viewHeight)};
}

ScreenPoint CSimTerrain::ScreenToMap(int sx, int sy) const
{
    const int half = m_viewWidth / 2;
    const int gx = m_cameraX + (sx - half) - kGroundSize / 2;
    const int gy = m_cameraY + sy - RowOrigin(m_viewHeight);
    // The ground offsets are gx = 16(x - y) and gy = 8(x + y), so x = (16gy + 8gx) / 256 and y =
    // (16gy - 8gx) / 256. For example, screen (416, 232) at the default camera gives gx 16 and gy
    // 8, and so cell (1, 0).
    return ScreenPoint{(16 * gy + 8 * gx) / 256, (16 * gy - 8 * gx) / 256};
}
