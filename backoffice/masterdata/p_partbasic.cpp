#include "backoffice/masterdata/p_partbasic.h"
#include "core/formkit/formguard.h"
#include "backoffice/masterdata/engine/lookuplists.h"
#include "backoffice/masterdata/engine/goodslabels.h"
#include "backoffice/masterdata/engine/pinyin.h"
#include "backoffice/masterdata/goodsclasstree.h"
#include "backoffice/masterdata/p_unit.h"
#include "backoffice/masterdata/p_yxq.h"
#include "core/admin/rights.h"
#include "core/admin/sysparams.h"
#include "core/formkit/columnlength.h"
#include "core/base/codes.h"
#include "core/base/globals.h"
#include "core/base/korvexhome.h"
#include "core/base/msg.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/formkit/categorytreeview.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/formsettings.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/saveexitrow.h"
#include "core/formkit/waitcursor.h"
#include "core/reportui/labelprint.h"
#include "core/admin/dmservices.h"
#include <QButtonGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUuid>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_PartBasic)

namespace {
template <typename T> T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}
QComboBox *combo(QWidget *parent, const char *name, bool editable)
{
    auto *c = named(new QComboBox(parent), name);
    c->setEditable(editable);
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}
QSpinBox *whole(QWidget *parent, const char *name, int max = 999999999)
{
    auto *s = named(new QSpinBox(parent), name);
    s->setRange(0, max);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return s;
}
TMoneyEdit *money(QWidget *parent, const char *name)
{
    // prices and commissions take the system's money decimals
    auto *m = named(new TMoneyEdit(parent, SysParams::moneyDecimals()), name);
    m->setValue(Currency());
    return m;
}
QPushButton *small(QWidget *parent, const QString &text, const QString &hint)
{
    auto *b = new QPushButton(text, parent);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    b->setMaximumWidth(48);
    return b;
}
QWidget *row(QWidget *parent, QWidget *a, QWidget *b, QWidget *c = nullptr)
{
    auto *w = new QWidget(parent);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(a, 1);
    h->addWidget(b);
    if (c) h->addWidget(c);
    return w;
}
void fillCombo(QComboBox *c, const QStringList &items)
{
    const QString keep = c->currentText();
    c->clear();
    c->addItems(items);
    if (c->isEditable()) c->setEditText(keep);
}
QStringList listOf(const QString &sql)
{
    QStringList out;
    try {
        TMyADOQuery q;
        q.SQL.Add(sql);
        q.OpenQuery();
        for (; !q.Eof(); q.Next()) out << q.Fields(0).AsString();
    } catch (const DbError &) {
        // a list that cannot be read offers nothing; the save itself decides
    }
    return out;
}
}

TF_PartBasic::TF_PartBasic(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PartBasic"));
    setWindowTitle(QStringLiteral("添加商品信息"));
    buildFields();
    buildTabs();
    buildPanels();
    // 1. the remembered check boxes
    FormSettings::remember(CheckBox3, true);
    FormSettings::remember(CheckBox4, false);
    // "保存后打印条码" needs label printing
    CheckBox4->setEnabled(LabelPrint::available());
    // 2.-4. warehouses, drop-downs, costing, proposed code, decimals
    fillLists();
    AdvComboBox6->setCurrentIndex(0);
    AdvEdit1->setText(Goods::GetSpId());
    setupEnterChain();
    lifeUnitChanged();
    commissionChanged();
    classTextChanged();
}

TF_PartBasic::~TF_PartBasic() { setLibraryOpen(false); }

