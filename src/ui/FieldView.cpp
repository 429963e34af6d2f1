#include "ui/FieldView.h"

#include "ui/WidgetContainer.h"
#include "windows/DaradirUzedo.h"

int32_t g_fieldViewRight = 800;

namespace {
constexpr int32_t kChatWindow = 2;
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

int GetFieldViewBottom()
{
    CDaradirUzedo* ui = g_layerHolder.GetLayer();
    const CWidget* chat = ui ? ui->GetRootContainer()->FindChild(kChatWindow) : nullptr;
    return !chat || chat->GetState() == CWidget::kOpen ? kFieldBottomUnderChat : kFieldBottomFull;
}
