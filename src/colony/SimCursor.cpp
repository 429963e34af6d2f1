/*
 * Animates the colony's mouse cursor and turns a left press into a pick, a placement or a
 * demolition, depending on its mode. A counter advances only while the cursor is valid or locked
 * and wraps at kCounterCycle. The frame shown is that counter divided by a per-mode step, plus a
 * per-mode base frame. Place and demolish each act on one press and then fall back to pick mode.
 * The lock, which the tech-cube box sets while it is open, ignores presses and shows the pick
 * frames.
 */
#include "colony/SimCursor.h"

#include "app/CommandRing.h"
#include "app/MouseState.h"
#include "colony/SimBuildingTable.h"
#include "colony/SimColony.h"
#include "colony/SimCursorFacility.h"
#include "core/Blit.h"

CSimCursor g_simCursor;
CSlrList g_techCubeSprites;

void CSimCursor::LoadSprites()
{
    if (!IsLoaded())
        Load("SimCursor.slr");
    if (!g_techCubeSprites.IsLoaded())
        g_techCubeSprites.Load("TechCube.slr");
}

void CSimCursor::UnloadSprites()
{
    Free();
    g_techCubeSprites.Free();
}

// Pick frames start at 0 (counter / 6), demolish frames at 5 (counter / 15), place frames at 7
// (counter / 5). For example, in place mode a counter of 12 gives frame 9. An unknown mode gives
// -1, which Draw skips.
int CSimCursor::CurrentFrame() const
{
    if (m_locked)
        return m_counter / 6;
    switch (m_mode) {
    case kPick: return m_counter / 6;
    case kDemolish: return m_counter / 15 + 5;
    case kPlace: return m_counter / 5 + 7;
    default: return -1;
    }
}

void CSimCursor::Draw(int x, int y, uint8_t* pixels)
{
    if (m_valid || m_locked) {
        // The counter stands still while the cursor is invalid. The < 0 test also restarts it
        // after it has wrapped past the int range.
        if (++m_counter >= kCounterCycle || m_counter < 0)
            m_counter = 0;
    }
    const int frame = CurrentFrame();
    if (frame >= 0 && pixels)
        CSlrList::Draw(frame, x, y, ScreenTarget(pixels));
}

void CSimCursor::OnClick()
{
    if (m_locked)
        return;
    switch (m_mode) {
    case kPick: {
        // FindAt falls back to the cursor facility, so the type check below drops a press on empty
        // ground.
        CSimMapObject* o = g_simColony.FindAt();
        CSimFacility* f = o ? o->AsFacility() : nullptr;
        if (!f || f->m_type == kSimCursorType)
            return;
        m_picked = f;
        // A type whose pickCommand is 0 pushes nothing, but the pick is kept either way.
        if (const int32_t cmd = g_simBuildingTable.GetType(f->m_type).pickCommand)
            g_commandRing.Push(static_cast<uint32_t>(cmd));
        return;
    }
    case kPlace:
        // Judged where the press was made, not where the cursor was last drawn.
        if (g_simColony.m_cursorFacility) {
            int x = 0, y = 0;
            g_mouseState.GetEventPos(MOUSE_LDOWN, x, y);
            g_simColony.m_cursorFacility->Follow(x, y);
        }
        // PlaceBuilding puts any refusal on the notice line. The mode returns to pick whether or
        // not a base was placed.
        g_simColony.PlaceBuilding();
        m_mode = kPick;
        return;
    case kDemolish:
        // FindToDemolish also returns the headquarters and the edge facility so that Demolish can
        // refuse them in words. Any press leaves demolish mode.
        g_simColony.Demolish(g_simColony.FindToDemolish());
        m_mode = kPick;
        return;
    default: return;
    }
}

void CSimCursor::ResetMode()
{
    if (!m_locked)
        m_mode = kPick;
}

void CSimCursor::Forget(const CSimMapObject* object)
{
    // When the given object is the picked one, the pick moves to m_noFacility, so
    // GetPickedFacility no longer returns that object.
    if (object && object == m_picked)
        m_picked = &m_noFacility;
}

void CSimCursor::Reset()
{
    m_mode = kPick;
    m_valid = 0;
    m_locked = 0;
    m_counter = 0;
    m_picked = &m_noFacility;
}