void TF_PartBasic::buildFields()
{
    auto *v = new QVBoxLayout(this);
    auto *top = new QWidget(this);
    auto *g = new QGridLayout(top);
    g->setContentsMargins(0, 0, 0, 0);
    AdvEdit1 = named(new QLineEdit(top), "AdvEdit1");
    AdvEdit1->setMaxLength(50);
    AdvEdit2 = named(new QLineEdit(top), "AdvEdit2");
    AdvEdit2->setMaxLength(100);
    AdvComboBox4 = combo(top, "AdvComboBox4", true);
    AdvEditBtn1 = named(new QLineEdit(top), "AdvEditBtn1");
    ClassButton = small(top, QStringLiteral(">"), QStringLiteral("选择商品类型"));
    AdvEdit21 = named(new QLineEdit(top), "AdvEdit21");
    AdvEdit21->setMaxLength(100);
    AdvComboBox3 = combo(top, "AdvComboBox3", true);
    AdvComboBox1 = combo(top, "AdvComboBox1", true);
    AdvEdit22 = named(new QLineEdit(top), "AdvEdit22");
    AdvEdit22->setMaxLength(50);
    AdvComboBox6 = combo(top, "AdvComboBox6", false);
    for (int i = 0; i < 3; ++i) AdvComboBox6->addItem(Goods::costingText(i));
    AdvEdit17 = whole(top, "AdvEdit17");
    AdvEdit18 = whole(top, "AdvEdit18");
    AdvComboBox8 = combo(top, "AdvComboBox8", false);
    for (QStringView t : Codes::ShelfLifeUnit::Texts) AdvComboBox8->addItem(t.toString());
    AdvEdit24 = whole(top, "AdvEdit24", 99999);
    LifeUnitLabel = new QLabel(top);
    AdvComboBox7 = combo(top, "AdvComboBox7", true);
    AdvEdit3 = named(new QLineEdit(top), "AdvEdit3");
    AdvEdit3->setMaxLength(250);
    AdvEdit25 = named(new QLineEdit(top), "AdvEdit25");
    AdvEdit25->setMaxLength(250);
    CheckBox2 = named(new QCheckBox(QStringLiteral("是否禁用"), top), "CheckBox2");
    RadioButton5 = named(new QRadioButton(QStringLiteral("库存商品"), top), "RadioButton5");
    RadioButton6 = named(new QRadioButton(QStringLiteral("不计库存"), top), "RadioButton6");
    RadioButton5->setChecked(true);
    UnitButton = small(top, QStringLiteral("..."), QStringLiteral("编辑单位"));
    TypeButton = small(top, QStringLiteral("..."), QStringLiteral("编辑规格"));
    BrandButton = small(top, QStringLiteral("..."), QStringLiteral("编辑型号"));
    ShelfButton = small(top, QStringLiteral("..."), QStringLiteral("编辑货架位置"));
    LibraryButton = small(top, QStringLiteral("库"), QStringLiteral("使用条码库"));

    auto put = [&](int r, int c, const QString &caption, QWidget *w) {
        auto *l = new QLabel(caption, top);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setBuddy(w);
        g->addWidget(l, r, c * 2);
        g->addWidget(w, r, c * 2 + 1);
    };
    put(0, 0, QStringLiteral("商品编码："), AdvEdit1);
    put(0, 1, QStringLiteral("商品名称："), AdvEdit2);
    put(1, 0, QStringLiteral("规格："), row(top, AdvComboBox4, TypeButton));
    put(1, 1, QStringLiteral("商品类型："), row(top, AdvEditBtn1, ClassButton));
    put(2, 0, QStringLiteral("名称简码："), AdvEdit21);
    put(2, 1, QStringLiteral("型号："), row(top, AdvComboBox3, BrandButton));
    put(3, 0, QStringLiteral("单    位："), row(top, AdvComboBox1, UnitButton));
    put(3, 1, QStringLiteral("商品条码："), row(top, AdvEdit22, LibraryButton));
    put(4, 0, QStringLiteral("成本模式："), AdvComboBox6);
    put(4, 1, QStringLiteral("库存上限："), AdvEdit17);
    put(5, 0, QStringLiteral("库存下限："), AdvEdit18);
    put(5, 1, QStringLiteral("保 质 期："), row(top, AdvComboBox8, AdvEdit24, LifeUnitLabel));
    put(6, 0, QStringLiteral("货架位置："), row(top, AdvComboBox7, ShelfButton));
    put(6, 1, QStringLiteral("生产地址："), AdvEdit3);
    put(7, 0, QStringLiteral("备注信息："), AdvEdit25);
    auto *flags = new QWidget(top);
    auto *fh = new QHBoxLayout(flags);
    fh->setContentsMargins(0, 0, 0, 0);
    fh->addWidget(CheckBox2);
    fh->addWidget(RadioButton5);
    fh->addWidget(RadioButton6);
    fh->addStretch();
    g->addWidget(flags, 7, 2, 1, 2);
    v->addWidget(top);

    // Tab reaches each button right after its field (Enter passes buttons by)
    for (auto [field, button] : {std::pair<QWidget *, QWidget *>{AdvComboBox4, TypeButton}, {AdvEditBtn1, ClassButton},
                                 {AdvComboBox3, BrandButton}, {AdvComboBox1, UnitButton}, {AdvEdit22, LibraryButton},
                                 {AdvComboBox7, ShelfButton}})
        setTabOrder(field, button);

    connect(ClassButton, &QPushButton::clicked, this, &TF_PartBasic::showClassPanel);
    connect(LibraryButton, &QPushButton::clicked, this, [this] { LibraryPanel->setVisible(!LibraryPanel->isVisible()); });
    connect(UnitButton, &QPushButton::clicked, this, [this] { openLookupEditor(0); });
    connect(TypeButton, &QPushButton::clicked, this, [this] { openLookupEditor(1); });
    connect(BrandButton, &QPushButton::clicked, this, [this] { openLookupEditor(2); });
    connect(ShelfButton, &QPushButton::clicked, this, [this] { openLookupEditor(3); });
    connect(AdvComboBox8, &QComboBox::currentIndexChanged, this, &TF_PartBasic::lifeUnitChanged);
    connect(AdvEditBtn1, &QLineEdit::textChanged, this, &TF_PartBasic::classTextChanged);
    // the short code follows the name each time the name is left
    connect(AdvEdit2, &QLineEdit::editingFinished, this, &TF_PartBasic::shortCodeFromName);
    connect(RadioButton6, &QRadioButton::toggled, this, [this](bool on) { GroupBox3->setEnabled(!on); });
}

