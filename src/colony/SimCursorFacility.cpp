/*
 * Keeps the placement facility under the mouse and reports to the cursor whether it is valid.
 * Outside place mode it only tests whether the mouse is over any object; its own HitTest always
 * answers 0, so it never counts itself.
 */
#include "colony/SimCursorFacility.h"

#include "app/MouseState.h"
#include "colony/SimColony.h"
#include "colony/SimCursor.h"
#include "colony/SimTerrain.h"

void CSimCursorFacility::Draw(uint8_t* pixels)
{
    const int mx = g_mouseState.GetX();
    const int my = g_mouseState.GetY();
    if (g_simCursor.GetMode() != CSimCursor::kPlace) {
        int hit = 0;
        for (CSimMapObject* o : g_simColony)
            if (o->HitTest(mx, my)) {
                hit = 1;
                break;
            }
        g_simCursor.SetValid(hit);
        return;
    }
    Follow(mx, my);
    // The list is re-sorted after every move, so the facility is drawn at its new depth among the
    // others.
    g_simColony.SortByDepth();
    if (g_simColony.CheckPlacement(m_x, m_y) != CSimColony::kPlaceValid) {
        g_simCursor.SetValid(0);
        return;
    }
    CSimFacility::Draw(pixels);
    g_simCursor.SetValid(1);
}

void CSimCursorFacility::Follow(int mouseX, int mouseY)
{
    const ScreenPoint cell = g_simTerrain.ScreenToMap(mouseX, mouseY);
    m_x = cell.x;
    m_y = cell.y;
}
