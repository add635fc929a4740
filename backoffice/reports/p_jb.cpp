#include "backoffice/reports/p_jb.h"
#include "core/formkit/formguard.h"
#include "core/base/datetext.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/functionregistry.h"
#include "core/forms/p_login.h"
#include "core/report/reportlayout.h"
#include "core/report/reportload.h"
#include "core/report/reportpaint.h"
#include "core/reportui/documentprinter.h"
#include <QBoxLayout>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolButton>

TF_jb::TF_jb(QWidget *parent) : TKvQueryForm(parent)
{
    setObjectName(QStringLiteral("F_jb"));
    setCaption(QStringLiteral("当班营业数据"));
    setDateMode(DateTimeRange);
    LabelDate->setText(QStringLiteral("当班时间："));
    BitBtn1->setObjectName(QStringLiteral("Button1"));
    QStringList operators;
    FormGuard::run(this, [&] {
        operators = ShiftSummary::OperatorNames();
    });
    AdvComboBox2 = choiceList("AdvComboBox2", QStringLiteral("所有操作员"), operators);
    addFilter(QStringLiteral("当班操作员："), AdvComboBox2, false);

    // the tool row holds 打印, 开始交班 and 退出; no grid, no export
    for (QToolButton *b : {SpeedButton10, SpeedButton12, SpeedButton3, SpeedButton4}) b->hide();
    auto *row = qobject_cast<QBoxLayout *>(SpeedButton4->parentWidget()->layout());
    auto button = [&](const char *name, const QString &text) {
        auto *b = new QPushButton(text, SpeedButton4->parentWidget());
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        row->insertWidget(row->count() - 1, b);
        return b;
    };
    Button2 = button("Button2", QStringLiteral("打印"));
    Button3 = button("Button3", QStringLiteral("开始交班"));
    Button4 = button("Button4", QStringLiteral("退出"));
    connect(Button2, &QPushButton::clicked, this, &TF_jb::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TF_jb::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TKvForm::closeForm);
    setStatusText(QStringLiteral("  Esc-退出"));

    grid()->hide();
    ScrollBox1 = new QScrollArea(resultArea());
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    ScrollBox1->setWidget(Image1);
    resultArea()->layout()->addWidget(ScrollBox1);

    QString error;
    if (!Report::LoadReport(QStringLiteral("jb"), &m_template, &error)) Msg::error(error, QStringLiteral("系统信息"));
}

void TF_jb::Query()
{
    ShiftSummary::Period p;
    p.from = dateTimeFrom();
    p.to = dateTimeTo();
    if (AdvComboBox2->currentIndex() > 0) p.operatorName = AdvComboBox2->currentText();
    const ShiftSummary::Figures figures = ShiftSummary::Compute(p);
    Report::ReportData d;
    const QString from = DateText::dateTime(p.from), to = DateText::dateTime(p.to);
    for (const char *n : {"rq1", "RQ1"}) d.setVariable(QLatin1String(n), from);
    for (const char *n : {"rq2", "RQ2"}) d.setVariable(QLatin1String(n), to);
    d.setVariable(QStringLiteral("操作员"), AdvComboBox2->currentText());
    for (auto it = figures.cbegin(); it != figures.cend(); ++it) d.setVariable(it.key(), it.value().format(2));
    m_data = d;
    m_ready = true;
    render();
}

void TF_jb::render()
{
    if (!m_ready || m_template.bands.isEmpty()) return;
    const Report::Document doc = Report::layout(m_template, m_data);
    if (doc.pageCount() == 0) return;
    // the page as wide as the preview allows, never below a readable size
    const double dpi = qBound(60.0, (ScrollBox1->viewport()->width() - 24) * 25.4 / doc.pageWidth, 110.0);
    Image1->setPixmap(QPixmap::fromImage(Report::renderPage(doc, 0, dpi)));
    Image1->adjustSize();
}

void TF_jb::resizeEvent(QResizeEvent *e)
{
    TKvQueryForm::resizeEvent(e);
    render();
}

void TF_jb::Button2Click()
{
    if (!m_ready) return;
    DocumentPrinter printer(this);
    printer.setPrintDialog(true);
    printer.Output(m_template, m_data);
}

void TF_jb::Button3Click()
{
    if (!TF_Login::Execute(this, true)) return;
    if (auto *pane = window()->findChild<QLabel *>(QStringLiteral("RzStatusPane1")))
        pane->setText(QStringLiteral("当前操作员：") + Globals::CurrentUserName);
    closeForm();
}

void TF_jb::FormKeyDown(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        closeForm();
        e->accept();
    }
}

KORVEX_REGISTER_FORM(TF_jb)