void TF_PartBasic::buildTabs()
{
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    // prices
    auto *prices = new QWidget(PageControl1);
    auto *pg = new QGridLayout(prices);
    const char *names[] = {"AdvEdit4", "AdvEdit5", "AdvEdit6", "AdvEdit7", "AdvEdit8", "AdvEdit9", "AdvEdit10", "AdvEdit11", "AdvEdit12"};
    const QString captions[] = {QStringLiteral("计划进价1："), QStringLiteral("计划进价2："), QStringLiteral("计划进价3："),
                                QStringLiteral("批发价格1："), QStringLiteral("批发价格2："), QStringLiteral("批发价格3："),
                                QStringLiteral("零售价格："),  QStringLiteral("最低售价："),  QStringLiteral("会员售价：")};
    TMoneyEdit **edits[] = {&AdvEdit4, &AdvEdit5, &AdvEdit6, &AdvEdit7, &AdvEdit8, &AdvEdit9, &AdvEdit10, &AdvEdit11, &AdvEdit12};
    for (int i = 0; i < 9; ++i) {
        *edits[i] = money(prices, names[i]);
        pg->addWidget(new QLabel(captions[i], prices), i / 3, (i % 3) * 2);
        pg->addWidget(*edits[i], i / 3, (i % 3) * 2 + 1);
    }
    // every change of the retail price is copied into the member price
    connect(AdvEdit10, &QLineEdit::textEdited, this, [this] { AdvEdit12->setText(AdvEdit10->text()); });
    PageControl1->addTab(prices, QStringLiteral("价格信息"));

    // auxiliary unit
    auto *aux = new QWidget(PageControl1);
    auto *af = new QFormLayout(aux);
    AdvComboBox5 = combo(aux, "AdvComboBox5", true);
    AdvEdit13 = named(new QLineEdit(aux), "AdvEdit13");
    AdvEdit13->setMaxLength(50);
    // every text takes at most what its column holds
    const std::pair<QLineEdit *, const char *> columns[] = {
        {AdvEdit1, "P_ID"}, {AdvEdit2, "P_Name"}, {AdvEdit21, "P_NameShort"}, {AdvEdit22, "P_Tm"}, {AdvEdit13, "P_Tm1"},
        {AdvEdit3, "P_Address"}, {AdvEdit25, "P_BZ"}, {AdvComboBox4->lineEdit(), "P_Type"}, {AdvComboBox3->lineEdit(), "P_Brand"},
        {AdvComboBox1->lineEdit(), "P_Unit"}, {AdvComboBox5->lineEdit(), "P_A_Unit"}, {AdvComboBox7->lineEdit(), "hjwz"}};
    for (const auto &[edit, column] : columns) ColumnLength::limit(edit, QStringLiteral("PartBasic"), QString::fromLatin1(column));
    AdvEdit23 = whole(aux, "AdvEdit23");
    AdvEdit23->setValue(1);
    AdvEdit26 = money(aux, "AdvEdit26");
    AdvEdit27 = money(aux, "AdvEdit27");
    AdvEdit28 = money(aux, "AdvEdit28");
    af->addRow(QStringLiteral("辅助单位："), AdvComboBox5);
    af->addRow(QStringLiteral("辅助单位条码："), AdvEdit13);
    af->addRow(QStringLiteral("单位关系："), AdvEdit23);
    af->addRow(QStringLiteral("批发单价："), AdvEdit26);
    af->addRow(QStringLiteral("零售单价："), AdvEdit27);
    af->addRow(QStringLiteral("会员售价："), AdvEdit28);
    PageControl1->addTab(aux, QStringLiteral("辅助单位"));

    // extra barcodes
    auto *codes = new QWidget(PageControl1);
    auto *cv = new QVBoxLayout(codes);
    Memo1 = named(new QPlainTextEdit(codes), "Memo1");
    cv->addWidget(new QLabel(QStringLiteral("一行输入一个条码"), codes));
    cv->addWidget(Memo1);
    PageControl1->addTab(codes, QStringLiteral("一品多码"));

    // commission
    auto *tc = new QWidget(PageControl1);
    auto *tg = new QGridLayout(tc);
    m_tcGroup = new QButtonGroup(this);
    const QString tcText[] = {QStringLiteral("该商品没有提成"), QStringLiteral("该商品消费一件提成"),
                              QStringLiteral("该商品按销售额提"), QStringLiteral("该商品按销售利润提")};
    AdvEdit14 = money(tc, "AdvEdit14");
    AdvEdit15 = money(tc, "AdvEdit15");
    AdvEdit16 = money(tc, "AdvEdit16");
    TMoneyEdit *tcEdit[] = {nullptr, AdvEdit14, AdvEdit15, AdvEdit16};
    const QString tcUnit[] = {QString(), QStringLiteral("元"), QStringLiteral("%"), QStringLiteral("%")};
    for (int i = 0; i < 4; ++i) {
        RadioTc[i] = new QRadioButton(tcText[i], tc);
        RadioTc[i]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        m_tcGroup->addButton(RadioTc[i], i);
        tg->addWidget(RadioTc[i], i, 0);
        if (tcEdit[i]) {
            tg->addWidget(tcEdit[i], i, 1);
            tg->addWidget(new QLabel(tcUnit[i], tc), i, 2);
        }
    }
    RadioTc[0]->setChecked(true);
    CheckBox1 = named(new QCheckBox(tc), "CheckBox1");
    tg->addWidget(CheckBox1, 4, 0, 1, 3);
    auto *note = new QLabel(QStringLiteral("该商品的提成方式，只有在员工提成设置中选择“按商品销售提成”时起使用。"), tc);
    note->setWordWrap(true);
    tg->addWidget(note, 5, 0, 1, 3);
    connect(m_tcGroup, &QButtonGroup::idToggled, this, [this](int, bool on) { if (on) commissionChanged(); });
    PageControl1->addTab(tc, QStringLiteral("提成设置"));
    layout()->addWidget(PageControl1);

    // stock group
    GroupBox3 = named(new QFrame(this), "GroupBox3");
    GroupBox3->setFrameShape(QFrame::StyledPanel);
    auto *sg = new QHBoxLayout(GroupBox3);
    AdvEdit19 = named(new TDecimalEdit(3, GroupBox3), "AdvEdit19");
    AdvEdit19->setValue(Currency());
    AdvEdit20 = named(new TDecimalEdit(SysParams::moneyDecimals(), GroupBox3), "AdvEdit20");
    AdvEdit20->setValue(Currency());
    AdvComboBox2 = combo(GroupBox3, "AdvComboBox2", false);
    AdvComboBox2->setMinimumWidth(120);
    sg->addWidget(new QLabel(QStringLiteral("库存信息  期初库存："), GroupBox3));
    sg->addWidget(AdvEdit19);
    sg->addWidget(new QLabel(QStringLiteral("成本单价："), GroupBox3));
    sg->addWidget(AdvEdit20);
    sg->addWidget(new QLabel(QStringLiteral("存放仓库："), GroupBox3));
    sg->addWidget(AdvComboBox2, 1);
    layout()->addWidget(GroupBox3);

    // buttons: the two remembered boxes before the save/exit row (F5 saves anywhere)
    CheckBox3 = named(new QCheckBox(QStringLiteral("保存后继续添加"), this), "CheckBox3");
    CheckBox4 = named(new QCheckBox(QStringLiteral("保存后打印条码"), this), "CheckBox4");
    const SaveExitRow row = SaveExitRow::add(this, static_cast<QVBoxLayout *>(layout()), [this] { Button1Click(); });
    row.layout->insertWidget(0, CheckBox3);
    row.layout->insertWidget(1, CheckBox4);
    Button1 = row.save;
    Button2 = row.exit;
}

