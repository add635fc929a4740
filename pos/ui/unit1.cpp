#include "pos/ui/unit1.h"
#include "core/admin/login.h"
#include "core/base/engineerror.h"
#include "core/base/globals.h"
#include "core/base/inifile.h"
#include "core/base/refusal.h"
#include "core/base/msg.h"
#include "core/formkit/waitcursor.h"
#include "core/formkit/doclinesgrid.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include "core/forms/p_send_sms.h"
#include "core/platform/cardreading.h"
#include "core/platform/oemname.h"
#include "core/admin/sysparams.h"
#include "core/platform/smsrecord.h"
#include "core/startup/dm.h"
#include "pos/engine/pos_dm.h"
#include "pos/engine/possql.h"
#include "pos/engine/posshift.h"
#include "pos/ui/connectionkeeper.h"
#include "pos/ui/counterguard.h"
#include "pos/ui/formpos.h"
#include "pos/ui/p_hymm.h"
#include "pos/ui/p_jz.h"
#include "pos/ui/p_selectmember.h"
#include "pos/ui/p_xgdj.h"
#include "pos/ui/p_xgsl.h"
#include "pos/ui/p_xgzk.h"
#include "pos/ui/p_xsms.h"
#include "pos/ui/p_xp.h"
#include <algorithm>
#include <QFontMetrics>
#include "pos/ui/p_bdxp.h"
#include "pos/ui/p_jb.h"
#include "pos/ui/p_pos_th.h"
#include "pos/ui/p_qd.h"
#include "pos/ui/p_sdp.h"
#include "pos/ui/p_xsjl.h"
#include "pos/engine/posdevices.h"
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace Pos {
namespace {
const QString kNoRight = QStringLiteral("您没有权限操作该功能！");
IniFile setup() { return IniFile::inHome(QStringLiteral("SysSetup.ini")); }

// The two colour schemes as style sheets: 0 white, 1 dark.
QString schemeSheet(int ys)
{
    if (ys == 0)
        return QStringLiteral(
            "QGroupBox { border: 1px solid rgb(0,116,188); margin-top: 10px; color: black; }"
            "QGroupBox::title { subcontrol-origin: margin; left: 8px; }"
            "QLineEdit:disabled, QComboBox:disabled { background: silver; color: black; }"
            "QLabel#Label1 { color: rgb(0,116,188); font-size: 18pt; font-weight: bold; }");
    // the dark panels are the window's own: the dialogs it opens keep their own look
    return QStringLiteral(
        "QMainWindow#Form1, QWidget#central, QWidget#central QGroupBox, QWidget#Panel2 { background: black; color: white; }"
        "QScrollArea#keysArea, QScrollArea#keysArea > QWidget, QLabel#keys { background: black; color: white; }"
        "QWidget#central QLabel, QWidget#central QGroupBox, QWidget#central QCheckBox, QWidget#central QRadioButton,"
        " QMainWindow#Form1 > QStatusBar QLabel { color: white; }"
        "QWidget#central QGroupBox { border: 1px solid white; margin-top: 10px; }"
        "QWidget#central QGroupBox::title { subcontrol-origin: margin; left: 8px; }"
        "QWidget#central QTableView { background: black; color: white; gridline-color: gray; }"
        "QWidget#central QLineEdit, QWidget#central QComboBox { background: black; color: yellow; border: 1px solid gray; }"
        // the boxes' own border replaces the style's focus mark: the focused one shows its own
        "QWidget#central QLineEdit:focus, QWidget#central QComboBox:focus { border: 2px solid rgb(0,160,255); }"
        "QLabel#Label1 { color: yellow; font-size: 18pt; font-weight: bold; }");
}

} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    IniFile ini = setup();
    const int ys = ini.ReadInteger(QStringLiteral("POS"), QStringLiteral("ys"), 0);
    // the title: the reseller's name, else the maker's
    const QString oemName = DmServices::ReadOEMName();
    const QString oem = oemName.isEmpty() ? QStringLiteral("[岚拓]") : u'[' + oemName + u']';
    setWindowTitle(oem + QStringLiteral("duziviREDu v7.3"));
    if (ini.ReadInteger(QStringLiteral("POS"), QStringLiteral("ms"), 1) != 0) setWindowFlag(Qt::FramelessWindowHint, true);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    auto *v = new QVBoxLayout(central);
    v->setContentsMargins(6, 4, 6, 4);
    Label1 = new QLabel(windowTitle(), central);
    Label1->setObjectName(QStringLiteral("Label1"));
    v->addWidget(Label1);

    auto *entryRow = new QHBoxLayout;
    entryRow->addWidget(new QLabel(QStringLiteral("商品编号或条码："), central));
    AdvEdit1 = new QLineEdit(central);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setMinimumWidth(200);
    entryRow->addWidget(AdvEdit1, 2);
    entryRow->addWidget(new QLabel(QStringLiteral("仓库："), central));
    AdvComboBox1 = new QComboBox(central);
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    entryRow->addWidget(AdvComboBox1, 1);
    entryRow->addWidget(new QLabel(QStringLiteral("营业员："), central));
    AdvComboBox2 = new QComboBox(central);
    AdvComboBox2->setObjectName(QStringLiteral("AdvComboBox2"));
    entryRow->addWidget(AdvComboBox2, 1);
    entryRow->addWidget(new QLabel(QStringLiteral("单据号码："), central));
    AdvEdit6 = new QLineEdit(central);
    AdvEdit6->setObjectName(QStringLiteral("AdvEdit6"));
    AdvEdit6->setReadOnly(true);
    AdvEdit6->setFocusPolicy(Qt::NoFocus);
    AdvEdit6->setMinimumWidth(150);
    entryRow->addWidget(AdvEdit6, 1);
    v->addLayout(entryRow);

    auto *middle = m_middle = new QHBoxLayout;
    Panel2 = new QWidget(central);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *p2 = new QVBoxLayout(Panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    // a list that scrolls when the screen is low (800 x 600)
    auto *scroll = new QScrollArea(Panel2);
    scroll->setObjectName(QStringLiteral("keysArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *keys = new QLabel(ShortcutText(), scroll);
    keys->setObjectName(QStringLiteral("keys"));
    keys->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidget(keys);
    scroll->setWidgetResizable(true);
    scroll->setMinimumWidth(keys->sizeHint().width() + 16);
    scroll->setMinimumHeight(80);
    p2->addWidget(scroll);
    middle->addWidget(Panel2);

    auto *gridColumn = new QVBoxLayout;
    // the sale's lines: the lines grid over the lines the last read gave (m_lines);
    // the keys change them through the sale, no cell takes typing
    DocLinesGrid::Setup lines;
    lines.columns = {KvGridColumn(QStringLiteral("#"), QStringLiteral("序号"), KvGridColumn::Text, 36),
                     KvGridColumn(QStringLiteral("bz"), QStringLiteral("状态"), KvGridColumn::Text, 44),
                     KvGridColumn(QStringLiteral("P_ID"), QStringLiteral("商品编号"), KvGridColumn::Text, 84),
                     KvGridColumn(QStringLiteral("P_Name"), QStringLiteral("商品名称"), KvGridColumn::Text, 200),
                     KvGridColumn(QStringLiteral("T_P_Unit"), QStringLiteral("单位"), KvGridColumn::Text, 42),
                     KvGridColumn(QStringLiteral("dj"), QStringLiteral("原价"), KvGridColumn::Money, 64).withDecimals(2),
                     KvGridColumn(QStringLiteral("dzl"), QStringLiteral("折扣率"), KvGridColumn::Money, 64).withDecimals(2),
                     KvGridColumn(QStringLiteral("zhj"), QStringLiteral("售价"), KvGridColumn::Money, 64).withDecimals(2),
                     KvGridColumn(QStringLiteral("sl"), QStringLiteral("数量"), KvGridColumn::Quantity, 64).withShortest(),
                     KvGridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), KvGridColumn::Money, 64).withDecimals(2),
                     KvGridColumn(QStringLiteral("Part_SL"), QStringLiteral("库存数量"), KvGridColumn::Quantity, 64).withShortest()};
    lines.value = [this](int row, const QString &field) { return lineCell(row, field); };
    lines.marked = [this](int row) { return row < m_lines.size() && m_lines[row].sptj; };
    lines.typing = QAbstractItemView::NoEditTriggers;
    m_grid = new DocLinesGrid(lines, central);
    DBGridEh1 = m_grid->grid();
    DBGridEh1->setFooterVisible(false);
    // the lines stay in the order they were entered: a title click does not sort them
    QObject::disconnect(DBGridEh1->view()->horizontalHeader(), &QHeaderView::sectionClicked, DBGridEh1, nullptr);
    QTableView *linesView = DBGridEh1->view();
    linesView->horizontalHeader()->setMinimumSectionSize(30);
    linesView->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    // a name longer than its column wraps within its row (rows as high as their text)
    linesView->setWordWrap(true);
    connect(linesView->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (column == 3) DBGridEh1->view()->resizeRowsToContents();
    });
    fitLineColumns(false);
    gridColumn->addWidget(DBGridEh1, 1);
    PanelLine = new QLabel(linesView->viewport());
    PanelLine->setObjectName(QStringLiteral("PanelLine"));
    PanelLine->setStyleSheet(QStringLiteral("background: rgb(255,255,225); color: black; border: 1px solid rgb(0,116,188);"
                                            " padding: 2px 8px; font-size: 12pt;"));
    PanelLine->hide();
    connect(linesView->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { placeLinePanel(); });
    DBGridEh2 = new QTableWidget(central);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setColumnCount(9);
    DBGridEh2->setHorizontalHeaderLabels({QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                                          QStringLiteral("条码"), QStringLiteral("规格"), QStringLiteral("型号"),
                                          QStringLiteral("零售价"), QStringLiteral("会员价"), QStringLiteral("库存量")});
    DBGridEh2->verticalHeader()->hide();
    DBGridEh2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh2->hide();
    gridColumn->addWidget(DBGridEh2, 1);
    middle->addLayout(gridColumn, 1);

    PanelMember = new QGroupBox(QStringLiteral("会员信息"), central);
    PanelMember->setObjectName(QStringLiteral("PanelMember"));
    auto *m = new QGridLayout(PanelMember);
    m->addWidget(new QLabel(QStringLiteral("会员卡号："), PanelMember), 0, 0);
    AdvEdit2 = new QLineEdit(PanelMember);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    m->addWidget(AdvEdit2, 0, 1);
    SpeedButton1 = new QPushButton(QStringLiteral("查"), PanelMember);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setMaximumWidth(32);
    m->addWidget(SpeedButton1, 0, 2);
    const QStringList memberCaptions{QStringLiteral("会员姓名："), QStringLiteral("会员类型："), QStringLiteral("会员折扣："),
                                     QStringLiteral("会员积分："), QStringLiteral("卡内余额："), QStringLiteral("累计消费：")};
    for (int i = 0; i < 6; ++i) {
        m->addWidget(new QLabel(memberCaptions[i], PanelMember), i + 1, 0);
        LabelMember[i] = new QLabel(PanelMember);
        m->addWidget(LabelMember[i], i + 1, 1, 1, 2);
    }
    LabelIcHint = new QLabel(QStringLiteral("读会员卡：F12"), PanelMember);
    LabelIcHint->hide();
    m->addWidget(LabelIcHint, 7, 0, 1, 3);
    m->setRowStretch(8, 1);
    PanelMember->setMinimumWidth(200);
    middle->addWidget(PanelMember);
    v->addLayout(middle, 1);

    auto *bottom = new QHBoxLayout;
    auto *totals = new QGroupBox(QStringLiteral("本单"), central);
    auto *t = new QGridLayout(totals);
    t->addWidget(new QLabel(QStringLiteral("本单总数："), totals), 0, 0);
    LabelTotalSl = new QLabel(QStringLiteral("0"), totals);
    LabelTotalSl->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    t->addWidget(LabelTotalSl, 0, 1);
    t->addWidget(new QLabel(QStringLiteral("本单总额："), totals), 1, 0);
    LabelTotalJe = new QLabel(QStringLiteral("0.00"), totals);
    LabelTotalJe->setStyleSheet(QStringLiteral("font-size: 22pt; font-weight: bold;"));
    t->addWidget(LabelTotalJe, 1, 1);
    bottom->addWidget(totals, 1);
    auto *prev = new QGroupBox(QStringLiteral("上一单"), central);
    auto *pg = new QGridLayout(prev);
    const QStringList prevCaptions{QStringLiteral("单号："), QStringLiteral("合计："), QStringLiteral("数量："), QStringLiteral("实收："),
                                   QStringLiteral("找零：")};
    for (int i = 0; i < 5; ++i) {
        LabelPrevCaption[i] = new QLabel(prevCaptions[i], prev);
        pg->addWidget(LabelPrevCaption[i], i / 3, (i % 3) * 2);
        LabelPrev[i] = new QLabel(prev);
        pg->addWidget(LabelPrev[i], i / 3, (i % 3) * 2 + 1);
    }
    // the room beyond the texts goes after the values, and a caption keeps one
    // character's gap from the value before it: on a 1024-pixel screen the sheet
    // number ran into "合计："
    for (const int valueColumn : {1, 3, 5}) pg->setColumnStretch(valueColumn, 1);
    pg->setHorizontalSpacing(std::max(pg->horizontalSpacing(), prev->fontMetrics().horizontalAdvance(u'汉')));
    bottom->addWidget(prev, 2);
    v->addLayout(bottom);
    setCentralWidget(central);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label71 = new QLabel(this);
    Label71->setObjectName(QStringLiteral("Label71"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    statusBar()->addWidget(new QLabel(QStringLiteral("收银员："), this));
    statusBar()->addWidget(Label2);
    statusBar()->addWidget(new QLabel(QStringLiteral("网络状态："), this));
    statusBar()->addWidget(Label4);
    statusBar()->addWidget(Label71, 1);
    statusBar()->addPermanentWidget(Label3);
    connect(Login::smsStatus(), &Login::SmsStatus::textReady, Label71, &QLabel::setText);
    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this,
            [this] { Label3->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))); });
    m_clock->start(1000);

    for (QWidget *w : std::initializer_list<QWidget *>{AdvEdit1, AdvComboBox1, AdvComboBox2, AdvEdit2, DBGridEh1->view(), DBGridEh2})
        w->installEventFilter(this);
    // every key and click, here and in the dialogs over the screen, first opens again a
    // connection the server ended, so the sale goes on once the server answers
    new ConnectionKeeper(this);
    connect(SpeedButton1, &QPushButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(DBGridEh2, &QTableWidget::cellDoubleClicked, this, [this](int row) { addHit(row); });
    connect(AdvComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_sale.warehouse = AdvComboBox1->currentText();
        if (i >= 0) setup().WriteInteger(QStringLiteral("Form1"), QStringLiteral("AdvComboBox1"), i);
    });
    connect(AdvComboBox2, &QComboBox::currentIndexChanged, this, [this] { m_sale.handler = AdvComboBox2->currentText(); });

    applyScheme(ys);
    LoadFormPos(this);
    Panel2->setVisible(ini.ReadBool(QStringLiteral("POS"), QStringLiteral("Panel2"), true));
    m_memberWidth = std::max(220, PanelMember->sizeHint().width());
    fitSidePanels();
}

