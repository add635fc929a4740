// The main window's start page (favourite and recently used shortcuts) and the
// setup frame's buttons that press administration menu items.
#include "backoffice/main/functions.h"
#include "backoffice/main/hubframe.h"
#include "backoffice/main/p_often.h"
#include "backoffice/main/unit1.h"
#include "core/db/dberror.h"
#include <QAction>
#include <QToolButton>

void TForm1::buildStartPage()
{
    m_often->activate = [this](const QString &form, const QString &sender) { ActivateShortcut(form, sender); };
    // bringing the start page up shows the recently used functions anew
    if (QToolButton *nav = m_navButtons.value(QStringLiteral("AdvShapeButton9")))
        connect(nav, &QToolButton::clicked, this, &TForm1::LoadRecentShortcuts);

    THubFrame *setup = frame(QStringLiteral("F_Setup1"));
    if (!setup) return;
    struct Press { const char *button, *caption, *glyph, *menuItem; };
    const Press presses[] = {
        {"AdvShapeButton10", "期初建账", "期", "MenuItem9"}, {"AdvShapeButton11", "条码打印", "码", "N69"},
        {"AdvShapeButton12", "参数设置", "参", "MenuItem10"}, {"AdvShapeButton13", "数据备份", "备", "MenuItem11"},
        {"AdvShapeButton14", "数据恢复", "恢", "N57"}, {"AdvShapeButton15", "报表设计", "设", "N58"},
        {"AdvShapeButton16", "付款方式", "付", "MenuItem8"}, {"AdvShapeButton17", "操作日志", "志", "N61"},
    };
    const QColor steel(0x34, 0x6d, 0x9c);
    if (QToolButton *promo = hubButton(QStringLiteral("F_Sale1"), QStringLiteral("AdvShapeButton7"))) {
        QToolButton *b = setup->addButton(QStringLiteral("AdvShapeButton9"), QStringLiteral("促销方案"), QStringLiteral("促"), steel);
        connect(b, &QToolButton::clicked, promo, &QToolButton::click);
    }
    for (const Press &p : presses) {
        QAction *item = menuItem(QLatin1String(p.menuItem));
        QToolButton *b = setup->addButton(QLatin1String(p.button), QString::fromUtf8(p.caption), QString::fromUtf8(p.glyph), steel);
        connect(b, &QToolButton::clicked, this, [item] {
            if (item && item->isEnabled()) item->trigger();
        });
    }
}

void TForm1::ActivateShortcut(const QString &form, const QString &sender)
{
    if (const KvFunction *f = KvFunctions::findShortcut(form, sender)) OpenFunction(QString::fromLatin1(f->name));
}

void TForm1::LoadCustomShortcuts()
{
    try {
        m_often->LoadCustomShortcuts();
    } catch (const DbError &) {
        // an account set without the table shows no favourites
    }
}

void TForm1::LoadRecentShortcuts()
{
    try {
        m_often->LoadRecentShortcuts();
    } catch (const DbError &) {
    }
}

void TForm1::ClearShortcutButtons(int kind) { m_often->ClearShortcutButtons(kind); }
