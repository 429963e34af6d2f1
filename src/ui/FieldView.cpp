#include "ui/FieldView.h"

#include <algorithm>

#include "app/FrameClock.h"
#include "ui/IconList.h"
#include "ui/ListSidePanel.h"
#include "ui/WidgetContainer.h"
#include "windows/DaradirUzedo.h"

int32_t g_fieldViewRight = 800;

namespace {

constexpr int32_t kChatWindow = 2;
constexpr int32_t kScreenRight = 800;

// The left edge a window of the root narrows the field to once its slide
// has moved it by ticks; the screen's right edge for a window that does not
// narrow it. A side panel lowers the edge to where it stands, also while
// closed; a stack of side panels sets its pages where it stands itself.
int32_t NarrowsTo(const CWidget& w, uint32_t ticks)
{
    if (const auto* panel = dynamic_cast<const CSidePanel*>(&w))
        return dynamic_cast<const CListSidePanel*>(panel) ? w.GetPos()->x  // it does not slide
                                                          : w.PosAfterSlide(ticks).x;
    if (const auto* stack = dynamic_cast<const CIconList*>(&w))
        for (int32_t i = 0; stack->GetPage(i); ++i)
            if (dynamic_cast<const CSidePanel*>(stack->GetPage(i)))
                return w.PosAfterSlide(ticks).x;
    return kScreenRight;
}

}  // namespace

int GetFieldViewRight()
{
    return g_fieldViewRight;
}

void SetFieldViewRight(int right)
{
    g_fieldViewRight = right;
}

void LowerFieldViewRight(int x)
{
    if (g_fieldViewRight > x)
        g_fieldViewRight = x;
}

int GetFieldViewRightOfFrame()
{
    CDaradirUzedo* ui = g_layerHolder.GetLayer();
    if (!ui || g_frameNotPresented)
        return g_fieldViewRight;
    const uint32_t ticks = UiTicksBetween(g_uiLastTime, g_frameNow);
    const CWidgetContainer* root = ui->GetRootContainer();
    int32_t right = kScreenRight;
    for (int i = 0; i < root->GetChildCount(); ++i)
        right = std::min(right, NarrowsTo(*root->GetChild(i), ticks));
    return right;
}

int GetFieldViewBottom()
{
    CDaradirUzedo* ui = g_layerHolder.GetLayer();
    const CWidget* chat = ui ? ui->GetRootContainer()->FindChild(kChatWindow) : nullptr;
    return !chat || chat->GetState() == CWidget::kOpen ? kFieldBottomUnderChat : kFieldBottomFull;
}