void TForm1::fitSidePanels()
{
    // the member panel takes the shortcut list's room while the list is hidden, so
    // the lines keep their width
    const int keys = Panel2->isHidden() ? Panel2->sizeHint().width() + m_middle->spacing() : 0;
    PanelMember->setFixedWidth(m_memberWidth + keys);
}

void TForm1::applyScheme(int ys)
{
    setStyleSheet(schemeSheet(ys));
    // a skin file beside the program is a style sheet laid over the scheme
    const QString skin = QApplication::applicationDirPath() + QStringLiteral("/Skins.qss");
    if (QFileInfo::exists(skin)) {
        QFile f(skin);
        if (f.open(QIODevice::ReadOnly)) setStyleSheet(styleSheet() + QString::fromUtf8(f.readAll()));
    }
}

void TForm1::ShowLoginState()
{
    Label2->setText(DM()->state().CurrentUserName);
    Label4->setText(DM()->online() ? QStringLiteral("联网") : QStringLiteral("断网"));
}

void TForm1::StartSale()
{
    const LoginState &s = DM()->state();
    m_sale.operatorName = s.CurrentUserName;
    m_sale.operatorCode = s.CurrentUserId;
    m_sale.chainId = s.CurrentChainId;
    // warehouses: the cashier's own, else every one
    QSignalBlocker block(AdvComboBox1);
    AdvComboBox1->clear();
    QSqlQuery w = PosSql::run(QStringLiteral("select W_Name from U_Ware where U_Name = :v0"), {s.CurrentUserName});
    while (w.next()) AdvComboBox1->addItem(w.value(0).toString());
    if (AdvComboBox1->count() == 0) {
        QSqlQuery all = PosSql::run(QStringLiteral("select W_Name from WareBasic"));
        while (all.next()) AdvComboBox1->addItem(all.value(0).toString());
    }
    IniFile ini = setup();
    const int remembered = ini.ReadInteger(QStringLiteral("Form1"), QStringLiteral("AdvComboBox1"), -1);
    AdvComboBox1->setCurrentIndex(remembered < AdvComboBox1->count() ? remembered : -1);
    m_sale.warehouse = AdvComboBox1->currentText();
    // the customer display
    // (a display that does not answer at start counts as present: it may come up later)
    if (const int port = DisplayPortSetting(); port > 0) {
        DM()->devices().KxInit(port, DisplayBaud);
        m_display = true;
    }
    // handlers: none first, then every active employee
    AdvComboBox2->clear();
    AdvComboBox2->addItem(QString());
    QSqlQuery p = PosSql::run(QStringLiteral("select Personnel_Name from PersonnelBasic where coalesce(Personnel_Stop, 0) = 0"));
    while (p.next()) AdvComboBox2->addItem(p.value(0).toString());
    AdvComboBox2->setCurrentIndex(std::max(0, AdvComboBox2->findText(s.UserDefaultStaff)));
    if (s.UserDefaultStaff.isEmpty()) AdvComboBox2->setCurrentIndex(0);
    m_sale.handler = AdvComboBox2->currentText();
    m_sale.settings = SaleSettings::Load();
    Globals::SysSMS_Tx = m_sale.settings.smsTx;
    IniFile card = IniFile::inHome(QStringLiteral("Sys_Setup.ini"));
    card.WriteBool(QStringLiteral("IC"), QStringLiteral("ICzt"), m_sale.settings.ic);
    card.WriteInteger(QStringLiteral("IC"), QStringLiteral("IClx"), m_sale.settings.icLx);
    card.WriteInteger(QStringLiteral("IC"), QStringLiteral("ICdk"), m_sale.settings.icDk);
    card.WriteString(QStringLiteral("IC"), QStringLiteral("ICPWD"), m_sale.settings.icMm);
    LabelIcHint->setVisible(m_sale.settings.ic);
    m_sale.today = QDate::currentDate();
    ClearMember();
    m_sale.sheetNo = m_sale.GetSheetNo();
    AdvEdit6->setText(m_sale.sheetNo);
    OpenLines();
    focusEntry();
}

