// Saving and printing of the exchange form: the header checks, every question before
// the posting transaction (stock, minimum price, typed costs), the one posting call,
// the print after the commit and the next sheet.
#include "backoffice/masterdata/engine/worktables.h"
#include "backoffice/masterdata/p_cbj.h"
#include "backoffice/sales/p_s_hh.h"
#include "core/admin/sysparams.h"
#include "core/base/codes.h"
#include "core/base/engineerror.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/base/settingsfiles.h"
#include "core/db/dberror.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/waitcursor.h"
#include "core/posting/documentposting.h"
#include "core/report/reportload.h"
#include "core/reportui/documentprinter.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSet>
#include <optional>

namespace {
// The goods listed by a check, one row each ending with a carriage return.
QString listed(TMyADOQuery &q, const std::function<QString(TMyADOQuery &)> &row)
{
    QString text;
    for (; !q.Eof(); q.Next()) text += row(q) + u'\r';
    return text;
}

QString numberText(TMyADOQuery &q, const char *field)
{
    return q.FieldByName(QString::fromLatin1(field)).AsCurrency().toSqlText();
}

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
        if (c.failed) {
            Msg::information(QString::fromUtf8(c.text));
            c.focus->setFocus();
            return false;
        }
    if (m_pay.debt() < Currency() && !Msg::question(QStringLiteral("欠款金额为负数，系统将自动保存成预付款，是否确定继续?")))
        return false;
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select C_Name from CustomerBasic where C_ID = :v0"), {m_customerId});
    if (!q.Eof()) AdvEdit1->setText(q.Fields(0).AsString());
    SettingsFiles::sysSetup().WriteString(objectName(), QStringLiteral("KH"), m_customerId);
    return postExchange();
}

