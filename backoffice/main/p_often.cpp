#include "backoffice/main/p_often.h"
#include "core/formkit/formguard.h"
#include "core/admin/uselog.h"
#include "backoffice/main/hubframe.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/formkit/modal.h"
#include "core/formkit/waitcursor.h"
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
struct CatalogueEntry { const char *caption, *form, *sender; };
const CatalogueEntry kCatalogue[] = {
    {"采购进货", "Purchase", "AdvShapeButton1"}, {"采购退货", "Purchase", "AdvShapeButton2"}, {"采购订单", "Purchase", "AdvShapeButton9"},
    {"进退货查询", "Purchase", "AdvShapeButton3"}, {"付款分析", "Purchase", "AdvShapeButton4"}, {"商品销售", "Sale", "AdvShapeButton1"},
    {"销售退货", "Sale", "AdvShapeButton2"}, {"销售换货", "sale", "AdvShapeButton5"}, {"销售查询", "Sale", "AdvShapeButton3"},
    {"收款分析", "Sale", "AdvShapeButton4"}, {"员工提成", "Sale", "AdvShapeButton7"}, {"库存调拔", "KC", "AdvShapeButton1"},
    {"商品报损", "KC", "AdvShapeButton2"}, {"商品报溢", "KC", "AdvShapeButton3"}, {"库存盘点", "KC", "AdvShapeButton4"},
    {"调拔查询", "KC", "AdvShapeButton8"}, {"报损报溢查询", "KC", "AdvShapeButton9"}, {"库存报警", "KC", "AdvShapeButton10"},
    {"拆分商品", "KC", "AdvShapeButton5"}, {"捆绑商品", "KC", "AdvShapeButton6"}, {"费用支出", "Money1", "AdvShapeButton1"},
    {"其它收入", "Money1", "AdvShapeButton2"}, {"现金银行", "Money1", "AdvShapeButton3"}, {"经营情况表", "Money1", "AdvShapeButton4"},
    {"经营历程", "Form1", "AdvShapeButton2"}, {"库存状况", "Form1", "AdvShapeButton3"}, {"营业报表", "Form1", "AdvShapeButton4"},
    {"销售排行", "Form1", "AdvShapeButton5"}, {"提醒查询", "Form1", "AdvShapeButton6"}, {"商品设置", "Setup", "AdvShapeButton1"},
    {"会员管理", "Setup", "AdvShapeButton2"}, {"供货商设置", "Setup", "AdvShapeButton3"}, {"客户设置", "Setup", "AdvShapeButton4"},
    {"仓库设置", "Setup", "AdvShapeButton5"}, {"员工设置", "Setup", "AdvShapeButton6"}, {"操作员设置", "Setup", "AdvShapeButton7"},
    {"其它设置", "Setup", "AdvShapeButton8"}, {"促销方案", "Sale", "AdvShapeButton7"},
};

QTreeWidgetItem *item(const QString &caption, const QString &form, const QString &sender)
{
    return new QTreeWidgetItem(QStringList{caption, form, sender});
}

QToolButton *link(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setProperty("hubLink", true);
    b->setProperty("Tag", 99);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
}

// ---------------------------------------------------------------- start page