bool TForm1::hasRight(int position) const { return Shift::HasRight(position); }

void TForm1::focusEntry()
{
    AdvEdit1->setFocus();
}

void TForm1::focusByKey(QWidget *box)
{
    // The style marks the focus of a box only when the keyboard moved it there (Tab,
    // a shortcut): a box focused by a key of the key map says so, or a cashier
    // working by keys cannot see that the arrows now choose in it.
    box->setFocus(Qt::ShortcutFocusReason);
}

void TForm1::OpenLines(int keepAutoId)
{
    m_lines = m_sale.lines();
    showLines(keepAutoId);
}

void TForm1::showLines(int keepAutoId)
{
    m_grid->model()->setLines({m_lines.cbegin(), m_lines.cend()});
    DBGridEh1->view()->resizeRowsToContents();
    const int keep = keepAutoId != 0 ? m_grid->model()->rowOf(keepAutoId) : -1;
    if (!m_lines.isEmpty()) DBGridEh1->setCurrentRow(keep >= 0 ? keep : int(m_lines.size()) - 1);
    AdvComboBox1->setEnabled(m_lines.isEmpty());
    if (m_lines.isEmpty()) m_sale.heldId.clear();
    placeLinePanel();
    const Totals t = Sale::totals(m_lines);
    LabelTotalSl->setText(QuantityText(t.quantity));
    LabelTotalJe->setText(t.amount.format(2));
    if (m_display && t.amount != m_shownTotal) DM()->devices().KxShow(CounterDevices::Total, t.amount);
    m_shownTotal = t.amount;
    AdvEdit6->setText(m_sale.sheetNo);
}