void TF_PartBasic::buildPanels()
{
    // class panel: floats over the form beside the class box
    ClassPanel = named(new QFrame(this), "Panel_Class");
    ClassPanel->setFrameShape(QFrame::Box);
    ClassPanel->setAutoFillBackground(true);
    auto *cv = new QVBoxLayout(ClassPanel);
    RzTreeView1 = named(new QTreeWidget(ClassPanel), "RzTreeView1");
    cv->addWidget(RzTreeView1);
    auto *ch = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("确定"), ClassPanel);
    auto *cancel = new QPushButton(QStringLiteral("取消"), ClassPanel);
    auto *edit = new QPushButton(QStringLiteral("编辑"), ClassPanel);
    for (auto *b : {ok, cancel, edit}) {
        b->setAutoDefault(false);
        ch->addWidget(b);
    }
    cv->addLayout(ch);
    ClassPanel->hide();
    m_classTree = new GoodsClassTree(RzTreeView1);
    edit->setMenu(m_classTree->createMenu(edit));
    connect(ok, &QPushButton::clicked, this, &TF_PartBasic::takeClass);
    connect(cancel, &QPushButton::clicked, ClassPanel, &QWidget::hide);
    connect(RzTreeView1, &QTreeWidget::itemDoubleClicked, this, &TF_PartBasic::takeClass);
    RzTreeView1->installEventFilter(this);
    AdvEditBtn1->installEventFilter(this);

    // barcode library panel
    LibraryPanel = named(new QFrame(this), "Panel_Library");
    LibraryPanel->setFrameShape(QFrame::Box);
    LibraryPanel->setAutoFillBackground(true);
    auto *lv = new QVBoxLayout(LibraryPanel);
    lv->addWidget(new QLabel(QStringLiteral("启用条码库后，把条码输入到“商品条码”后的框中并按回车键，"), LibraryPanel));
    lv->addWidget(new QLabel(QStringLiteral("系统会自动显示出该条码商品的基本信息。"), LibraryPanel));
    auto *lh = new QHBoxLayout;
    LibraryBox = new QCheckBox(QStringLiteral("启用条码库"), LibraryPanel);
    auto *close = new QPushButton(QStringLiteral("关闭"), LibraryPanel);
    close->setAutoDefault(false);
    lh->addWidget(LibraryBox);
    lh->addStretch();
    lh->addWidget(close);
    lv->addLayout(lh);
    LibraryPanel->hide();
    connect(LibraryBox, &QCheckBox::toggled, this, &TF_PartBasic::setLibraryOpen);
    connect(close, &QPushButton::clicked, LibraryPanel, &QWidget::hide);
}

void TF_PartBasic::fillLists()
{
    QStringList wares;
    try {
        wares = DmServices::UserWares(Globals::CurrentUserName);
    } catch (const DbError &) {
        // no warehouses read: the opening stock box offers none
    }
    AdvComboBox2->clear();
    AdvComboBox2->addItems(wares);
    AdvComboBox2->setCurrentIndex(wares.isEmpty() ? -1 : 0);
    const QStringList units = listOf(QStringLiteral("select P_Unit from P_Unit order by ctid"));
    fillCombo(AdvComboBox1, units);
    fillCombo(AdvComboBox5, units);
    fillCombo(AdvComboBox4, listOf(QStringLiteral("select P_Type from P_Type order by ctid")));
    fillCombo(AdvComboBox3, listOf(QStringLiteral("select P_Brand from P_Brand order by ctid")));
    fillCombo(AdvComboBox7, listOf(QStringLiteral("select hjwz from hjwz order by ctid")));
    for (QComboBox *c : {AdvComboBox1, AdvComboBox5, AdvComboBox4, AdvComboBox3, AdvComboBox7}) c->setEditText(QString());
}

