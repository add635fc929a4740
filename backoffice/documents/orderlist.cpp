// The list page of the order form ("订单查询") and the order print.
#include "core/lines/doclinesmodel.h"
#include "backoffice/documents/orderform.h"
#include "core/admin/rights.h"
#include "core/base/globals.h"
#include "core/base/datetext.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/formkit/formguard.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/p_settitle.h"
#include "core/report/reportload.h"
#include "core/reportui/documentprinter.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString money2(Currency c) { return c.format(2); }
}

void TOrderForm::buildListPage(QWidget *page)
{
    auto *search = new QHBoxLayout;
    DateTimePicker3 = new QDateEdit(page);
    DateTimePicker3->setObjectName(QStringLiteral("DateTimePicker3"));
    DateTimePicker4 = new QDateEdit(page);
    DateTimePicker4->setObjectName(QStringLiteral("DateTimePicker4"));
    for (QDateEdit *d : {DateTimePicker3, DateTimePicker4}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    SpeedButton9 = new QToolButton(page);
    SpeedButton9->setObjectName(QStringLiteral("SpeedButton9"));
    SpeedButton9->setText(QStringLiteral("▼"));
    SpeedButton9->setToolTip(QStringLiteral("更多查询"));
    SpeedButton9->setPopupMode(QToolButton::InstantPopup);
    auto *presets = new QMenu(SpeedButton9);
    const QStringList names{QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("本周"),
                            QStringLiteral("本月"), QStringLiteral("本年"), QStringLiteral("所有")};
    for (int i = 0; i < names.size(); ++i) presets->addAction(names[i], this, [this, i] { SetDatePreset(i); });
    SpeedButton9->setMenu(presets);
    AdvEdit7 = new QLineEdit(page);
    AdvEdit7->setObjectName(QStringLiteral("AdvEdit7"));
    connect(AdvEdit7, &QLineEdit::returnPressed, this, &TOrderForm::QueryClick);
    BitBtn2 = new QPushButton(QStringLiteral("查询"), page);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn2, &QPushButton::clicked, this, &TOrderForm::QueryClick);
    CheckBox3 = new QCheckBox(m_spec.showTakenCaption, page);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    // The purchase list re-reads when the box changes; the sales list waits for the next query.
    if (isPurchase()) connect(CheckBox3, &QCheckBox::clicked, this, &TOrderForm::QueryClick);
    search->addWidget(new QLabel(QStringLiteral("查询日期："), page));
    search->addWidget(DateTimePicker3);
    search->addWidget(new QLabel(QStringLiteral("至"), page));
    search->addWidget(DateTimePicker4);
    search->addWidget(SpeedButton9);
    search->addWidget(new QLabel(m_spec.listSearchCaption, page));
    search->addWidget(AdvEdit7, 1);
    search->addWidget(BitBtn2);
    search->addWidget(CheckBox3);

    auto *tools = new QHBoxLayout;
    auto button = [&](const QString &text, const char *name, void (TOrderForm::*slot)()) {
        auto *b = new QPushButton(text, page);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        tools->addWidget(b);
        return b;
    };
    ViewButton = button(QStringLiteral("查看单据"), "ViewButton", &TOrderForm::ViewClick);
    ChangeButton = button(QStringLiteral("修改"), "ChangeButton", &TOrderForm::ChangeClick);
    DeleteButton = button(QStringLiteral("删除"), "DeleteButton", &TOrderForm::DeleteClick);
    TakeOverButton = button(m_spec.takeOverCaption, "TakeOverButton", &TOrderForm::TakeOverClick);
    ExportButton = button(QStringLiteral("导出"), "ExportButton", &TOrderForm::ListExportClick);
    PrintButton = button(QStringLiteral("打印"), "PrintButton", &TOrderForm::ListPrintClick);
    ListExitButton = new QPushButton(QStringLiteral("退出"), page);
    ListExitButton->setObjectName(QStringLiteral("ListExitButton"));
    connect(ListExitButton, &QPushButton::clicked, this, &TKvForm::closeForm);
    tools->addWidget(ListExitButton);
    tools->addStretch(1);

    const QString partnerName = m_spec.kind.side.partnerTableName;
    DBGridEh2 = new TKvGrid(page, QStringLiteral("DBGridEh2"));
    DBGridEh2->setColumns({
        {QStringLiteral("id"), QStringLiteral("单据号"), KvGridColumn::Text, 150},
        {QStringLiteral("Date_Time"), QStringLiteral("日期"), KvGridColumn::Text, 90},
        {partnerName, isPurchase() ? QStringLiteral("供货商名称") : QStringLiteral("客户名称"), KvGridColumn::Text, 150},
        {QStringLiteral("W_Name"), m_spec.warehouseTitle, KvGridColumn::Text, 90},
        {QStringLiteral("Personnel_Name"), QStringLiteral("经办人"), KvGridColumn::Text, 70},
        KvGridColumn(QStringLiteral("zsl"), QStringLiteral("商品总数"), KvGridColumn::Quantity, 80).withSum(),
        KvGridColumn(QStringLiteral("zje"), QStringLiteral("订货总额"), KvGridColumn::Money, 90).withSum(),
        KvGridColumn(QStringLiteral("yfje"), QStringLiteral("预付金额"), KvGridColumn::Money, 80).withSum(),
        {QStringLiteral("SaveZT"), m_spec.stateTitle, KvGridColumn::Check, 60},
        {QStringLiteral("dj_bz"), QStringLiteral("备注"), KvGridColumn::Text, 120},
        KvGridColumn(QStringLiteral("JhRQ"), QStringLiteral("交货日期"), KvGridColumn::Text, 90).hidden(),
        // kept for printing and the take-over, never shown
        KvGridColumn(QStringLiteral("Provide_id"), QStringLiteral("编号"), KvGridColumn::Text, 80).hidden(),
        KvGridColumn(QStringLiteral("Settlement"), QStringLiteral("结算方式"), KvGridColumn::Text, 80).hidden(),
        KvGridColumn(QStringLiteral("U_Name"), QStringLiteral("操作员"), KvGridColumn::Text, 80).hidden(),
        KvGridColumn(m_spec.kind.side.partnerLinkmanColumn, QStringLiteral("联系人"), KvGridColumn::Text, 80).hidden(),
        KvGridColumn(m_spec.kind.side.partnerTelColumn, QStringLiteral("联系电话"), KvGridColumn::Text, 80).hidden(),
        KvGridColumn(m_spec.kind.addressColumn, QStringLiteral("联系地址"), KvGridColumn::Text, 80).hidden(),
        KvGridColumn(m_spec.kind.side.balanceColumn, QStringLiteral("欠款"), KvGridColumn::Money, 80).hidden(),
    });
    DBGridEh2->setFrozenColumns(2);
    connect(DBGridEh2, &TKvGrid::rowDoubleClicked, this, [this](int) { ViewClick(); });
    connect(DBGridEh2->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { refreshDetails(); });
    if (m_spec.listMenu) {
        auto *menu = new QMenu(this);
        menu->addAction(QStringLiteral("设置显示列"), this, [this] { GridServices::SeTtitle(DBGridEh2, this); });
        menu->addAction(QStringLiteral("查看单据"), this, &TOrderForm::ViewClick);
        menu->addAction(QStringLiteral("修改"), this, &TOrderForm::ChangeClick);
        menu->addAction(QStringLiteral("删除"), this, &TOrderForm::DeleteClick);
        menu->addAction(m_spec.takeOverCaption, this, &TOrderForm::TakeOverClick);
        menu->addAction(QStringLiteral("导出"), this, &TOrderForm::ListExportClick);
        menu->addAction(QStringLiteral("打印"), this, &TOrderForm::ListPrintClick);
        DBGridEh2->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(DBGridEh2->view(), &QWidget::customContextMenuRequested, this,
                [this, menu](const QPoint &p) { menu->popup(DBGridEh2->view()->viewport()->mapToGlobal(p)); });
    }

    DetailCaption = new QLabel(QStringLiteral("该单据的订货明细  单据号："), page);
    DBGridEh3 = new TKvGrid(page, QStringLiteral("DBGridEh3"));
    DBGridEh3->setColumns({
        {QStringLiteral("P_ID"), QStringLiteral("商品编码"), KvGridColumn::Text, 90},
        {QStringLiteral("P_Name"), QStringLiteral("商品名称"), KvGridColumn::Text, 160},
        {QStringLiteral("T_P_Unit"), QStringLiteral("单位"), KvGridColumn::Text, 50},
        {QStringLiteral("T_P_Tm"), QStringLiteral("条码"), KvGridColumn::Text, 110},
        {QStringLiteral("P_Type"), QStringLiteral("规格"), KvGridColumn::Text, 80},
        {QStringLiteral("P_Brand"), QStringLiteral("型号"), KvGridColumn::Text, 80},
        {QStringLiteral("dj"), QStringLiteral("单价"), KvGridColumn::Money, 80},
        KvGridColumn(QStringLiteral("sl"), QStringLiteral("订货数量"), KvGridColumn::Quantity, 80).withSum(),
        KvGridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), KvGridColumn::Money, 90).withSum(),
    });
    // The purchase detail grid carries the entry page's line menu and line dialog.
    if (m_spec.listMenu) {
        DBGridEh3->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(DBGridEh3->view(), &QWidget::customContextMenuRequested, this,
                [this](const QPoint &p) { LineMenu->popup(DBGridEh3->view()->viewport()->mapToGlobal(p)); });
        connect(DBGridEh3, &TKvGrid::rowDoubleClicked, this, [this](int) { ChangeLineClick(); });
    }

    auto *lower = new QWidget(page);
    auto *lv = new QVBoxLayout(lower);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(DetailCaption);
    lv->addWidget(DBGridEh3, 1);
    auto *split = new QSplitter(Qt::Vertical, page);
    split->addWidget(DBGridEh2);
    split->addWidget(lower);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);
    v->addLayout(search);
    v->addLayout(tools);
    v->addWidget(split, 1);
}

