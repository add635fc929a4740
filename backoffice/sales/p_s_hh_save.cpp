// Saving and printing of the exchange form: the header checks, every question before
// the posting transaction (stock, minimum price, typed costs), the one posting call,
// the print after the commit and the next sheet.
#include "backoffice/documents/docsaveflow.h"
#include "backoffice/documents/engine/worktables.h"
#include "backoffice/documents/p_cbj.h"
#include "backoffice/sales/p_s_hh.h"
#include "core/admin/sysparams.h"
#include "core/base/codes.h"
#include "core/base/engineerror.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/base/refusal.h"
#include "core/base/settingsfiles.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/formkit/formguard.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/waitcursor.h"
#include "backoffice/sales/engine/saleschecks.h"
#include "backoffice/sales/engine/salesprint.h"
#include "backoffice/sales/engine/salessave.h"
#include "core/report/reportload.h"
#include "core/reportui/documentprinter.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <optional>

namespace {
// One line set of the printed exchange, as the grid shows it.
Report::DataSet dataSetOf(const TKvGrid *g)
{
    Report::DataSet d;
    const auto &cols = g->model()->columns();
    for (const KvGridColumn &c : cols) d.columns << c.field;
    for (int r = 0; r < g->model()->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < cols.size(); ++c) {
            const QVariant v = g->model()->value(r, c);
            const bool number = cols[c].kind == KvGridColumn::Money || cols[c].kind == KvGridColumn::Quantity;
            row << (number ? v.value<Currency>().toSqlText() : v.toString());
        }
        d.rows << row;
    }
    return d;
}
} // namespace

bool TF_S_HH::SaveClick()
{
    const bool filled = DocSaveFlow::check([this] {
        struct Check { bool failed; const char *text; QWidget *focus; };
        const bool givenOut = DBGridEh2->model()->rowCount() > 0;
        const Check checks[] = {
            {!hasLines(), "请选择商品信息！", DBGridEh1->view()},
            {m_customerId.isEmpty(), "请选择客户！", AdvEdit1},
            {AdvComboBox1->currentText().isEmpty(), "请选择退回仓库！", AdvComboBox1},
            // given-out goods must leave a named warehouse
            {givenOut && AdvComboBox2->currentText().isEmpty(), "请选择换出仓库！", AdvComboBox2},
            {AdvComboBox3->currentText().isEmpty(), "请选择经办人！", AdvComboBox3},
            {AdvComboBox4->currentText().isEmpty(), "请选择付款方式！", AdvComboBox4},
        };
        for (const Check &c : checks)
            if (c.failed) return DocSaveFlow::Missing{QString::fromUtf8(c.text), c.focus};
        return DocSaveFlow::Missing{};
    });
    if (!filled) return false;
    const PaymentRules &pay = m_strip->rules();
    if (pay.debt() < Currency() && !Msg::question(QStringLiteral("欠款金额为负数，系统将自动保存成预付款，是否确定继续?")))
        return false;
    const QString name = m_header->currentName();
    if (!name.isEmpty()) AdvEdit1->setText(name);
    SettingsFiles::sysSetup().WriteString(objectName(), QStringLiteral("KH"), m_customerId);
    return postExchange();
}