bool TForm1::event(QEvent *e)
{
    // The current line's panel is for the cashier working the lines: while a dialog
    // over the sale screen has the keys (the checkout, a line dialog, a list) it would
    // only stand out around the dialog, so it gives way until the dialog has gone.
    if (e->type() == QEvent::WindowBlocked) {
        m_blocked = true;
        PanelLine->hide();
    } else if (e->type() == QEvent::WindowUnblocked) {
        m_blocked = false;
        placeLinePanel();
    }
    return QMainWindow::event(e);
}

void TForm1::placeLinePanel()
{
    const SaleLine *l = currentLine();
    if (!l || m_blocked) {
        PanelLine->hide();
        return;
    }
    const QTableView *view = DBGridEh1->view();
    const QWidget *vp = view->viewport();
    const QString price = l->zhj().format(2), amount = l->zje().format(2);
    const auto panelText = [&](const QString &name) {
        return QStringLiteral("商品名称：%1    售价：%2    总金额：%3").arg(name, price, amount);
    };
    PanelLine->setText(panelText(l->name));
    PanelLine->adjustSize();
    // a goods name too long for the lines' width (its cell shows it whole) is shortened,
    // so the price and the amount stay in view
    const QFontMetrics metrics(PanelLine->font());
    for (int room = metrics.horizontalAdvance(l->name); PanelLine->width() > vp->width() && room > 0;) {
        room = std::max(0, room - (PanelLine->width() - vp->width()) - metrics.averageCharWidth());
        PanelLine->setText(panelText(metrics.elidedText(l->name, Qt::ElideRight, room)));
        PanelLine->adjustSize();
    }
    const QRect row = view->visualRect(view->model()->index(view->currentIndex().row(), 0));
    int y = row.bottom() + 1;
    if (y + PanelLine->height() > vp->height()) y = std::max(0, vp->height() - 5 * std::max(1, row.height()));
    PanelLine->move(std::max(0, (vp->width() - PanelLine->width()) / 2), y);
    PanelLine->show();
    PanelLine->raise();
}

