#include "backoffice/members/p_member.h"
#include "backoffice/members/engine/memberstore.h"
#include "backoffice/members/memberpanels.h"
#include "backoffice/members/p_m_change.h"
#include "backoffice/members/p_m_inputmerber_new.h"
#include "backoffice/members/p_m_typebasic.h"
#include "backoffice/members/p_memberbasic.h"
#include "backoffice/members/pointsscheme.h"
#include "core/admin/rights.h"
#include "core/base/inifile.h"
#include "core/base/msg.h"
#include "core/base/settingsfiles.h"
#include "core/formkit/formguard.h"
#include "core/formkit/formhost.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/p_settitle.h"
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_Member)

namespace {
QPushButton *button(QWidget *parent, QHBoxLayout *h, const char *name, const char *text)
{
    auto *b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QLatin1String(name));
    b->setFocusPolicy(Qt::NoFocus);
    h->addWidget(b);
    return b;
}
}

TF_Member::TF_Member(QWidget *parent) : TKvForm(parent)
{
    setObjectName(QStringLiteral("F_Member"));
    setCaption(QStringLiteral("会员信息"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    AdvPageControl1 = new QTabWidget(this);
    AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
    v->addWidget(AdvPageControl1, 1);

    // 0: the list
    auto *tab0 = new QWidget;
    auto *v0 = new QVBoxLayout(tab0);
    v0->setContentsMargins(0, 0, 0, 0);
    auto *tools = new QHBoxLayout;
    Button1 = button(tab0, tools, "Button1", "添加会员");
    Button2 = button(tab0, tools, "Button2", "修改会员");
    Button3 = button(tab0, tools, "Button3", "删除会员");
    Button4 = button(tab0, tools, "Button4", "会员交费");
    Button5 = button(tab0, tools, "Button5", "导出会员");
    Button6 = button(tab0, tools, "Button6", "导入会员");
    Button8 = button(tab0, tools, "Button8", "打印");
    Button9 = button(tab0, tools, "Button9", "退出");
    tools->addStretch();
    v0->addLayout(tools);
    List = new TMemberListPanel(true, tab0);
    v0->addWidget(List, 1);
    AdvPageControl1->addTab(tab0, QStringLiteral("会员信息"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char *name, const char *text, void (TF_Member::*slot)()) {
        QAction *a = PopupMenu1->addAction(QString::fromUtf8(text), this, slot);
        a->setObjectName(QLatin1String(name));
    };
    item("N1", "添加会员", &TF_Member::AddMember);
    item("N2", "修改会员", &TF_Member::EditMember);
    item("N3", "删除会员", &TF_Member::DeleteMember);
    item("N4", "会员交费", &TF_Member::TopUp);
    PopupMenu1->addSeparator();
    item("N5", "会员换卡", &TF_Member::ChangeCard);
    item("N6", "积分增加", &TF_Member::AddPoints);
    item("N7", "积分减少", &TF_Member::DeductPoints);
    PopupMenu1->addSeparator();
    item("N8", "导出会员", &TF_Member::ExportList);
    item("N9", "导入会员", &TF_Member::ImportMembers);
    item("N10", "打    印", &TF_Member::PrintList);
    PopupMenu1->addAction(QStringLiteral("设置显示列"), this, [this] { GridServices::SeTtitle(List->grid(), this); })
        ->setObjectName(QStringLiteral("N11"));
    List->grid()->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(List->grid()->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(List->grid()->view()->viewport()->mapToGlobal(p)); });
    connect(List->grid(), &TKvGrid::rowDoubleClicked, this, &TF_Member::EditMember);

    // 1, 2: the journals
    MoneyJournal = new TJournalPanel(TJournalPanel::Money, true, QStringLiteral("会员交费记录"), true, nullptr);
    AdvPageControl1->addTab(MoneyJournal, QStringLiteral("会员交费记录"));
    PointsJournal = new TJournalPanel(TJournalPanel::Points, false, QStringLiteral("会员积分记录"), true, nullptr);
    AdvPageControl1->addTab(PointsJournal, QStringLiteral("会员积分记录"));

    // 3: the types
    auto *tab3 = new QWidget;
    auto *v3 = new QVBoxLayout(tab3);
    auto *typeTools = new QHBoxLayout;
    TypeAdd = button(tab3, typeTools, "Button10", "添加");
    TypeEdit = button(tab3, typeTools, "Button11", "修改");
    TypeDelete = button(tab3, typeTools, "Button12", "删除");
    // F2 to F4 act on the member list whatever tab shows: the type commands are reached
    // by Tab and pressed with Space or Enter
    for (QPushButton *b : {TypeAdd, TypeEdit, TypeDelete}) {
        b->setFocusPolicy(Qt::StrongFocus);
        b->setAutoDefault(true);
    }
    typeTools->addStretch();
    v3->addLayout(typeTools);
    DBGridEh4 = new TKvGrid(tab3, QStringLiteral("DBGridEh4"));
    MemberTypes::setColumns(DBGridEh4);
    MemberTypes::load(DBGridEh4);
    v3->addWidget(DBGridEh4, 1);
    AdvPageControl1->addTab(tab3, QStringLiteral("会员类型设置"));

    // 4: the points scheme
    Scheme = new TPointsSchemePanel(true, nullptr);
    AdvPageControl1->addTab(Scheme, QStringLiteral("会员积分方案"));

    // 5: the card settings (placed when the form is first shown)
    TabSheet6 = new QWidget;
    TabSheet6->setObjectName(QStringLiteral("TabSheet6"));
    new QVBoxLayout(TabSheet6);
    AdvPageControl1->addTab(TabSheet6, QStringLiteral("会员IC卡设置"));

    const bool reader = SettingsFiles::sys_Setup().ReadBool(QStringLiteral("IC"), QStringLiteral("ICzt"), false);
    StatusBar1 = new QLabel(reader ? QStringLiteral("  F2-添加会员 F3-修改会员 F4-删除会员 F5-会员交费 F6-导出会员 F7-导入会员 F8-打印  F12-读IC卡 Esc-退出")
                                   : QStringLiteral("  F2-添加会员 F3-修改会员 F4-删除会员 F5-会员交费 F6-导出会员 F7-导入会员 F8-打印 Esc-退出"),
                            this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    v->addWidget(StatusBar1);

    connect(Button1, &QPushButton::clicked, this, &TF_Member::AddMember);
    connect(Button2, &QPushButton::clicked, this, &TF_Member::EditMember);
    connect(Button3, &QPushButton::clicked, this, &TF_Member::DeleteMember);
    connect(Button4, &QPushButton::clicked, this, &TF_Member::TopUp);
    connect(Button5, &QPushButton::clicked, this, &TF_Member::ExportList);
    connect(Button6, &QPushButton::clicked, this, &TF_Member::ImportMembers);
    connect(Button8, &QPushButton::clicked, this, &TF_Member::PrintList);
    connect(Button9, &QPushButton::clicked, this, &TKvForm::closeForm);
    connect(TypeAdd, &QPushButton::clicked, this, &TF_Member::AddType);
    connect(TypeEdit, &QPushButton::clicked, this, &TF_Member::EditType);
    connect(TypeDelete, &QPushButton::clicked, this, &TF_Member::DeleteType);
    connect(DBGridEh4, &TKvGrid::rowDoubleClicked, this, &TF_Member::EditType);
    connect(Scheme, &TPointsSchemePanel::typesChanged, this, &TF_Member::typesChanged);

    for (TKvGrid *g : {List->grid(), MoneyJournal->grid(), PointsJournal->grid(), DBGridEh4}) g->restoreLayout(objectName());
    List->Query();
}

void TF_Member::showEvent(QShowEvent *e)
{
    TKvForm::showEvent(e);
    if (m_shown) return;
    m_shown = true;
    // the card settings form, unless one is open already, inside the last tab
    if (FormHost::FindForm(QStringLiteral("F_ic"))) return;
    QWidget *ic = FunctionRegistry::create(QStringLiteral("TF_ic"), TabSheet6);
    if (!ic) return;
    QMetaObject::invokeMethod(ic, "setEmbedded", Q_ARG(bool, true));
    ic->setWindowFlags(Qt::Widget);
    ic->setMaximumWidth(560);
    TabSheet6->layout()->addWidget(ic);
    static_cast<QVBoxLayout *>(TabSheet6->layout())->addStretch();
    ic->show();
}

void TF_Member::FormClose()
{
    for (TKvGrid *g : {List->grid(), MoneyJournal->grid(), PointsJournal->grid(), DBGridEh4}) g->saveLayout(objectName());
}

void TF_Member::FormKeyDown(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F2: AddMember(); return;
    case Qt::Key_F3: EditMember(); return;
    case Qt::Key_F4: DeleteMember(); return;
    case Qt::Key_F5: TopUp(); return;
    case Qt::Key_F6: ExportList(); return;
    case Qt::Key_F7: ImportMembers(); return;
    case Qt::Key_F8: PrintList(); return;
    case Qt::Key_F12: {
        const int tab = AdvPageControl1->currentIndex();
        if (tab == 0) MemberActions::ReadCard(List->searchBox(), [this] { List->Query(); });
        else if (tab == 1) MemberActions::ReadCard(MoneyJournal->searchBox(), [this] { MoneyJournal->Query(); });
        else if (tab == 2) MemberActions::ReadCard(PointsJournal->searchBox(), [this] { PointsJournal->Query(); });
        return;
    }
    default:
        TKvForm::FormKeyDown(e);
    }
}

bool TF_Member::currentId(QString *id) const
{
    MemberRow m;
    if (!List->current(&m)) return false;
    *id = m.id;
    return true;
}

namespace {
// The member editor closes (saved, or by Esc after members saved for the next one,
// which reloads the list under it): the keys go back to where they were when it
// opened, the list as a rule, so Up and Down move its cursor at once.
class KeysBack {
public:
    KeysBack() : m_widget(QApplication::focusWidget()) {}
    ~KeysBack()
    {
        if (m_widget && m_widget->isVisible()) m_widget->setFocus();
    }
    KeysBack(const KeysBack &) = delete;
    KeysBack &operator=(const KeysBack &) = delete;
private:
    QPointer<QWidget> m_widget;
};
}

void TF_Member::AddMember()
{
    if (!Rights::Check(Rights::Member, 3, this)) return;
    TF_MemberBasic d(this);
    connect(&d, &TF_MemberBasic::typesChanged, this, &TF_Member::typesChanged);
    connect(&d, &TKvEditorDialog::savedForNext, this, [this] { List->requery({}, true); });
    const KeysBack back;
    if (Modal::exec(&d) != QDialog::Accepted) return;
    List->requery({}, true);
}

void TF_Member::EditMember()
{
    if (!Rights::Check(Rights::Member, 4, this)) return;
    QString id;
    if (!currentId(&id)) return;
    TF_MemberBasic d(this);
    connect(&d, &TF_MemberBasic::typesChanged, this, &TF_Member::typesChanged);
    if (!d.LoadMember(id)) {
        Msg::information(Members::GoneText);
        List->requery();
        return;
    }
    const KeysBack back;
    if (Modal::exec(&d) != QDialog::Accepted) return;
    List->requery(id);
}

void TF_Member::DeleteMember()
{
    if (!Rights::Check(Rights::Member, 5, this)) return;
    QString id;
    if (!currentId(&id)) return;
    Members::Store store;
    if (const QString refusal = store.DeleteRefusal(id); !refusal.isEmpty()) {
        Msg::information(refusal);
        return;
    }
    if (!Msg::question(QStringLiteral("是否要删除该会员信息?"))) return;
    if (!FormGuard::run(this, [&] { store.Delete(id); })) return;
    List->requery();
}

void TF_Member::TopUp() { MemberActions::TopUp(this, List); }
void TF_Member::ExportList() { MemberActions::Export(this, List); }
void TF_Member::PrintList() { MemberActions::Print(this, List); }
void TF_Member::AddPoints() { MemberActions::Points(this, List, false); }
void TF_Member::DeductPoints() { MemberActions::Points(this, List, true); }

void TF_Member::ImportMembers()
{
    if (!Rights::Check(Rights::Member, 6, this)) return;
    TF_M_InputMerber_New d(this);
    Modal::exec(&d);
}

void TF_Member::ChangeCard()
{
    if (!Rights::Check(Rights::Member, 9, this)) return;
    MemberRow m;
    if (!List->current(&m)) return;
    TF_M_Change d(this);
    d.setMember(m.id, m.name, m.money, m.points);
    if (Modal::exec(&d) != QDialog::Accepted) return;
    List->requery(d.newId());
}

void TF_Member::typesChanged()
{
    List->reloadTypes();
    MemberTypes::load(DBGridEh4);
    MemberTypes::load(Scheme->typeGrid());
}

void TF_Member::AddType()
{
    if (!Rights::Check(Rights::Member, 1, this)) return;
    if (!MemberTypes::add(this).isEmpty()) typesChanged();
}

void TF_Member::EditType()
{
    if (!Rights::Check(Rights::Member, 1, this)) return;
    if (!MemberTypes::edit(this, DBGridEh4).isEmpty()) typesChanged();
}

void TF_Member::DeleteType()
{
    if (!Rights::Check(Rights::Member, 1, this)) return;
    if (MemberTypes::remove(this, DBGridEh4)) typesChanged();
}