bool TF_S_HH::postExchange()
{
    std::optional<WaitCursor> wait(std::in_place);
    const QString ware = AdvComboBox2->currentText();
    const QString back = AdvComboBox1->currentText();
    const PaymentRules &pay = m_strip->rules();
    const SalesChecks::Switches sw{Globals::SysFkc, Globals::SysCK_TS, Globals::SysP_MinimumPrice_TS, false};
    // the questions: stock of the outgoing warehouse, minimum prices of the given-out
    // lines, then the costs of manual-cost goods that get their first stock row
    DMx::KeptBatch reads;
    SalesChecks::addBeforeExchange(reads, m_number, ware, sw);
    reads.add(QStringLiteral("sales.costs"), SalesChecks::costNeedsRead(m_number, ware, back));
    const auto ask = [&](Posting::Document &d) {
        reads.open();
        wait.reset();
        for (const SalesChecks::Question &q : SalesChecks::beforeExchange(reads, sw)) {
            if (q.kind == SalesChecks::Question::Refusal) {
                refuseOnLines(List::GivenOut, q.text, q.field, q.goods, q.title);
                return false;
            }
            if (!Msg::question(q.text, q.title)) return false;
        }
        const auto needs = SalesChecks::costNeeds(reads.rows(QStringLiteral("sales.costs")));
        QMap<QString, Currency> costs;
        if (!TF_Cbj::askAll(needs, true, costs, this)) return false;
        wait.emplace();
        d.typedCosts = costs;
        return true;
    };
    DocSaveFlow::Steps steps;
    steps.save = [&]() -> std::optional<QString> {
        Posting::Document d;
        d.number = m_number;
        d.date = DateTimePicker2->date();
        d.warehouse = ware;
        d.returnWarehouse = back;
        d.partnerId = m_customerId;
        d.partnerName = AdvEdit1->text();
        d.settlement = AdvComboBox4->currentText();
        d.operatorName = Globals::CurrentUserName;
        d.operatorCode = Globals::CurrentUserId;
        d.handler = AdvComboBox3->currentText();
        d.remark = AdvEdit12->text();
        d.chainId = Globals::CurrentChainId;
        m_strip->fillAmounts(d);
        if (CheckBox5->isChecked() && pay.debt() != Currency()) d.repayDate = DateTimePicker1->date();
        d.allowNegative = Globals::SysFkc;
        // The questions ride on the posting: it goes ahead only when none of their
        // reads has rows (one round trip); otherwise it writes nothing, they are read
        // and asked outside any transaction, and the exchange posts as answered.
        d.goAheadIf = reads.emptyCondition();
        QString posted = SalesSave::SaveHH(d);
        if (posted.isEmpty()) {
            if (!ask(d)) return std::nullopt;
            d.goAheadIf = {};
            posted = SalesSave::SaveHH(d);
        }
        m_number = posted;
        wait.reset();
        return m_number;
    };
    steps.form = this;
    {
        using EngineError::fieldName, EngineError::Field;
        steps.shown = {.errorCaption = QStringLiteral("保存失败"),
                       .focus = {{fieldName(Field::Warehouse), AdvComboBox2},
                                 {fieldName(Field::Quantity), DBGridEh2},
                                 {fieldName(Field::Price), DBGridEh2}},
                       .errorIcon = Msg::Icon::Information};
    }
    // Posted: the print may still fail without touching what is stored.
    if (CheckBox2->isChecked())
        steps.print = [this](const QString &) {
            if (hasLines()) printSheet(true);
        };
    steps.next = [this] { NextSheet(); };
    return DocSaveFlow::run(steps);
}

void TF_S_HH::PrintClick()
{
    if (hasLines()) printSheet(false);
}

void TF_S_HH::printSheet(bool direct)
{
    Report::Template t;
    Report::ReportData data;
    QString error;
    // a print that fails is reported; after posting the exchange stays posted
    if (!Report::LoadReport(QStringLiteral("xshhd"), &t, &error)) {
        Msg::error(error);
        return;
    }
    Report::setCompanyBlock(data, Report::ReadCompany());
    SalesPrint::Sheet sheet;
    sheet.customer = AdvEdit1->text();
    sheet.contact = AdvEdit3->text();
    sheet.phone = AdvEdit2->text();
    sheet.address = m_address;
    sheet.date = DateTimePicker2->date();
    sheet.number = m_number;
    sheet.warehouse = AdvComboBox2->currentText();
    sheet.returnWarehouse = AdvComboBox1->currentText();
    sheet.handler = AdvComboBox3->currentText();
    sheet.remark = AdvEdit12->text();
    sheet.settlement = AdvComboBox4->currentText();
    sheet.operatorName = Globals::CurrentUserName;
    sheet.due = m_strip->rules().due();
    sheet.paid = m_strip->rules().paid();
    sheet.discount = m_strip->rules().discount();
    sheet.debt = m_strip->rules().debt();
    sheet.prepay = m_strip->rules().prepayUsed();
    sheet.balance = m_balance;
    sheet.returnedTotal = m_returned;
    sheet.givenTotal = m_givenOut;
    sheet.refund = m_strip->rules().refund();
    const QHash<QString, QString> vars = SalesPrint::exchangeVariables(sheet);
    for (auto it = vars.cbegin(); it != vars.cend(); ++it) data.setVariable(it.key(), it.value());
    data.datasets.insert(QStringLiteral("lines"), dataSetOf(DBGridEh1));
    data.datasets.insert(QStringLiteral("lines2"), dataSetOf(DBGridEh2));
    try {
        DocumentPrinter printer(this);
        printer.setDirect(direct);
        // the direct print follows the posting: a missing printer must not read as a failed save
        if (direct) printer.setSaved(m_number);
        printer.Output(t, data);
    } catch (const std::exception &e) {
        Msg::error(QString::fromUtf8(e.what()));
    }
}
