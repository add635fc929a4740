#include "backoffice/service/p_money_mx.h"
#include "backoffice/service/engine/profitstatement.h"
#include "core/db/myadoquery.h"
#include "core/reportui/documentprinter.h"
#include <QLabel>
#include <QPushButton>

TF_Money_Mx::TF_Money_Mx(int line, const QString &month, QWidget *parent) : TKvQueryForm(parent), m_line(line), m_month(month)
{
    setObjectName(QStringLiteral("F_Money_Mx"));
    setCaption(QStringLiteral("经营情况明细"));
    setDateMode(NoDates);
    Label2 = new QLabel(month);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label4 = new QLabel(ProfitStatement::label(line));
    Label4->setObjectName(QStringLiteral("Label4"));
    addFilter(QStringLiteral("查询日期："), Label2, false);
    addFilter(QStringLiteral("科目名称："), Label4, false);
    BitBtn1->hide();
    using C = KvGridColumn;
    grid()->setColumns({C(QStringLiteral("id"), QStringLiteral("单据号"), C::Text, 170).withFooter(C::FooterText, QStringLiteral("记录数：")),
                        C(QStringLiteral("Date_Time"), QStringLiteral("日期"), C::Text, 140).withFooter(C::FooterCount),
                        C(QStringLiteral("sm"), QStringLiteral("科目名称"), C::Text, 110),
                        C(QStringLiteral("Personnel_Name"), QStringLiteral("经办人"), C::Text, 80),
                        C(QStringLiteral("je"), QStringLiteral("发生金额"), C::Money, 110).withFooter(C::FooterSum),
                        C(QStringLiteral("BZ"), QStringLiteral("备注"), C::Text, 160)});
    BitBtn1Click();
}

QStringList TF_Money_Mx::printHeadingLines() const
{
    return {QStringLiteral("查询日期：") + m_month + QStringLiteral("   科目名称：") + ProfitStatement::label(m_line)};
}

void TF_Money_Mx::Query()
{
    TMyADOQuery q;
    ProfitStatement::openDetail(q, m_line, m_month);
    grid()->model()->load(q);
}

bool TF_Money_Mx::viewable(const QString &number)
{
    static const QStringList prefixes{QStringLiteral("RK"), QStringLiteral("CT"), QStringLiteral("CK"), QStringLiteral("XT"),
                                      QStringLiteral("WX"), QStringLiteral("BS"), QStringLiteral("BY")};
    return prefixes.contains(number.left(2));
}

void TF_Money_Mx::OpenDocument()
{
    const QString no = grid()->currentValue(QStringLiteral("id")).toString();
    if (no.isEmpty() || !viewable(no)) return;
    if (const auto kind = DocumentPrint::ByNumberPrefix(no)) DocumentPrinter(this).Print(*kind, no);
}
