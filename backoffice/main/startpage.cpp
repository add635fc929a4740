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
    // The administration functions sit in the frame's link column; each presses the
    // main menu item of its function and is enabled exactly when that item is.
    struct Press { const char *button, *caption, *menuItem; };
    const Press presses[] = {
        {"AdvShapeButton10", "期初建账", "MenuItem9"}, {"AdvShapeButton11", "条码打印", "N69"},
        {"AdvShapeButton12", "参数设置", "MenuItem10"}, {"AdvShapeButton13", "数据备份", "MenuItem11"},
        {"AdvShapeButton14", "数据恢复", "N57"}, {"AdvShapeButton15", "报表设计", "N58"},
        {"AdvShapeButton16", "付款方式", "MenuItem8"}, {"AdvShapeButton17", "操作日志", "N61"},
    };
    if (QToolButton *promo = hubButton(QStringLiteral("F_Sale1"), QStringLiteral("AdvShapeButton7"))) {
        QToolButton *b = setup->addLink(QStringLiteral("AdvShapeButton9"), QStringLiteral("促销方案"));
        connect(b, &QToolButton::clicked, promo, &QToolButton::click);
        b->setProperty("kvPresses", QVariant::fromValue<QObject *>(promo)); // availability follows the hub button
    }
    for (const Press &p : presses) {
        QAction *item = menuItem(QLatin1String(p.menuItem));
        QToolButton *b = setup->addLink(QLatin1String(p.button), QString::fromUtf8(p.caption));
        if (!item) {
            b->setEnabled(false);
            continue;
        }
        connect(b, &QToolButton::clicked, item, [item] {
            if (item->isEnabled()) item->trigger();
        });
        b->setEnabled(item->isEnabled());
        connect(item, &QAction::changed, b, [b, item] { b->setEnabled(item->isEnabled()); });
    }
}

void TForm1::ShowStartPage()
{
    QToolButton *nav = m_navButtons.value(QStringLiteral("AdvShapeButton9"));
    if (!nav) return;
    AdvPageControl1->setCurrentIndex(0);
    nav->click();
    // the keys go on in the page: its first shortcut, else its editor link
    const QList<QToolButton *> favourites = m_often->shortcutButtons(1);
    QWidget *first = favourites.isEmpty() ? static_cast<QWidget *>(m_often->Label1) : favourites.first();
    first->setFocus(Qt::OtherFocusReason);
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
        // an account set without the table shows no recent functions
    }
}

void TForm1::ClearShortcutButtons(int kind) { m_often->ClearShortcutButtons(kind); }