TF_Often::TF_Often(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("F_Often1"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(24, 20, 24, 20);
    auto panel = [&](const char *name, const char *caption, int height, QToolButton *&linkOut, const char *linkName, const char *linkCaption) {
        auto *head = new QHBoxLayout;
        auto *title = new QLabel(QString::fromUtf8(caption), this);
        title->setObjectName(QStringLiteral("HubTitle"));
        linkOut = link(QLatin1String(linkName), QString::fromUtf8(linkCaption), this);
        head->addWidget(title);
        head->addStretch();
        head->addWidget(linkOut);
        v->addLayout(head);
        auto *p = new QWidget(this);
        p->setObjectName(QLatin1String(name));
        p->setProperty("Tag", 99);
        p->setAttribute(Qt::WA_StyledBackground);
        p->setMinimumSize(770, height);
        v->addWidget(p);
        return p;
    };
    AdvPanel1 = panel("AdvPanel1", "常用操作", 300, Label1, "Label1", "自定义快捷键...");
    AdvPanel2 = panel("AdvPanel2", "最近操作", 140, Label2, "Label2", "清除所有操作");
    v->addStretch(1);
    connect(Label1, &QToolButton::clicked, this, &TF_Often::Label1Click);
    connect(Label2, &QToolButton::clicked, this, &TF_Often::Label2Click);
}

QToolButton *TF_Often::makeButton(QWidget *panel, int kind, const QString &caption, const QString &form, const QString &sender)
{
    auto *b = new QToolButton(panel);
    b->setProperty("Tag", kind);
    b->setText(caption);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    if (kind == 1) {
        b->setFixedSize(80, 80);
        b->setIcon(THubFrame::tileIcon(caption.left(1), QColor(0x2f, 0x80, 0xed), 40));
        b->setIconSize(QSize(40, 40));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    } else {
        b->setFixedWidth(80);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    connect(b, &QToolButton::clicked, this, [this, form, sender] {
        if (activate) activate(form, sender);
    });
    b->show();
    return b;
}

QList<QToolButton *> TF_Often::shortcutButtons(int kind) const
{
    QList<QToolButton *> out;
    for (QToolButton *b : findChildren<QToolButton *>())
        if (b->property("Tag").toInt() == kind) out << b;
    return out;
}

void TF_Often::ClearShortcutButtons(int kind)
{
    for (QToolButton *b : shortcutButtons(kind)) delete b;
}

void TF_Often::LoadCustomShortcuts()
{
    ClearShortcutButtons(1);
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select id, Form, Sender, Caption from Often where zt=1 order by id"));
    q.OpenQuery();
    int left = 28, top = 24;
    for (; !q.Eof(); q.Next()) {
        QToolButton *b = makeButton(AdvPanel1, 1, q.Fields(3).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString());
        b->setObjectName(QStringLiteral("Sp_b_") + q.Fields(0).AsString());
        b->move(left, top);
        left += 106;
        if (left > 665) {
            left = 28;
            top += 89;
        }
    }
}

void TF_Often::LoadRecentShortcuts()
{
    ClearShortcutButtons(2);
    TMyADOQuery q;
    // each recorded function once, the most recently used first
    q.SQL.Add(QStringLiteral("select Form, Sender, Caption from Often where zt=2 group by Form, Sender, Caption order by max(id) desc limit 21"));
    q.OpenQuery();
    int left = 28, top = 27;
    for (; !q.Eof(); q.Next()) {
        QToolButton *b = makeButton(AdvPanel2, 2, q.Fields(2).AsString(), q.Fields(0).AsString(), q.Fields(1).AsString());
        b->move(left, top);
        left += 106;
        if (left > 665) {
            top += 35;
            left = 27;
        }
        b->setObjectName(QStringLiteral("Sp_Z_%1%2").arg(left).arg(top));
    }
}

void TF_Often::Label1Click()
{
    TF_Often_Custom dlg(this);
    if (Modal::exec(&dlg) == QDialog::Accepted) {
        FormGuard::run(this, [&] {
            LoadCustomShortcuts();
        });
    }
}

void TF_Often::Label2Click()
{
    if (!Msg::question(QStringLiteral("确认要清除掉所有的操作吗?"))) return;
    WaitCursor wait;
    if (!FormGuard::run(this, [&] {
        DmServices::ClearRecent();
    })) return;
    ClearShortcutButtons(2);
}

// ---------------------------------------------------------------- editor lists

TOftenList::TOftenList(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(3);
    setHeaderLabels({QStringLiteral("功能"), QStringLiteral("窗口"), QStringLiteral("按钮")});
    setColumnHidden(1, true);
    setColumnHidden(2, true);
    setRootIsDecorated(false);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

void TOftenList::dragEnterEvent(QDragEnterEvent *e)
{
    if (qobject_cast<TOftenList *>(e->source())) e->acceptProposedAction();
    else e->ignore();
}

void TOftenList::dragMoveEvent(QDragMoveEvent *e)
{
    if (qobject_cast<TOftenList *>(e->source())) e->acceptProposedAction();
    else e->ignore();
}

void TOftenList::dropEvent(QDropEvent *e)
{
    // a drop only triggers the list's action; the lists never move items themselves
    e->setDropAction(Qt::IgnoreAction);
    e->accept();
    if (onDrop) onDrop();
}

// ---------------------------------------------------------------- editor

TF_Often_Custom::TF_Often_Custom(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Often_Custom"));
    setWindowTitle(QStringLiteral("自定义快捷键"));
    auto *v = new QVBoxLayout(this);
    auto *h = new QHBoxLayout;
    auto column = [&](const char *caption, TOftenList *list) {
        auto *c = new QVBoxLayout;
        c->addWidget(new QLabel(QString::fromUtf8(caption), this));
        c->addWidget(list, 1);
        return c;
    };
    ListView1 = new TOftenList(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView2 = new TOftenList(this);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    h->addLayout(column("所有功能", ListView1), 1);
    auto *mid = new QVBoxLayout;
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("→"));
    SpeedButton1->setToolTip(QStringLiteral("创建快捷键"));
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("←"));
    SpeedButton2->setToolTip(QStringLiteral("删除快捷键"));
    mid->addStretch();
    mid->addWidget(SpeedButton1);
    mid->addWidget(SpeedButton2);
    mid->addStretch();
    h->addLayout(mid);
    h->addLayout(column("已定义的快捷键", ListView2), 1);
    v->addLayout(h, 1);
    auto *b = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("保存"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *p : {Button1, Button2}) p->setAutoDefault(false);
    b->addStretch();
    b->addWidget(Button1);
    b->addWidget(Button2);
    v->addLayout(b);
    resize(560, 460);

    for (const CatalogueEntry &c : kCatalogue)
        ListView1->addTopLevelItem(item(QString::fromUtf8(c.caption), QLatin1String(c.form), QLatin1String(c.sender)));
    ListView1->setCurrentItem(ListView1->topLevelItem(0));
    ListView2->onDrop = [this] { SpeedButton1Click(); };
    ListView1->onDrop = [this] { SpeedButton2Click(); };
    connect(SpeedButton1, &QToolButton::clicked, this, &TF_Often_Custom::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TF_Often_Custom::SpeedButton2Click);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &TF_Often_Custom::SpeedButton1Click);
    connect(ListView2, &QTreeWidget::itemDoubleClicked, this, &TF_Often_Custom::SpeedButton2Click);
    connect(Button1, &QPushButton::clicked, this, &TF_Often_Custom::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TF_Often_Custom::FormCreate()
{
    ListView2->clear();
    FormGuard::run(this, [&] {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select Caption, Form, Sender from Often where zt=1 order by id"));
        q.OpenQuery();
        for (; !q.Eof(); q.Next()) ListView2->addTopLevelItem(item(q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString()));
    });
}

void TF_Often_Custom::SpeedButton1Click()
{
    QTreeWidgetItem *sel = ListView1->currentItem();
    if (!sel) return;
    if (ListView2->topLevelItemCount() >= Limit) {
        Msg::information(QStringLiteral("快捷键最多只能定义21个！"));
        return;
    }
    ListView2->addTopLevelItem(item(sel->text(0), sel->text(1), sel->text(2)));
}

void TF_Often_Custom::SpeedButton2Click()
{
    if (QTreeWidgetItem *sel = ListView2->currentItem()) delete sel;
}

void TF_Often_Custom::Button1Click()
{
    if (!FormGuard::run(this, [&] {
        WaitCursor wait;
        QList<DmServices::Shortcut> shortcuts;
        for (int i = 0; i < ListView2->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = ListView2->topLevelItem(i);
            shortcuts << DmServices::Shortcut{it->text(0), it->text(1), it->text(2)};
        }
        DmServices::SaveShortcuts(shortcuts);
    })) return;
    accept();
}