void TF_PartBasic::setupEnterChain()
{
    m_enter = EnterMovesOn::install(this);
    const QList<QWidget *> chain = {AdvEdit1, AdvEdit2, AdvComboBox4, AdvEditBtn1, AdvEdit21, AdvComboBox3, AdvComboBox1,
                                    AdvEdit22, AdvComboBox6, AdvEdit17, AdvEdit18, AdvComboBox8, AdvEdit24, AdvComboBox7,
                                    AdvEdit3, AdvEdit25, Button1};
    auto next = [chain](QWidget *from) {
        for (int i = int(chain.indexOf(from)) + 1; i < chain.size(); ++i) {
            QWidget *w = chain.at(i);
            if (w->isEnabled() && w->isVisibleTo(w->window())) {
                w->setFocus();
                return;
            }
        }
    };
    for (QWidget *w : chain) {
        if (w == Button1 || w == AdvEdit22 || w == AdvEdit25) continue;
        m_enter->setAction(w, [next, w] { next(w); });
    }
    m_enter->setAction(AdvEdit22, [this, next] {
        lookupBarcode();
        if (AdvComboBox6->isEnabled()) AdvComboBox6->setFocus();
        else AdvEdit17->setFocus();
        Q_UNUSED(next);
    });
    m_enter->setAction(AdvEdit25, [this] { Button1->setFocus(); });
    m_enter->setAction(AdvEdit11, [this] { AdvEdit12->setFocus(); });
    m_enter->setAction(AdvEdit12, [this] { Button1->setFocus(); });
    m_enter->setAction(AdvComboBox5, [this] { AdvEdit13->setFocus(); });
    m_enter->setAction(AdvEdit13, [this] { AdvEdit23->setFocus(); });
    m_enter->setAction(AdvComboBox2, [this] { Button1->setFocus(); });
}

bool TF_PartBasic::addGoods(QWidget *parent, QString *code)
{
    if (!Rights::Check(Rights::Setup, 2, parent)) return false;
    TF_PartBasic d(parent);
    d.Tag = 1;
    d.CheckBox3->setVisible(false);
    const bool ok = Modal::exec(&d) == QDialog::Accepted;
    if (ok && code) *code = d.lastSavedCode();
    return ok;
}

void TF_PartBasic::loadForEdit(const QString &code)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select p.*, c.NoteName as cx from PartBasic p left join Part_Class c on c.Child_Num=p.P_Specifications "
                             "where p.P_ID=:v0"));
    q.setParam(0, code);
    q.OpenQuery();
    if (q.IsEmpty()) return;
    auto s = [&q](const char *f) { return q.FieldByName(QLatin1String(f)).AsString(); };
    auto i = [&q](const char *f) { return q.FieldByName(QLatin1String(f)).AsInteger(); };
    auto m = [&q](const char *f) { return q.FieldByName(QLatin1String(f)).AsCurrency(); };
    m_editing = true;
    AdvEdit1->setText(s("P_ID"));
    AdvEdit2->setText(s("P_Name"));
    AdvEdit21->setText(s("P_NameShort"));
    m_shortCodeName = AdvEdit2->text().trimmed();
    AdvComboBox4->setEditText(s("P_Type"));
    AdvEditBtn1->setText(s("cx"));
    ClassChildNum = s("P_Specifications");
    AdvEdit22->setText(s("P_Tm"));
    AdvEdit13->setText(s("P_Tm1"));
    AdvComboBox3->setEditText(s("P_Brand"));
    AdvComboBox1->setEditText(s("P_Unit"));
    AdvComboBox5->setEditText(s("P_A_Unit"));
    AdvEdit23->setValue(i("Unit_Connec"));
    AdvComboBox6->setCurrentIndex(Goods::costingPos(s("P_Costing")));
    AdvEdit17->setValue(m("P_StockUp").rounded(0).raw() / Currency::Scale);
    AdvEdit18->setValue(m("P_StockDown").rounded(0).raw() / Currency::Scale);
    const int unit = qBound(0, i("P_Useful_Life_zt"), 3);
    AdvComboBox8->setCurrentIndex(unit);
    const int per = Goods::lifeUnitDays(unit);
    AdvEdit24->setValue(per ? qRound(double(i("P_Useful_Life")) / per) : 0);
    AdvEdit3->setText(s("P_Address"));
    AdvEdit25->setText(s("P_BZ"));
    AdvComboBox7->setEditText(s("hjwz"));
    TMoneyEdit *prices[] = {AdvEdit4, AdvEdit5, AdvEdit6, AdvEdit7, AdvEdit8, AdvEdit9, AdvEdit10, AdvEdit11, AdvEdit12};
    const char *cols[] = {"P_PurchasePrice1", "P_PurchasePrice2", "P_PurchasePrice3", "P_TradePrice1", "P_TradePrice2",
                          "P_TradePrice3", "P_RetailPrice", "P_MinimumPrice", "P_Member_Price"};
    for (int k = 0; k < 9; ++k) prices[k]->setValue(m(cols[k]));
    AdvEdit26->setValue(m("P_A_TradePrice"));
    AdvEdit27->setValue(m("P_A_RetailPrice"));
    AdvEdit28->setValue(m("P_A_Member_Price"));
    CheckBox2->setChecked(i("P_StopUse") != 0);
    (i("Kc_SP") != 0 ? RadioButton6 : RadioButton5)->setChecked(true);
    const int tc = qBound(0, i("tc"), 3);
    RadioTc[tc]->setChecked(true);
    TMoneyEdit *tcEdit[] = {nullptr, AdvEdit14, AdvEdit15, AdvEdit16};
    if (tcEdit[tc]) tcEdit[tc]->setValue(m("Tc_Money"));
    TMyADOQuery b;
    b.SQL.Add(QStringLiteral("select P_TM from SP_TM where P_id=:v0 order by id"));
    b.setParam(0, code);
    b.OpenQuery();
    QStringList lines;
    for (; !b.Eof(); b.Next()) lines << b.Fields(0).AsString();
    Memo1->setPlainText(lines.join(u'\n'));
    GroupBox3->hide();
    LibraryButton->hide();
    CheckBox3->hide();
    AdvEdit1->setReadOnly(true);
    setWindowTitle(QStringLiteral("修改商品信息"));
    AdvComboBox6->setEnabled(!Goods::HasMovements(code));
}

