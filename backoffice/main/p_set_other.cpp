#include "backoffice/main/p_set_other.h"
#include "backoffice/main/functions.h"
#include "backoffice/main/unit1.h"
#include "core/formkit/functionregistry.h"
#include <QAction>
#include <QGridLayout>
#include <QPushButton>

KORVEX_REGISTER_FORM(TF_Set_Other)

namespace {
// Button number, caption, the main menu item it presses or the function it opens.
struct Entry { int n; const char *caption; const char *menuItem; const char *function; bool visible; };
const Entry kEntries[] = {
    {1, "修改密码", nullptr, "F_ChangePassword", true},
    {2, "数据备份", "MenuItem11", nullptr, true},
    {3, "数据恢复", "N57", nullptr, true},
    {4, "本单位信息", "N60", nullptr, true},
    {5, "参数设置", "MenuItem10", nullptr, true},
    {6, "系统初始化", "N62", nullptr, true},
    {7, "报表设计", "N58", nullptr, true},
    {8, "查看日志", "N61", nullptr, true},
    {9, "期初建账", "MenuItem9", nullptr, true},
    {10, "付款方式", "MenuItem8", nullptr, true},
    {11, "更换账套", nullptr, nullptr, true},
    {12, "升级数据库", nullptr, "F_SET_UpdateDB", true},
    {13, "分店设置", nullptr, "F_Chain", false},
    {15, "条码秤设置", nullptr, "F_tmc", true},
    {16, "条码打印", nullptr, "F_Set_BarCode", true},
    {17, "日结", nullptr, "F_rj", false},
    {18, "账套管理", nullptr, "F_Set_Account", true},
};
}

TF_Set_Other::TF_Set_Other(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Set_Other"));
    setWindowTitle(QStringLiteral("其它设置"));
    auto *g = new QGridLayout(this);
    g->setSpacing(10);
    int i = 0;
    for (const Entry &e : kEntries) {
        auto *b = new QPushButton(QString::fromUtf8(e.caption), this);
        b->setObjectName(QStringLiteral("Button%1").arg(e.n));
        b->setMinimumSize(110, 40);
        b->setAutoDefault(false);
        b->setVisible(e.visible);
        if (e.visible) {
            g->addWidget(b, i / 4, i % 4);
            ++i;
        }
        // a button is enabled exactly when what it opens is built
        if (TForm1 *w = mainWindow()) {
            if (e.menuItem) {
                QAction *a = w->menuItem(QLatin1String(e.menuItem));
                b->setEnabled(a && a->isEnabled());
            } else if (e.function) {
                b->setEnabled(KvFunctions::available(QLatin1String(e.function)));
            }
        }
        connect(b, &QPushButton::clicked, this, [this, e] {
            TForm1 *w = mainWindow();
            if (!w) return;
            if (e.n == 11) w->SwitchAccountSet();
            else if (e.menuItem) {
                if (QAction *a = w->menuItem(QLatin1String(e.menuItem)); a && a->isEnabled()) a->trigger();
            } else {
                w->OpenFunction(QLatin1String(e.function));
            }
        });
    }
    setFixedSize(sizeHint());
}

QPushButton *TF_Set_Other::button(int n) const { return findChild<QPushButton *>(QStringLiteral("Button%1").arg(n)); }

TForm1 *TF_Set_Other::mainWindow() const
{
    for (QWidget *p = parentWidget(); p; p = p->parentWidget())
        if (auto *w = qobject_cast<TForm1 *>(p)) return w;
    return nullptr;
}