void TForm1::NextSheet()
{
    m_lines = m_sale.NextSheet();
    showMember();
    showLines();
}

int TForm1::currentAutoId() const
{
    const SaleLine *l = currentLine();
    return l ? l->autoId : 0;
}

const SaleLine *TForm1::currentLine() const
{
    const int r = DBGridEh1->currentRow();
    return r >= 0 && r < m_lines.size() ? &m_lines[r] : nullptr;
}

void TForm1::AdvEdit1Enter()
{
    if (AdvComboBox1->currentIndex() < 0 || m_sale.warehouse.isEmpty()) {
        Msg::information(QStringLiteral("请先选择仓库！"));
        focusByKey(AdvComboBox1);
        return;
    }
    const QString text = AdvEdit1->text().trimmed();
    if (text.isEmpty()) return;
    FormGuard::run(this, [&] {
        // A code the sale refuses (unknown, or goods that cannot be sold) leaves the
        // entry empty for the next scan, which would otherwise be added to it; a code
        // the server did not answer for stays, so Enter tries it again.
        Sale::Entry e;
        try {
            e = m_sale.Enter(text);
        } catch (const Refusal &) {
            AdvEdit1->clear();
            throw;
        }
        if (e.kind == Sale::Entry::NotFound) {
            AdvEdit1->clear();
            Msg::information(QStringLiteral("要查询的商品不存在，请重新输入！"));
            focusEntry();
            return;
        }
        if (e.kind == Sale::Entry::Several) {
            m_hits = e.hits;
            m_entryText = text;
            DBGridEh2->setRowCount(int(m_hits.size()));
            for (int r = 0; r < m_hits.size(); ++r) {
                const GoodsRow &g = m_hits[r];
                const QStringList cells{g.id, g.name, g.unit, g.barcode, g.type, g.brand, g.retail.format(2), g.member.format(2),
                                        g.stock.format(2)};
                for (int c = 0; c < cells.size(); ++c) DBGridEh2->setItem(r, c, new QTableWidgetItem(cells[c]));
            }
            DBGridEh2->show();
            DBGridEh2->setCurrentCell(0, 0);
            DBGridEh2->setFocus();
            return;
        }
        OpenLines();
        AdvEdit1->clear();
    }, CounterGuard::ringing(AdvEdit1));
}

void TForm1::addHit(int row)
{
    if (row < 0 || row >= m_hits.size()) return;
    if (!FormGuard::run(this, [&] { m_sale.AddGoods(m_hits[row], m_entryText); }, CounterGuard::ringing(DBGridEh2)))
        return;
    DBGridEh2->hide();
    OpenLines();
    AdvEdit1->clear();
    focusEntry();
}

void TForm1::showMember()
{
    const MemberInfo &m = m_sale.member;
    LabelMember[0]->setText(m.name);
    LabelMember[1]->setText(m.type);
    LabelMember[2]->setText(m.isSet() ? m.discountText() : QString());
    LabelMember[3]->setText(m.isSet() ? QString::number(m.points) : QString());
    LabelMember[4]->setText(m.isSet() ? m.balance.format(2) : QString());
    LabelMember[5]->setText(m.isSet() ? m.consume.format(2) : QString());
    // the number box is emptied for the next member; the number of the one loaded
    // stays in sight in it until something is typed
    AdvEdit2->setPlaceholderText(m.id);
    setProperty("memberId", m.id);
}

void TForm1::LoadMember() { loadMember(true); }

void TForm1::loadMember(bool reprice)
{
    const QString text = AdvEdit2->text().trimmed();
    if (text.isEmpty()) {
        ClearMember();
        return;
    }
    const auto found = m_sale.FindMember(text);
    if (!found) {
        Msg::information(QStringLiteral("要查询的会员不存在！"));
        AdvEdit2->setFocus();
        return;
    }
    if (!found->password.isEmpty()) {
        TF_hymm d(*found, this);
        if (Modal::exec(&d) != QDialog::Accepted) {
            AdvEdit2->clear();
            focusEntry();
            return;
        }
    }
    // lines taken over from a held sale keep the prices they were held with
    if (reprice) m_sale.SetMember(*found);
    else m_sale.member = *found;
    showMember();
    AdvEdit2->clear();
    OpenLines();
    focusEntry();
}