Goods::GoodsRecord TF_PartBasic::record() const
{
    Goods::GoodsRecord r;
    r.P_ID = AdvEdit1->text().trimmed();
    r.P_Name = AdvEdit2->text().trimmed();
    r.P_NameShort = AdvEdit21->text();
    r.P_Type = AdvComboBox4->currentText();
    r.P_Brand = AdvComboBox3->currentText();
    r.P_Specifications = ClassChildNum.trimmed();
    r.P_Unit = AdvComboBox1->currentText();
    r.P_Tm = AdvEdit22->text();
    r.P_A_Unit = AdvComboBox5->currentText();
    r.Unit_Connec = AdvEdit23->value();
    r.P_Tm1 = AdvEdit13->text();
    r.P_A_TradePrice = AdvEdit26->value();
    r.P_A_RetailPrice = AdvEdit27->value();
    r.P_A_Member_Price = AdvEdit28->value();
    r.costing = AdvComboBox6->currentIndex();
    r.P_StockUp = AdvEdit17->value();
    r.P_StockDown = AdvEdit18->value();
    r.lifeUnit = AdvComboBox8->currentIndex();
    r.lifeNumber = r.lifeUnit ? AdvEdit24->value() : 0;
    r.P_Address = AdvEdit3->text();
    r.P_BZ = AdvEdit25->text();
    r.hjwz = AdvComboBox7->currentText();
    r.P_StopUse = CheckBox2->isChecked();
    r.P_PurchasePrice1 = AdvEdit4->value();
    r.P_PurchasePrice2 = AdvEdit5->value();
    r.P_PurchasePrice3 = AdvEdit6->value();
    r.P_TradePrice1 = AdvEdit7->value();
    r.P_TradePrice2 = AdvEdit8->value();
    r.P_TradePrice3 = AdvEdit9->value();
    r.P_RetailPrice = AdvEdit10->value();
    r.P_MinimumPrice = AdvEdit11->value();
    r.P_Member_Price = AdvEdit12->value();
    r.tc = commissionMode();
    TMoneyEdit *tcEdit[] = {nullptr, AdvEdit14, AdvEdit15, AdvEdit16};
    r.Tc_Money = tcEdit[r.tc] ? tcEdit[r.tc]->value() : Currency();
    r.Kc_SP = RadioButton6->isChecked() ? 1 : 0;
    return r;
}

int TF_PartBasic::commissionMode() const { return qMax(0, m_tcGroup->checkedId()); }

void TF_PartBasic::refuse(const QString &message, QWidget *focus)
{
    Msg::information(message, QStringLiteral("系统信息"));
    if (!focus) return;
    for (int i = 0; i < PageControl1->count(); ++i)
        if (PageControl1->widget(i)->isAncestorOf(focus)) PageControl1->setCurrentIndex(i);
    focus->setFocus();
    // the refused value is selected, so what is typed next replaces it
    if (auto *edit = qobject_cast<QLineEdit *>(focus)) edit->selectAll();
    else if (auto *box = qobject_cast<QAbstractSpinBox *>(focus)) box->selectAll();
}

bool TF_PartBasic::askExpiry(QString *expiry)
{
    const Goods::GoodsRecord r = record();
    TF_Yxq d(this);
    d.setGoods(r.P_ID, r.P_Name, r.usefulLifeText(), (r.P_Type + QStringLiteral(" ") + r.P_Brand), r.usefulLifeDays());
    if (Modal::exec(&d) != QDialog::Accepted) return false;
    *expiry = d.expiryText();
    return true;
}

