// The stored-value and points views: a member list tab with its actions and a
// journal tab each.
#include "backoffice/members/memberpanels.h"
#include "backoffice/members/p_member_hycz.h"
#include "backoffice/members/p_member_hyjf.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/p_settitle.h"
#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_member_hycz)
KORVEX_REGISTER_FORM(TF_member_hyjf)

namespace {
QPushButton *button(QWidget *parent, QHBoxLayout *h, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setFocusPolicy(Qt::NoFocus);
    h->addWidget(b);
    return b;
}

// The list tab: the list under a row of buttons, the same commands in its menu.
QWidget *listTab(TKvForm *form, TMemberListPanel *list, QList<std::pair<QPushButton *, std::function<void()>>> &commands,
                 const QList<std::tuple<const char *, QString, std::function<void()>>> &actions, QPushButton **exit)
{
    auto *tab = new QWidget;
    auto *v = new QVBoxLayout(tab);
    v->setContentsMargins(0, 0, 0, 0);
    auto *h = new QHBoxLayout;
    auto *menu = new QMenu(form);
    for (const auto &[name, text, run] : actions) {
        QPushButton *b = button(tab, h, name, text);
        QObject::connect(b, &QPushButton::clicked, form, run);
        menu->addAction(text, form, run);
        commands << std::make_pair(b, run);
    }
    *exit = button(tab, h, "Button5", QStringLiteral("退出"));
    QObject::connect(*exit, &QPushButton::clicked, form, &TKvForm::closeForm);
    h->addStretch();
    v->addLayout(h);
    list->setParent(tab);
    v->addWidget(list, 1);
    list->grid()->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list->grid()->view(), &QWidget::customContextMenuRequested, form,
                     [menu, list](const QPoint &p) { menu->popup(list->grid()->view()->viewport()->mapToGlobal(p)); });
    return tab;
}

// The frame both views share: the two tabs, the usable-member list in the first.
QTabWidget *viewFrame(TKvForm *form, const char *name, const char *caption, TMemberListPanel **list)
{
    form->setObjectName(QLatin1String(name));
    form->setCaption(QString::fromUtf8(caption));
    auto *v = new QVBoxLayout(form);
    v->setContentsMargins(0, 0, 0, 0);
    auto *tabs = new QTabWidget(form);
    tabs->setObjectName(QStringLiteral("AdvPageControl1"));
    v->addWidget(tabs);
    *list = new TMemberListPanel(false, form);
    return tabs;
}

void addJournal(TKvForm *form, QTabWidget *tabs, TJournalPanel *journal, const char *caption, TMemberListPanel *list)
{
    tabs->addTab(journal, QString::fromUtf8(caption));
    list->grid()->restoreLayout(form->objectName());
    journal->grid()->restoreLayout(form->objectName());
}
}

TF_member_hycz::TF_member_hycz(QWidget *parent) : TKvForm(parent)
{
    AdvPageControl1 = viewFrame(this, "F_member_hycz", "会员储值管理", &List);
    QList<std::pair<QPushButton *, std::function<void()>>> commands;
    AdvPageControl1->addTab(listTab(this, List, commands,
                                    {{"Button1", QStringLiteral("会员储值"), [this] { MemberActions::TopUp(this, List); }},
                                     {"Button2", QStringLiteral("导出"), [this] { MemberActions::Export(this, List); }},
                                     {"Button3", QStringLiteral("打印"), [this] { MemberActions::Print(this, List); }},
                                     {"Button4", QStringLiteral("设置显示列"), [this] { GridServices::SeTtitle(List->grid(), this); }}},
                                    &Button5),
                            QStringLiteral("会员储值"));
    Button1 = commands[0].first;
    Button2 = commands[1].first;
    Button3 = commands[2].first;
    Button4 = commands[3].first;
    connect(List->grid(), &TKvGrid::rowDoubleClicked, this, [this] { MemberActions::TopUp(this, List); });
    Journal = new TJournalPanel(TJournalPanel::Money, true, QStringLiteral("会员储值记录"), false, nullptr);
    addJournal(this, AdvPageControl1, Journal, "会员储值查询", List);
}

void TF_member_hycz::FormClose()
{
    List->grid()->saveLayout(objectName());
    Journal->grid()->saveLayout(objectName());
}

TF_member_hyjf::TF_member_hyjf(QWidget *parent) : TKvForm(parent)
{
    AdvPageControl1 = viewFrame(this, "F_member_hyjf", "会员积分管理", &List);
    QList<std::pair<QPushButton *, std::function<void()>>> commands;
    AdvPageControl1->addTab(listTab(this, List, commands,
                                    {{"Button1", QStringLiteral("积分增加"), [this] { MemberActions::Points(this, List, false); }},
                                     {"Button6", QStringLiteral("积分减少"), [this] { MemberActions::Points(this, List, true); }},
                                     {"Button2", QStringLiteral("导出"), [this] { MemberActions::Export(this, List); }},
                                     {"Button3", QStringLiteral("打印"), [this] { MemberActions::Print(this, List); }},
                                     {"Button4", QStringLiteral("设置显示列"), [this] { GridServices::SeTtitle(List->grid(), this); }}},
                                    &Button5),
                            QStringLiteral("积分管理"));
    Button1 = commands[0].first;
    Button6 = commands[1].first;
    Button2 = commands[2].first;
    Button3 = commands[3].first;
    Button4 = commands[4].first;
    Journal = new TJournalPanel(TJournalPanel::Points, true, QStringLiteral("会员信息"), false, nullptr);
    addJournal(this, AdvPageControl1, Journal, "会员积分查询", List);
}

void TF_member_hyjf::FormClose()
{
    List->grid()->saveLayout(objectName());
    Journal->grid()->saveLayout(objectName());
}