QStringList TForm1::handlerNames() const
{
    QStringList out;
    for (int i = 1; i < AdvComboBox2->count(); ++i) out << AdvComboBox2->itemText(i);
    return out;
}

void TForm1::RetrieveHeld()
{
    TF_qd d(handlerNames(), m_sale.sheetNo, this);
    if (Modal::exec(&d) != QDialog::Accepted) return;
    m_sale.heldId = d.heldId();
    // a handler or warehouse the lists no longer hold leaves that list without a choice
    AdvComboBox2->setCurrentIndex(AdvComboBox2->findText(d.head().handler));
    AdvComboBox1->setCurrentIndex(AdvComboBox1->findText(d.head().warehouse));
    m_sale.handler = AdvComboBox2->currentText();
    m_sale.warehouse = AdvComboBox1->currentText();
    OpenLines();
    if (!d.head().memberId.isEmpty()) {
        AdvEdit2->setText(d.head().memberId);
        loadMember(false);
    }
}

void TForm1::Returns()
{
    TF_POS_th d(m_sale.warehouse, m_sale.sheetNo,
                [this](const QString &member) {
                    AdvEdit2->setText(member);
                    loadMember(true);
                },
                this);
    Modal::exec(&d);
    OpenLines();
}

void TForm1::Handover()
{
    TF_jb d(this);
    Modal::exec(&d);
    if (!d.handedOver()) return;
    // the next cashier: his name, his default handler and a sale of his own; the
    // previous-sale panel shows a cashier's own last sale, so it starts empty
    ShowLoginState();
    ClearPreviousSale();
    StartSale();
}

void TForm1::ClearPreviousSale()
{
    for (QLabel *l : LabelPrev) l->clear();
    LabelPrevCaption[3]->setText(QStringLiteral("实收："));
}

void TForm1::Lock()
{
    m_locked = true;
    TF_sdp d(this);
    Modal::exec(&d);
    m_locked = false;
}

void TForm1::ClearMember()
{
    m_sale.ClearMember();
    AdvEdit2->clear();
    showMember();
    OpenLines();
    focusEntry();
    if (width() <= 800) PanelMember->hide();
}

void TForm1::SpeedButton1Click()
{
    TF_SelectMember d(this);
    if (Modal::exec(&d) != QDialog::Accepted) return;
    AdvEdit2->setText(d.chosenId());
    LoadMember();
}

void TForm1::Checkout()
{
    // the lines the key read: the total, the checks and the save all come from them
    if (m_lines.isEmpty()) return;
    const Currency total = Sale::totals(m_lines).amount;
    const Currency due = RoundDue(total, m_sale.settings.posWs, m_sale.settings.posWsZt);
    CheckoutInput in;
    in.total = total;
    in.due = due;
    in.memberSet = m_sale.member.isSet();
    in.balance = m_sale.member.balance;
    in.points = m_sale.member.points;
    in.jfxf = m_sale.settings.jfxf;
    in.discountLimit = DM()->state().UserDiscountLimit;
    in.admin = DM()->state().CurrentUserName == QLatin1String("admin");
    in.discountRight = hasRight(6);
    in.display = m_display;
    TF_jz d(in, this);
    if (Modal::exec(&d) != QDialog::Accepted) {
        focusEntry();
        return;
    }
    saveSale(Payment::FromCheckout(total, due, d.discount(), d.cash(), d.card(), d.credit(), d.voucher(), d.pointsPaid(), d.print()));
}

void TForm1::saveSale(const Payment &p)
{
    SaveChecks checks;
    if (!FormGuard::run(this, [&] { checks = m_sale.CheckSave(m_lines); }, CounterGuard::failure(QStringLiteral("保存失败"))))
        return;
    if (!checks.minimumPriceQuestion.isEmpty() && !Msg::question(checks.minimumPriceQuestion)) return;
    if (!checks.refusal.isEmpty()) {
        Msg::information(checks.refusal);
        focusEntry();
        return;
    }
    SaveResult r;
    if (!FormGuard::run(this, [&] {
        WaitCursor wait;
        r = m_sale.SaveSale(p, m_lines);
    }, CounterGuard::failure(QStringLiteral("保存失败")))) {
        OpenLines();
        return;
    }
    if (p.print) {
        TicketFigures f;
        f.number = r.number;
        f.points = r.pointsEarned;
        f.receivable = p.receivable;
        f.change = r.change;
        f.cash = r.cashPart;
        f.storedValue = p.card;
        f.creditCard = p.credit;
        f.voucher = p.voucher;
        f.pointsPayment = p.points;
        f.pointsUsed = r.pointsUsed;
        f.discount = p.discount;
        DM()->devices().PrintTicket(f); // a printing failure leaves the sale saved
    }
    try {
        const QString sms = m_sale.ConsumptionSms(r, p.total);
        if (!sms.isEmpty()) {
            TF_Send_SMS::Message m;
            m.number = m_sale.member.id;
            m.name = m_sale.member.name;
            m.phone = m_sale.member.tel;
            m.content = sms;
            m.kind = SmsRecord::MemberSale;
            m.counter = true;
            TF_Send_SMS::Confirm(this, m);
        }
    } catch (const std::exception &) {
        // the message is no part of the saved sale
    }
    LabelPrev[0]->setText(r.number);
    LabelPrev[2]->setText(QuantityText(r.quantity));
    NextSheet();
    LabelPrev[1]->setText(p.total.format(2));
    // a return paid out what the customer got back: told as the checkout told it
    LabelPrevCaption[3]->setText(p.refund ? QStringLiteral("实退：") : QStringLiteral("实收："));
    LabelPrev[3]->setText((p.refund ? -p.receivable : p.receivable).format(2));
    LabelPrev[4]->setText(r.change.format(2));
    focusEntry();
}

