/*
 * Static helpers that let ability routines read and move any CCreature's fields, through member
 * pointers taken via this class, and look up its animations. AnimOf yields -1 for a missing
 * animation, and the later look-ups give 0 or null for -1.
 */
#include "effects/AbilityCaster.h"

#include "core/AnimSpriteSet.h"
#include "world/BGLayer.h"
#include "world/ObjLayer.h"

CCreature* CAbilityCaster::Target(CCreature& c)
{
    CCreature* t = c.*(&CAbilityCaster::m_pAbilityTarget);
    // The stored id must still match; otherwise the pointer counts as gone.
    return t && t->GetServerId() == c.*(&CAbilityCaster::m_abilityTargetId) ? t : nullptr;
}

void CAbilityCaster::TileCentre(int tx, int ty, int& px, int& py)
{
    CBGLayer::TileToPixel(tx, ty, px, py);
    // Offsets TileToPixel's pixel by (32, 16): a tile at (128, 64) is centred at (160, 80).
    px += 32;
    py += 16;
}

void CAbilityCaster::MoveTo(CCreature& c, int x, int y, int px, int py)
{
    // Off the grid while the cell fields change, back on after, with the leaving cell set to the
    // new cell too.
    c.SetOnGrid(0);
    c.*(&CAbilityCaster::m_tileX) = x;
    c.*(&CAbilityCaster::m_tileY) = y;
    c.*(&CAbilityCaster::m_leavingX) = x;
    c.*(&CAbilityCaster::m_leavingY) = y;
    c.*(&CAbilityCaster::m_pixelX) = px;
    c.*(&CAbilityCaster::m_pixelY) = py;
    c.SetOnGrid(1);
}

int CAbilityCaster::AnimOf(const CCreature& c, int code)
{
    const CAnimSpriteSet* set = c.GetSpriteSet();
    if (!set)
        return -1;
    const int anim = set->GetAnimIndex(code);
    return anim >= 0 && set->GetAnimation(anim) ? anim : -1;
}

int CAbilityCaster::StepCount(const CCreature& c, int anim)
{
    const CAnimSpriteSet* set = c.GetSpriteSet();
    return set && anim >= 0 ? set->GetAnimLength(anim) : 0;
}

int CAbilityCaster::FramesPerStep(const CCreature& c, int anim)
{
    const CAnimSpriteSet* set = c.GetSpriteSet();
    return set && anim >= 0 ? set->GetAnimFlag(anim) : 0;
}

CRleImage* CAbilityCaster::StepFrame(const CCreature& c, int anim, int step)
{
    const CAnimSpriteSet* set = c.GetSpriteSet();
    const AnimStep* s = set && anim >= 0 && step >= 0 ? set->GetStep(anim, step) : nullptr;
    return s ? set->GetFrame(static_cast<int>(s->frame)) : nullptr;
}

bool CAbilityCaster::IsHitStep(const CCreature& c, int anim, int step)
{
    const CRleImage* frame = StepFrame(c, anim, step);
    const RleRect* r = frame ? frame->GetRect(0) : nullptr;
    return r && r->right > r->left && r->bottom > r->top;
}