void TOrderForm::SetDatePreset(int preset)
{
    const DateText::Range r = DateText::quickRange(preset, QDate::currentDate());
    DateTimePicker3->setDate(r.from);
    DateTimePicker4->setDate(r.to);
    QueryClick();
}

void TOrderForm::QueryClick()
{
    if (!Rights::Check(m_spec.rightsModule, m_spec.rightQuery, this)) return;
    Orders::Filter f;
    f.from = DateTimePicker3->date();
    f.to = DateTimePicker4->date();
    f.text = AdvEdit7->text().trimmed();
    f.withTakenOver = CheckBox3->isChecked();
    if (!FormGuard::run(this, [&] {
            TMyADOQuery q;
            Orders::openList(q, m_spec.kind, f);
            DBGridEh2->model()->load(q);
        }))
        return;
    if (DBGridEh2->rowCount() > 0) DBGridEh2->setCurrentRow(DBGridEh2->sourceRow(0));
    refreshDetails();
}

void TOrderForm::refreshDetails()
{
    const int row = DBGridEh2->currentRow();
    const QString id = row < 0 ? QString() : DBGridEh2->model()->value(row, QStringLiteral("id")).toString();
    DetailCaption->setText(QStringLiteral("该单据的订货明细  单据号：") + id);
    if (id.isEmpty()) {
        DBGridEh3->model()->clear();
        return;
    }
    FormGuard::run(this, [&] {
        TMyADOQuery q;
        Orders::openDetails(q, m_spec.kind, id);
        DBGridEh3->model()->load(q);
    });
}