bool TForm1::eventFilter(QObject *o, QEvent *e)
{
    // a locked counter takes no key
    if (m_locked && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)) return true;
    if (e->type() == QEvent::KeyPress) return ForwardKey(o, static_cast<QKeyEvent *>(e));
    // the list of hits closes when the keys move elsewhere on the screen, not while a
    // box over the screen (a refusal of the goods picked) has them for a moment
    if (e->type() == QEvent::FocusOut && o == DBGridEh2) {
        const Qt::FocusReason why = static_cast<QFocusEvent *>(e)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) DBGridEh2->hide();
    }
    return QMainWindow::eventFilter(o, e);
}

bool TForm1::ForwardKey(QObject *o, QKeyEvent *k)
{
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers mods = k->modifiers();
    if (o == DBGridEh2) {
        if (enter) {
            addHit(DBGridEh2->currentRow());
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            DBGridEh2->hide();
            focusEntry();
            return true;
        }
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) return false;
    }
    if (enter) {
        if (o == AdvEdit1) AdvEdit1Enter();
        else if (o == AdvEdit2) LoadMember();
        else focusEntry();
        return true;
    }
    if ((o == AdvComboBox1 || o == AdvComboBox2) && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) return false;
    const auto row = FindKey(k->key(), mods & Qt::ShiftModifier, mods & Qt::ControlModifier, mods & Qt::AltModifier,
                             mods & Qt::KeypadModifier);
    if (row) {
        act(*row, k->key());
        return true;
    }
    // the key characters never reach the entry
    if (!k->text().isEmpty() && IsKeyCharacter(k->text().at(0))) return true;
    // other keys typed elsewhere go to the entry
    if (o != AdvEdit1 && o != AdvEdit2 && !k->text().isEmpty() && k->text().at(0).isPrint()) {
        focusEntry();
        return false;
    }
    return false;
}