bool TF_PartBasic::Button1Click()
{
    // a name changed and saved without leaving it (F5 in the name) gets its short code
    // as leaving it would give; a short code typed after the name was left stands
    if (AdvEdit2->text().trimmed() != m_shortCodeName) shortCodeFromName();
    const Goods::GoodsRecord r = record();
    const bool adding = !AdvEdit1->isReadOnly();
    if (r.P_ID.isEmpty()) return refuse(QStringLiteral("商品编码不能为空，请重新输入！"), AdvEdit1), false;
    if (r.P_Name.isEmpty()) return refuse(QStringLiteral("商品名称不能为空，请重新输入！"), AdvEdit2), false;
    if (r.P_Specifications.isEmpty()) return refuse(QStringLiteral("商品类别不能为空，请重新输入！"), AdvEditBtn1), false;
    try {
        if (Goods::BarcodeTaken(r.P_Tm, adding ? QString() : r.P_ID)
            && !Msg::question(QStringLiteral("条码重复，是否继续保存?"))) {
            AdvEdit22->setFocus();
            return false;
        }
    } catch (const DbError &e) {
        Msg::error(e.message(), QStringLiteral("保存失败"));
        return false;
    }
    const bool stockShown = adding && !GroupBox3->isHidden();
    const Currency qty = AdvEdit19->value();
    const bool withOpening = stockShown && r.Kc_SP == 0 && !qty.isZero();
    if (stockShown && !qty.isZero() && AdvComboBox2->currentIndex() < 0)
        return refuse(OpeningStock::NoWareText, AdvComboBox2), false;
    if (withOpening && qty < Currency()) return refuse(OpeningStock::NegativeText, AdvEdit19), false;
    // a price below 0 would only be refused later, on the first document line that takes it
    const std::pair<TMoneyEdit *, const char *> prices[] = {
        {AdvEdit4, "计划进价1"}, {AdvEdit5, "计划进价2"}, {AdvEdit6, "计划进价3"}, {AdvEdit7, "批发价格1"},
        {AdvEdit8, "批发价格2"}, {AdvEdit9, "批发价格3"}, {AdvEdit10, "零售价格"}, {AdvEdit11, "最低售价"},
        {AdvEdit12, "会员售价"}, {AdvEdit26, "辅助单位的批发单价"}, {AdvEdit27, "辅助单位的零售单价"},
        {AdvEdit28, "辅助单位的会员售价"}};
    for (const auto &[edit, caption] : prices)
        if (edit->value() < Currency()) return refuse(QStringLiteral("%1不能小于0！").arg(QString::fromUtf8(caption)), edit), false;
    if (!r.P_A_Unit.isEmpty() && r.Unit_Connec == 0) return refuse(QStringLiteral("辅助单位的单位关系不能为0！"), AdvEdit23), false;
    if (r.lifeUnit != 0 && r.lifeNumber == 0) return refuse(QStringLiteral("保质期不能为0！"), AdvEdit24), false;
    QString expiry;
    if (stockShown && r.lifeUnit != 0 && !qty.isZero() && !askExpiry(&expiry)) return false;
    UpdateBasic();

    Goods::SaveRequest req;
    req.record = r;
    req.adding = adding;
    req.extraBarcodes = Memo1->toPlainText().split(u'\n');
    req.classCommission = CheckBox1->isChecked();
    if (withOpening)
        req.opening = OpeningStock::Entry{r.P_ID, AdvComboBox2->currentText(), qty, AdvEdit20->value(), r.costing,
                                          r.P_Unit, r.P_Tm, expiry};
    try {
        WaitCursor wait;
        Goods::Save(req);
    } catch (const Refusal &e) {
        // a refusal without a field of its own is about the code
        QWidget *focus = FormGuard::focusFor(e, this);
        refuse(e.message(), focus ? focus : AdvEdit1);
        return false;
    } catch (const DbError &e) {
        Msg::error(e.message(), QStringLiteral("保存失败"));
        return false;
    }
    m_lastSaved = r.P_ID;
    if (CheckBox4->isEnabled() && CheckBox4->isChecked()) Print_TM();
    if (adding && !CheckBox3->isHidden() && CheckBox3->isChecked()) {
        clearForNext();
        emit savedForNext(r.P_ID);
        return true;
    }
    accept();
    return true;
}

void TF_PartBasic::clearForNext()
{
    AdvComboBox4->setEditText(QString());
    AdvComboBox3->setEditText(QString());
    AdvEdit1->setText(Goods::GetSpId());
    for (TMoneyEdit *e : {AdvEdit4, AdvEdit5, AdvEdit6, AdvEdit7, AdvEdit8, AdvEdit9, AdvEdit10, AdvEdit11, AdvEdit12})
        e->setValue(Currency());
    AdvEdit19->setValue(Currency());
    AdvEdit20->setValue(Currency());
    // the short code was the saved item's name's: it goes with the name
    for (QLineEdit *e : {AdvEdit22, AdvEdit2, AdvEdit21, AdvEdit25, AdvEdit3, AdvEdit13}) e->clear();
    m_shortCodeName.clear();
    AdvComboBox5->setEditText(QString());
    for (QSpinBox *s : {AdvEdit23, AdvEdit17, AdvEdit18, AdvEdit24}) s->setValue(0);
    AdvComboBox6->setCurrentIndex(0);
    AdvComboBox8->setCurrentIndex(0);
    RadioButton5->setChecked(true);
    AdvComboBox2->setCurrentIndex(AdvComboBox2->count() > 0 ? 0 : -1);
    AdvEdit1->setFocus();
}

void TF_PartBasic::UpdateBasic()
{
    try {
        LookupLists::RememberGoodsTexts(AdvComboBox1->currentText(), AdvComboBox4->currentText(),
                                        AdvComboBox3->currentText());
    } catch (const DbError &) {
        // the lookup lists only offer texts; the save itself decides
    }
}