void TOrderForm::ViewClick()
{
    const int row = DBGridEh2->currentRow();
    if (row < 0) return;
    // A preview error leaves the list as it is.
    try {
        print(DBGridEh2->model()->value(row, QStringLiteral("id")).toString(), true, false);
    } catch (...) {
    }
}

void TOrderForm::ChangeClick()
{
    if (!Rights::Check(m_spec.rightsModule, m_spec.rightChange, this)) return;
    const int row = DBGridEh2->currentRow();
    if (row < 0) return;
    const QString id = DBGridEh2->model()->value(row, QStringLiteral("id")).toString();
    std::optional<Orders::Stored> s;
    if (!FormGuard::run(this, [&] { s = Orders::stored(m_spec.kind, id); })) return;
    if (!s) return;
    if (s->takenOver) {
        Msg::information(m_spec.takenOverText);
        return;
    }
    // The lines on the entry page are dropped (they would otherwise stay behind unseen
    // under a number nobody returns to, or be replaced by the stored ones): ask first.
    if (Lines->rowCount() > 0 &&
        !Msg::question(QStringLiteral("当前订单还有未保存的商品，确认要放弃这些商品吗?")))
        return;
    if (!FormGuard::run(this, [&] {
            WorkTables::newDocument(Number);
            WorkTables::newDocument(id);
            Orders::copyToWorkLines(m_spec.kind, id, id, Globals::CurrentUserName, false);
        }))
        return;
    m_loading = true;
    SelectPartner(s->partnerId);
    const QDate d = QDate::fromString(s->date.left(10), QStringLiteral("yyyy-MM-dd"));
    if (d.isValid()) DateTimePicker2->setDate(d);
    m_shownDate = DateTimePicker2->date();
    Number = id;
    AdvEdit6->setText(id);
    selectText(AdvComboBox1, s->warehouse);
    AdvEdit9->setValue(s->deposit);
    selectText(AdvComboBox2, s->handler);
    selectText(AdvComboBox3, s->settlement);
    AdvEdit12->setText(s->note);
    m_loading = false;
    OpenPJ();
    PageControl1->setCurrentIndex(0);
}