bool TF_S_HH::postExchange()
{
    std::optional<WaitCursor> wait(std::in_place);
    const QString ware = AdvComboBox2->currentText();
    const QString back = AdvComboBox1->currentText();
    // 1. Stock: the document's lines summed per goods (returned lines lower the sum).
    if (!Globals::SysFkc || Globals::SysCK_TS) {
        TMyADOQuery q;
        DMx::OpenSQL(q, QStringLiteral("select * from p_S_StockSL(:v0, :v1)"), {m_number, ware});
        const QString list = listed(q, [](TMyADOQuery &r) {
            return QStringLiteral("商品编码：") + r.FieldByName(QStringLiteral("P_ID")).AsString() + QStringLiteral("  库存数量：")
                   + numberText(r, "Part_SL") + QStringLiteral("  销售数量：") + numberText(r, "tsl");
        });
        if (!list.isEmpty()) {
            if (!Globals::SysFkc) {
                Msg::information(QStringLiteral("下列商品库存数量小于销售数量。\r") + list);
                return false;
            }
            if (!Msg::question(QStringLiteral("下列商品库存数量小于销售数量，请确认是否继续过账？\r") + list)) return false;
        }
    }
    // 2. Minimum price of the given-out lines.
    if (Globals::SysP_MinimumPrice_TS) {
        TMyADOQuery q;
        DMx::OpenSQL(q, QStringLiteral("select * from p_S_MinimumPrice(:v0)"), {m_number});
        const QString list = listed(q, [](TMyADOQuery &r) {
            return QStringLiteral("商品名称：") + r.FieldByName(QStringLiteral("P_Name")).AsString() + QStringLiteral("  最低售价：")
                   + numberText(r, "P_MinimumPrice") + QStringLiteral("元  本次售价：") + numberText(r, "dj")
                   + QStringLiteral("元");
        });
        if (!list.isEmpty() && !Msg::question(QStringLiteral("下列商品销售价低于最低售价，请确认是否继续过账？\r") + list))
            return false;
    }
    // 3. Costs of manual-cost goods that have no stock row in the line's warehouse yet,
    //    asked once per goods and warehouse, proposing the line's net price per main unit.
    const QList<DocLines::Line> lines = WorkTables::lines(m_number);
    QMap<int, Currency> costs;
    {
        TMyADOQuery q;
        DMx::OpenSQL(q, QStringLiteral("select p.P_ID, p.P_Unit, p.P_Type, p.P_Brand, w.w,"
                                       " exists (select 1 from Stock s where s.P_ID = p.P_ID and s.W_Name = w.w) as has_row"
                                       " from PartBasic p cross join (values (:v0), (:v1)) as w(w)"
                                       " where p.P_Costing = :v2 and coalesce(p.Kc_SP, 0) = 0"
                                       " and p.P_ID in (select P_ID from T_Table where id = :v3)"),
                     {back, ware, Codes::Costing::Manual.toString(), m_number});
        QHash<QString, WorkTables::CostNeed> needs; // goods + "\n" + warehouse
        for (; !q.Eof(); q.Next()) {
            if (q.FieldByName(QStringLiteral("has_row")).AsBoolean()) continue;
            WorkTables::CostNeed n;
            n.goods = q.FieldByName(QStringLiteral("P_ID")).AsString();
            n.unit = q.FieldByName(QStringLiteral("P_Unit")).AsString();
            n.spec = q.FieldByName(QStringLiteral("P_Type")).AsString();
            n.model = q.FieldByName(QStringLiteral("P_Brand")).AsString();
            needs.insert(n.goods + u'\n' + q.FieldByName(QStringLiteral("w")).AsString(), n);
        }
        QSet<QString> asked;
        for (int i = 0; i < lines.size() && !needs.isEmpty(); ++i) {
            const DocLines::Line &l = lines[i];
            const QString key = l.goods + u'\n' + (l.sl < Currency() ? back : ware);
            if (!needs.contains(key) || asked.contains(key)) continue;
            asked.insert(key);
            const WorkTables::CostNeed &n = needs[key];
            wait.reset();
            const auto cost = TF_Cbj::ask({l.goods, l.name, n.unit, n.model + u' ' + n.spec, l.netBasePrice()}, this);
            if (!cost) return false;
            costs.insert(i, cost->rounded(4));
        }
    }

#ifdef KV_EXCHANGE_ENGINE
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
    d.due = m_pay.due();
    d.paid = m_pay.paid();
    d.discount = m_pay.discount();
    d.prepay = m_pay.deduct() && m_pay.deductEnabled() ? m_pay.prepayUsed() : Currency();
    if (CheckBox5->isChecked() && m_pay.debt() != Currency()) d.repayDate = DateTimePicker1->date();
    d.allowNegative = Globals::SysFkc;
    d.workLineCosts = costs;
    try {
        m_number = Posting::postExchange(d);
    } catch (const EngineError::Refusal &e) {
        Msg::information(e.message());
        return false;
    } catch (const DbError &e) {
        Msg::information(e.message(), QStringLiteral("保存失败"));
        return false;
    }
#else
    Msg::information(QStringLiteral("保存失败"), QStringLiteral("保存失败"));
    return false;
#endif
    // Posted: the print may still fail without touching what is stored.
    if (CheckBox2->isChecked() && hasLines()) printSheet(true);
    NextSheet();
    return true;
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
    const bool refund = m_pay.refund();
    const QString due = m_pay.due().format(2), paid = m_pay.paid().format(2);
    // The balance this exchange leaves: what the customer owes after it.
    const Currency balance = refund ? m_balance - m_pay.debt() - m_pay.prepayUsed() : m_balance + m_pay.debt() + m_pay.prepayUsed();
    const QHash<QString, QString> vars{
        {QStringLiteral("客户"), AdvEdit1->text()},
        {QStringLiteral("联系人"), AdvEdit3->text()},
        {QStringLiteral("联系电话"), AdvEdit2->text()},
        {QStringLiteral("联系地址"), m_address},
        {QStringLiteral("日期"), DateTimePicker2->date().toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("单号"), m_number},
        {QStringLiteral("退回仓库"), AdvComboBox1->currentText()},
        {QStringLiteral("换出仓库"), AdvComboBox2->currentText()},
        {QStringLiteral("经办人"), AdvComboBox3->currentText()},
        {QStringLiteral("退回总额"), AdvEdit14->text()},
        {QStringLiteral("换出总额"), AdvEdit15->text()},
        {QStringLiteral("应收金额"), (refund ? QStringLiteral("应退金额：") : QStringLiteral("应收金额：")) + due},
        {QStringLiteral("实收金额"), (refund ? QStringLiteral("实退金额：") : QStringLiteral("实收金额：")) + paid},
        {QStringLiteral("优惠金额"), AdvEdit10->text()},
        {QStringLiteral("欠款金额"), AdvEdit11->text()},
        {QStringLiteral("预付款扣除"),
         m_pay.prepayUsed() != Currency() ? QStringLiteral("预付款扣除：") + m_pay.prepayUsed().format(2) : QString()},
        {QStringLiteral("客户欠款"), balance > Currency() ? QStringLiteral("客户欠款：") + balance.format(2)
                                                          : QStringLiteral("客户预付：") + (-balance).format(2)},
        {QStringLiteral("备注"), AdvEdit12->text()},
        {QStringLiteral("结算方式"), AdvComboBox4->currentText()},
        {QStringLiteral("操作员"), Globals::CurrentUserName},
    };
    for (auto it = vars.cbegin(); it != vars.cend(); ++it) data.setVariable(it.key(), it.value());
    data.datasets.insert(QStringLiteral("lines"), dataSetOf(DBGridEh1));
    data.datasets.insert(QStringLiteral("lines2"), dataSetOf(DBGridEh2));
    try {
        DocumentPrinter printer(this);
        printer.setDirect(direct);
        printer.PrintPrepared(t, data);
    } catch (const std::exception &e) {
        Msg::error(QString::fromUtf8(e.what()));
    }
}