void TF_PartBasic::Print_TM()
{
    const int count = LabelPrint::askCount(this);
    if (count <= 0) return;
    const Goods::GoodsRecord r = record();
    const GoodsLabels::Item item{r.P_ID, r.P_Name, r.P_Tm, r.P_RetailPrice, r.P_Member_Price, r.P_Unit, r.P_Type, r.P_Brand,
                                 r.P_Address, AdvEditBtn1->text()};
    QString why;
    const int n = GoodsLabels::Fill(item, count, Globals::SysTm_lx, &why);
    if (n < 0) Msg::information(why);
    if (n > 0) LabelPrint::showLabels(n, this);
}

void TF_PartBasic::showClassPanel()
{
    // below the class box, kept inside the dialog
    const QPoint at = AdvEditBtn1->mapTo(this, QPoint(0, AdvEditBtn1->height()));
    const int w = qMin(qMax(260, AdvEditBtn1->width() + ClassButton->width()), width() - 8);
    const int h = qMin(300, height() - at.y() - 4);
    ClassPanel->setGeometry(qBound(4, at.x(), width() - w - 4), at.y(), w, h);
    const QString text = AdvEditBtn1->text();
    QTreeWidgetItem *found = nullptr;
    if (!text.isEmpty())
        for (QTreeWidgetItemIterator it(RzTreeView1); *it && !found; ++it)
            if ((*it)->text(0) == text) found = *it;
    if (found) RzTreeView1->setCurrentItem(found);
    else if (RzTreeView1->topLevelItemCount() > 0) RzTreeView1->expandItem(RzTreeView1->topLevelItem(0));
    ClassPanel->raise();
    ClassPanel->show();
    RzTreeView1->setFocus();
}

void TF_PartBasic::takeClass()
{
    QTreeWidgetItem *node = RzTreeView1->currentItem();
    if (!node || GoodsClassTree::isRoot(node)) return;
    AdvEditBtn1->setText(node->text(0));
    ClassChildNum = nodeData(node).Child_Num;
    ClassPanel->hide();
    AdvEdit21->setFocus();
}

void TF_PartBasic::classTextChanged()
{
    CheckBox1->setText(QStringLiteral("\"%1\"类商品都按该提成模式").arg(AdvEditBtn1->text()));
}

void TF_PartBasic::lifeUnitChanged()
{
    const int unit = AdvComboBox8->currentIndex();
    AdvEdit24->setEnabled(unit > 0);
    LifeUnitLabel->setText(Goods::lifeUnitWord(unit));
}

void TF_PartBasic::commissionChanged()
{
    const int mode = commissionMode();
    AdvEdit14->setEnabled(mode == 1);
    AdvEdit15->setEnabled(mode == 2);
    AdvEdit16->setEnabled(mode == 3);
}

void TF_PartBasic::openLookupEditor(int page)
{
    TF_Unit d(this);
    d.Lists[0] = {AdvComboBox1, AdvComboBox5};
    d.Lists[1] = {AdvComboBox4};
    d.Lists[2] = {AdvComboBox3};
    d.Lists[3] = {AdvComboBox7};
    d.setPage(page);
    Modal::exec(&d);
}

void TF_PartBasic::setLibraryOpen(bool on)
{
    if (!m_library.isEmpty()) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_library, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_library);
        m_library.clear();
    }
    if (!on) return;
    const QString file = KorvexHome::filePath(QStringLiteral("code.db"));
    const QString name = QStringLiteral("kv_barcode_library_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!QFile::exists(file) || !db.open()) {
            const QString error = QFile::exists(file) ? db.lastError().text() : QStringLiteral("条码库文件不存在：") + file;
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            Msg::error(error);
            return;
        }
    }
    m_library = name;
}

void TF_PartBasic::lookupBarcode()
{
    if (m_library.isEmpty()) return;
    QSqlQuery q(QSqlDatabase::database(m_library, false));
    q.prepare(QStringLiteral("select 商品名称, 规格型号, 单位, 供货商 from Barcode where 商品条码 = ?"));
    q.addBindValue(AdvEdit22->text().trimmed());
    if (!q.exec() || !q.next()) return;
    AdvEdit2->setText(q.value(0).toString());
    AdvComboBox4->setEditText(q.value(1).toString());
    AdvComboBox1->setEditText(q.value(2).toString());
    AdvEdit3->setText(q.value(3).toString());
    shortCodeFromName();
}

void TF_PartBasic::shortCodeFromName()
{
    m_shortCodeName = AdvEdit2->text().trimmed();
    AdvEdit21->setText(Pinyin::PinyinCode(m_shortCodeName));
}

void TF_PartBasic::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && ClassPanel->isVisible()) {
        ClassPanel->hide();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}

bool TF_PartBasic::eventFilter(QObject *o, QEvent *e)
{
    // the down arrow in the class box opens the class panel, as the ">" button does
    if (o == AdvEditBtn1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Down) {
        showClassPanel();
        return true;
    }
    // Enter on a class node takes it (not the Enter that ends naming a class in place)
    const QWidget *focus = QApplication::focusWidget();
    const bool naming = focus && focus != RzTreeView1 && RzTreeView1->isAncestorOf(focus);
    if (o == RzTreeView1 && e->type() == QEvent::KeyPress && !naming) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            takeClass();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TF_PartBasic::done(int r)
{
    // the class tree, with any class changes, goes back to the main window
    m_classTree->copyToMainWindow();
    QDialog::done(r);
}
