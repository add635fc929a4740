#include "backoffice/reports/p_ygtctj.h"
#include "backoffice/reports/reportparts.h"
#include "backoffice/reports/p_tcmx.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryFile>
#include <QToolButton>
#include <QUrl>
#include <xlsxwriter.h>

namespace {
using C = KvGridColumn;
const QString Stock = QStringLiteral("按商品销售提成");

TF_ygtctj::WorkbookOpener &opener()
{
    static TF_ygtctj::WorkbookOpener f = [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    return f;
}
} // namespace

TF_ygtctj::TF_ygtctj(QWidget *parent) : TKvQueryForm(parent)
{
    setObjectName(QStringLiteral("F_ygtctj"));
    setCaption(QStringLiteral("员工提成统计"));
    const QStringList staff = ReportParts::activeStaff();
    AdvComboBox4 = choiceList("AdvComboBox4", QStringLiteral("所有员工"), staff);
    addFilter(QStringLiteral("经办人："), AdvComboBox4);
    setDocumentCommand(false);
    QList<C> cols;
    const QStringList t = titles();
    const int widths[] = {100, 110, 110, 190, 110, 240};
    for (int i = 0; i < t.size(); ++i) cols << C(QStringLiteral("c%1").arg(i), t[i], C::Text, widths[i]);
    grid()->setColumns(cols);
    grid()->setFooterVisible(false);
    grid()->setFitToWidth(true);
    grid()->view()->setObjectName(QStringLiteral("ListView1"));
    // the export writes its own workbook; the print previews the list
    disconnect(SpeedButton10, nullptr, this, nullptr);
    connect(SpeedButton10, &QToolButton::clicked, this, &TF_ygtctj::ExportWorkbook);
    if (QAction *n1 = popupMenu()->findChild<QAction *>(QStringLiteral("N1"))) {
        disconnect(n1, nullptr, this, nullptr);
        connect(n1, &QAction::triggered, this, &TF_ygtctj::ExportWorkbook);
    }
    connect(grid(), &TKvGrid::rowDoubleClicked, this, &TF_ygtctj::ListView1DblClick);
    setStatusText(QStringLiteral("  F2-导出 F3-打印 Esc-退出"));
}

QStringList TF_ygtctj::titles()
{
    return {QStringLiteral("员工姓名"), QStringLiteral("销售总额"), QStringLiteral("销售利润"), QStringLiteral("提成模式"),
            QStringLiteral("提成金额"), QStringLiteral("说明")};
}

void TF_ygtctj::Query()
{
    const Commission::Result r = Commission::Compute(dateFrom(), dateTo(), AdvComboBox4->currentIndex() > 0 ? AdvComboBox4->currentText() : QString(),
                                                     Commission::Variant::Statistics);
    QVector<QVector<QVariant>> rows;
    for (const Commission::Row &e : r.rows) {
        if (e.known)
            rows << QVector<QVariant>{e.name, e.sales.format(2), e.profit.format(2), e.modeText, e.commission.format(2), e.explanation};
        else
            rows << QVector<QVariant>{e.name, e.sales.format(2), e.profit.format(2), QString(), QString(), QString()};
    }
    rows << QVector<QVariant>{QStringLiteral("合计"), r.sales.format(2), r.profit.format(2), QString(), r.commission.format(2), QString()};
    grid()->model()->setRows(rows);
}

QList<QStringList> TF_ygtctj::listRows() const
{
    QList<QStringList> out;
    const TKvGridModel *m = grid()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c) row << m->value(r, c).toString();
        out << row;
    }
    return out;
}

QStringList TF_ygtctj::printHeadingLines() const
{
    return {QStringLiteral("统计日期：") + dateFromText() + QStringLiteral("至") + dateToText()};
}

bool TF_ygtctj::writeWorkbook(const QString &path, const QList<QStringList> &rows)
{
    const QByteArray file = path.toUtf8();
    lxw_workbook *wb = workbook_new(file.constData());
    if (!wb) return false;
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    const QStringList t = titles();
    for (int c = 0; c < t.size(); ++c) worksheet_write_string(ws, 0, lxw_col_t(c), t[c].toUtf8().constData(), nullptr);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < t.size(); ++c)
            worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), rows[r][c].toUtf8().constData(), nullptr);
    return workbook_close(wb) == LXW_NO_ERROR;
}

void TF_ygtctj::setWorkbookOpener(WorkbookOpener f)
{
    opener() = f ? std::move(f) : [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
}

void TF_ygtctj::ExportWorkbook()
{
    // a temporary workbook the user's program opens; it stays for that program to read
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/员工提成_XXXXXX.xlsx"));
    file.setAutoRemove(false);
    if (!file.open()) {
        Msg::error(QStringLiteral("EXCEL不存在！"), QStringLiteral("系统信息"));
        return;
    }
    const QString path = file.fileName();
    file.close();
    if (!writeWorkbook(path, listRows()) || !opener()(path)) {
        QFile::remove(path);
        Msg::error(QStringLiteral("EXCEL不存在！"), QStringLiteral("系统信息"));
    }
}

void TF_ygtctj::ListView1DblClick(int sourceRow)
{
    const TKvGridModel *m = grid()->model();
    if (sourceRow < 0 || sourceRow >= m->rowCount() || m->value(sourceRow, 3).toString() != Stock) return;
    auto *detail = new TF_tcmx;
    detail->DateTimePicker1->setDate(DateTimePicker1->date());
    detail->DateTimePicker2->setDate(DateTimePicker2->date());
    detail->setEmployee(m->value(sourceRow, 0).toString());
    detail->BitBtn1Click();
    TKvFormDialog dlg(detail, this);
    Modal::exec(&dlg);
}

void TF_ygtctj::FormKeyDown(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F2 && e->modifiers() == Qt::NoModifier) {
        ExportWorkbook();
        e->accept();
        return;
    }
    TKvQueryForm::FormKeyDown(e);
}

KORVEX_REGISTER_FORM(TF_ygtctj)
