#include "pos/ui/p_xgsl.h"
#include "core/base/msg.h"
#include "core/formkit/moneyedit.h"
#include <QPushButton>

namespace Pos {
TF_xgsl::TF_xgsl(QWidget *parent)
    : LineDialog(QStringLiteral("F_xgsl"), QStringLiteral("修改数量"), QStringLiteral("原始数量："), QStringLiteral("请输入修改后的数量："),
                 3, parent)
{
    connect(Button1, &QPushButton::clicked, this, [this] {
        if (value() <= Currency()) {
            Msg::information(QStringLiteral("数量必须大于0！"));
            AdvEdit1->setFocus();
            AdvEdit1->selectAll();
            return;
        }
        accept();
    });
}
}