void TOrderForm::DeleteClick()
{
    if (!Rights::Check(m_spec.rightsModule, m_spec.rightChange, this)) return;
    const int row = DBGridEh2->currentRow();
    if (row < 0) return;
    if (!Msg::question(QStringLiteral("是否要删除该订单信息?"))) return;
    if (!FormGuard::run(this, [&] { Orders::remove(m_spec.kind, DBGridEh2->model()->value(row, QStringLiteral("id")).toString()); }))
        return;
    QueryClick();
}

void TOrderForm::TakeOverClick()
{
    for (int right : m_spec.takeOverRights)
        if (!Rights::Check(m_spec.rightsModule, right, this)) return;
    const int row = DBGridEh2->currentRow();
    if (row < 0) return;
    if (takeOver(DBGridEh2->model()->value(row, QStringLiteral("id")).toString())) QueryClick();
}

bool TOrderForm::takeOver(const QString &orderId)
{
    // The receipt or sale form is found by name, so this form builds without it.
    QWidget *w = FunctionRegistry::create(m_spec.takeOverForm, this);
    if (!w) {
        Msg::information(QStringLiteral("该功能尚未安装！"));
        return false;
    }
    bool shown = false;
    const bool found = QMetaObject::invokeMethod(w, "openFromOrder", Qt::DirectConnection, Q_RETURN_ARG(bool, shown),
                                                 Q_ARG(QString, orderId));
    delete w;
    return found && shown;
}

void TOrderForm::ListExportClick() { GridIO::Export(*DBGridEh2, this); }

void TOrderForm::ListPrintClick()
{
    if (DBGridEh2->rowCount() == 0) return;
    GridIO::PrintPreview(*DBGridEh2, QStringLiteral("订单查询"), this);
}

void TOrderForm::PrintClick()
{
    if (Lines->rowCount() == 0) return;
    print(Number, false, false);
}

