#include "backoffice/main/p_report.h"
#include "core/formkit/functionregistry.h"
#include "core/reportdesign/reportdesigner.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

KORVEX_REGISTER_FORM(TF_Report)

namespace {
const struct { const char *caption, *file; } kTemplates[] = {
    {"入库单", "rkd"}, {"采购退货单", "thd"}, {"销售单", "xsd"}, {"销售退货单", "xsthd"},
    {"销售换货单", "xshhd"}, {"采购订单", "cgdd"}, {"调拔单", "dbd"}, {"报损单", "bsd"},
    {"报溢单", "byd"}, {"付款单", "fkd"}, {"收款单", "skd"}, {"销售订单", "xsdd"},
};
}

TF_Report::TF_Report(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Report"));
    setWindowTitle(QStringLiteral("报表设计"));
    auto *g = new QGridLayout(this);
    for (int i = 0; i < 12; ++i) {
        auto *b = new QPushButton(QString::fromUtf8(kTemplates[i].caption), this);
        b->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        b->setAutoDefault(false);
        b->setMinimumSize(120, 40);
        g->addWidget(b, i / 3, i % 3);
        connect(b, &QPushButton::clicked, this, [this, i] { ButtonClick(i + 1); });
        m_buttons << b;
    }
}

QString TF_Report::templateOf(int n) { return n >= 1 && n <= 12 ? QString::fromLatin1(kTemplates[n - 1].file) : QString(); }

void TF_Report::ButtonClick(int n)
{
    const QString name = templateOf(n);
    if (!name.isEmpty()) ReportDesign::editDocumentTemplate(name, this);
}

int TF_Report::exec()
{
    if (m_templateFile.isEmpty()) return QDialog::exec();
    return ReportDesign::editDocumentTemplate(m_templateFile, parentWidget()) ? Accepted : Rejected;
}