void TForm1::act(const KeyRow &row, int key)
{
    if (row.action == KeyAction::HandlerItem) {
        if (const int i = key - Qt::Key_0; i < AdvComboBox2->count()) AdvComboBox2->setCurrentIndex(i);
        return;
    }
    // the lines as they stand for the key; the checkout and the save work on these
    m_lines = m_sale.lines();
    if (row.right > 0 && !hasRight(row.right)) {
        Msg::information(kNoRight);
        focusEntry();
        return;
    }
    if (row.needsLines && m_lines.isEmpty()) {
        if (row.action == KeyAction::Mode) Msg::information(QStringLiteral("没有商品在销售，不能选择销售方式！"));
        focusEntry();
        return;
    }
    const SaleLine *l = currentLine();
    if (!l && !m_lines.isEmpty()) l = &m_lines.last();
    const int lineId = l ? l->autoId : 0;
    bool toEntry = true; // false: the key put the focus where it is wanted
    if (!FormGuard::run(this, [&] {
        switch (row.action) {
        case KeyAction::PrevLine:
            if (DBGridEh1->currentRow() > 0) DBGridEh1->setCurrentRow(DBGridEh1->currentRow() - 1);
            break;
        case KeyAction::NextLine:
            if (DBGridEh1->currentRow() + 1 < DBGridEh1->rowCount()) DBGridEh1->setCurrentRow(DBGridEh1->currentRow() + 1);
            break;
        case KeyAction::DeleteLine:
            m_sale.DeleteLine(l->autoId);
            OpenLines();
            break;
        case KeyAction::DeleteAll:
            m_sale.DeleteAll();
            OpenLines();
            break;
        case KeyAction::Price: {
            TF_xgdj d(this);
            d.setLine(l->goods, l->name, l->unit, l->dj.format(2) + QStringLiteral("元"), l->autoId);
            const Sale::ReferencePrices p = m_sale.referencePrices(l->goods);
            d.setPrices(p.trade1, p.trade2, p.trade3, p.retail, p.member);
            d.setValue(l->dj);
            const int id = l->autoId;
            if (Modal::exec(&d) == QDialog::Accepted) m_sale.SetPrice(id, d.value());
            OpenLines(id);
            break;
        }
        case KeyAction::Quantity: {
            TF_xgsl d(this);
            d.setLine(l->goods, l->name, l->unit, l->sl.format(3), l->autoId);
            d.setValue(l->sl.abs());
            const int id = l->autoId;
            if (Modal::exec(&d) == QDialog::Accepted) m_sale.SetQuantity(id, d.value());
            OpenLines(id);
            break;
        }
        case KeyAction::Discount: {
            TF_xgzk d(this);
            d.setLine(l->goods, l->name, l->unit, l->dzl.format(2), l->autoId);
            d.setValue(l->dzl);
            const int id = l->autoId;
            if (Modal::exec(&d) == QDialog::Accepted) m_sale.SetRate(id, d.value(), d.mode());
            OpenLines(id);
            break;
        }
        case KeyAction::Mode: {
            TF_xsms d(this);
            d.autoId = l->autoId;
            d.setMode(l->bz);
            const int id = l->autoId;
            if (Modal::exec(&d) == QDialog::Accepted) m_sale.SetMode(id, d.mode());
            OpenLines(id);
            break;
        }
        case KeyAction::Checkout:
            Checkout();
            break;
        case KeyAction::Member:
            PanelMember->show();
            AdvEdit2->setFocus();
            toEntry = false;
            break;
        case KeyAction::HoldOrRetrieve:
            if (m_lines.isEmpty()) {
                RetrieveHeld();
                break;
            }
            if (!FormGuard::run(this, [&] { m_sale.Hold(); }, CounterGuard::failure(QStringLiteral("挂单失败")))) {
                OpenLines();
                break;
            }
            showMember();
            OpenLines();
            Msg::information(QStringLiteral("挂单完成！"));
            break;
        case KeyAction::Drawer:
            DM()->devices().OpenDrawer();
            break;
        case KeyAction::Shortcuts: {
            const bool show = Panel2->isHidden();
            Panel2->setVisible(show);
            fitSidePanels();
            setup().WriteBool(QStringLiteral("POS"), QStringLiteral("Panel2"), show);
            break;
        }
        case KeyAction::Warehouse:
            if (AdvComboBox1->isEnabled()) focusByKey(AdvComboBox1);
            toEntry = false;
            break;
        case KeyAction::Handler:
            focusByKey(AdvComboBox2);
            toEntry = false;
            break;
        case KeyAction::ClearMember:
            ClearMember();
            break;
        case KeyAction::Minimise:
            showMinimized();
            break;
        case KeyAction::Scheme: {
            IniFile ini = setup();
            if (ini.ReadInteger(QStringLiteral("POS"), QStringLiteral("ys"), 0) == 1) {
                ini.WriteInteger(QStringLiteral("POS"), QStringLiteral("ys"), 0);
                Msg::information(QStringLiteral("窗口颜色已经切换成白色，重新软件后生效！"));
            } else {
                ini.WriteInteger(QStringLiteral("POS"), QStringLiteral("ys"), 1);
                Msg::information(QStringLiteral("窗口颜色已经切换成黑色，重新软件后生效！"));
            }
            break;
        }
        case KeyAction::ReadCard: {
            if (!m_sale.settings.ic) break;
            QString no;
            if (CardReading::Read_IC(&no) && !no.isEmpty()) {
                AdvEdit2->setText(no);
                LoadMember();
            }
            break;
        }
        case KeyAction::Returns:
            // a return line needs the right of the returns sales mode
            if (!hasRight(3)) Msg::information(kNoRight);
            else if (!m_lines.isEmpty()) Msg::information(QStringLiteral("有商品正在销售不能退货！"));
            else Returns();
            break;
        case KeyAction::HandlerItem:
            break;
        case KeyAction::Exit:
            if (DBGridEh2->isVisible()) DBGridEh2->hide();
            else close();
            break;
        case KeyAction::Settings:
            m_display = TF_xp::Execute(this);
            break;
        case KeyAction::Reprint: {
            TF_bdxp d(handlerNames(), this);
            Modal::exec(&d);
            break;
        }
        case KeyAction::ShiftRecords: {
            TF_xsjl d(this);
            Modal::exec(&d);
            break;
        }
        case KeyAction::Lock:
            Lock();
            break;
        case KeyAction::Handover:
            Handover();
            break;
        }
    }))
        OpenLines(lineId); // the refused change leaves the cursor on its line
    if (toEntry) focusEntry();
}

void TForm1::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    // an 800-pixel screen has no room for the member panel beside the lines
    PanelMember->setVisible(width() > 800 || AdvEdit2->hasFocus());
    DBGridEh2->horizontalHeader()->setSectionResizeMode(width() > 800 ? QHeaderView::Stretch : QHeaderView::Interactive);
    fitLineColumns(width() <= 1100);
}

void TForm1::fitLineColumns(bool narrow)
{
    // The goods name takes what the other columns leave; on a 1024-pixel screen they
    // narrow so the name keeps room for several characters.
    static const int wide[] = {36, 44, 84, 0, 42, 64, 64, 64, 64, 64, 64};
    static const int slim[] = {36, 44, 72, 0, 42, 54, 50, 54, 50, 62, 60};
    for (int c = 0; c < DBGridEh1->model()->columnCount(); ++c)
        if (c != 3) DBGridEh1->view()->setColumnWidth(c, (narrow ? slim : wide)[c]);
}

QVariant TForm1::lineCell(int row, const QString &field) const
{
    // the counter's own cells: its price and amount rounded as the till rounds them
    if (row < 0 || row >= m_lines.size()) return {};
    const SaleLine &l = m_lines[row];
    if (field == u'#') return QString::number(row + 1);
    if (field == u"zhj") return QVariant::fromValue(l.zhj());
    if (field == u"zje") return QVariant::fromValue(l.zje());
    if (field == u"Part_SL") return QVariant::fromValue(l.partSl);
    return {};
}

void TForm1::closeEvent(QCloseEvent *e)
{
    if (!Msg::question(QStringLiteral("是否要退出POS销售?"))) {
        e->ignore();
        return;
    }
    DM()->Shutdown();
    e->accept();
}
}