void TOrderForm::print(const QString &number, bool fromList, bool direct)
{
    Report::Template t;
    Report::ReportData d;
    QString error;
    if (!Report::LoadReport(m_spec.templateName, &t, &error)) {
        Msg::error(error);
        return;
    }
    Report::setCompanyBlock(d, Report::ReadCompany());
    Report::DataSet lines;
    lines.columns = {QStringLiteral("P_ID"), QStringLiteral("P_Name"), QStringLiteral("P_Type"), QStringLiteral("T_P_Unit"),
                     QStringLiteral("P_Brand"), QStringLiteral("T_P_Tm"), QStringLiteral("dj"), QStringLiteral("sl"),
                     QStringLiteral("dzl"), QStringLiteral("zje"), QStringLiteral("bz")};
    const bool pur = isPurchase();
    const QString partnerVar = pur ? QStringLiteral("供货商") : QStringLiteral("客户");
    const QString warehouseVar = m_spec.warehouseTitle;
    if (!fromList) {
        for (const DocLines::Line &l : Lines->lines()) {
            const int r = Lines->rowOf(l.autoId);
            lines.rows << QStringList{l.goods, l.name, Lines->data(Lines->index(r, DocLinesModel::Spec)).toString(), l.unit,
                                      Lines->data(Lines->index(r, DocLinesModel::Model)).toString(), l.barcode,
                                      l.dj.toSqlText(), l.sl.toSqlText(), l.dzl.toSqlText(), l.amount().toSqlText(), l.bz};
        }
        d.setVariable(partnerVar, AdvEdit1->text());
        d.setVariable(QStringLiteral("联系人"), AdvEdit3->text());
        d.setVariable(QStringLiteral("联系电话"), AdvEdit2->text());
        d.setVariable(QStringLiteral("联系地址"), pur ? AdvEdit10->text() : PartnerAddress);
        d.setVariable(QStringLiteral("日期"), DateTimePicker2->date().toString(QStringLiteral("yyyy-MM-dd")));
        d.setVariable(QStringLiteral("单号"), number);
        d.setVariable(warehouseVar, AdvComboBox1->currentText());
        d.setVariable(QStringLiteral("经办人"), AdvComboBox2->currentText());
        d.setVariable(QStringLiteral("订货金额"), AdvEdit8->text());
        d.setVariable(QStringLiteral("预付订金"), AdvEdit9->text());
        d.setVariable(m_spec.balanceVariable, BalanceLabel->text() + AdvEdit4->text());
        d.setVariable(QStringLiteral("备注"), AdvEdit12->text());
        d.setVariable(QStringLiteral("结算方式"), AdvComboBox3->currentText());
        d.setVariable(QStringLiteral("操作员"), Globals::CurrentUserName);
    } else {
        const int row = DBGridEh2->currentRow();
        auto v = [&](const QString &f) { return DBGridEh2->model()->value(row, f); };
        const DocumentSide &side = m_spec.kind.side;
        TMyADOQuery q;
        Orders::openDetails(q, m_spec.kind, number);
        for (; !q.Eof(); q.Next()) {
            QStringList r;
            for (const QString &c : lines.columns) {
                const auto f = q.FieldByName(c);
                r << (c == u"dj" || c == u"sl" || c == u"dzl" || c == u"zje" ? f.AsCurrency().toSqlText() : f.AsString());
            }
            lines.rows << r;
        }
        const Currency balance = v(side.balanceColumn).value<Currency>();
        d.setVariable(partnerVar, v(side.partnerTableName).toString());
        d.setVariable(QStringLiteral("联系人"), v(side.partnerLinkmanColumn).toString());
        d.setVariable(QStringLiteral("联系电话"), v(side.partnerTelColumn).toString());
        d.setVariable(QStringLiteral("联系地址"), v(m_spec.kind.addressColumn).toString());
        d.setVariable(QStringLiteral("日期"), v(QStringLiteral("Date_Time")).toString());
        d.setVariable(QStringLiteral("单号"), number);
        d.setVariable(warehouseVar, v(QStringLiteral("W_Name")).toString());
        d.setVariable(QStringLiteral("经办人"), v(QStringLiteral("Personnel_Name")).toString());
        d.setVariable(QStringLiteral("订货金额"), money2(v(QStringLiteral("zje")).value<Currency>()));
        d.setVariable(QStringLiteral("预付订金"), money2(v(QStringLiteral("yfje")).value<Currency>()));
        d.setVariable(m_spec.balanceVariable, (balance < Currency() ? m_spec.aheadCaption + money2(-balance)
                                                                    : m_spec.owesCaption + money2(balance)));
        d.setVariable(QStringLiteral("备注"), v(QStringLiteral("dj_bz")).toString());
        d.setVariable(QStringLiteral("结算方式"), v(QStringLiteral("Settlement")).toString());
        d.setVariable(QStringLiteral("操作员"), v(QStringLiteral("U_Name")).toString());
    }
    d.datasets.insert(QStringLiteral("lines"), lines);
    DocumentPrinter printer(this);
    printer.setDirect(direct);
    // the direct print follows the save: a missing printer must not read as a failed save
    if (direct) printer.setSaved(number);
    printer.Output(t, d);
}
