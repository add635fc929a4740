#pragma once
// 员工提成统计 (TF_ygtctj, Name "F_ygtctj"): every active employee (or the one chosen
// in "经办人：") with sales, profit, commission mode, commission and explanation for a
// period, then the row "合计". Figures: engine/commissions.h. A double click on a row
// of the per-goods mode opens the commission lines (TF_tcmx) modally. F2 writes the
// six columns of every row into a workbook and opens it with the desktop's program
// for workbooks ("EXCEL不存在！" when none opens it); F3 previews the list printed as
// "员工提成" with the period under the title.
#include "backoffice/reports/engine/commissions.h"
#include "core/formkit/queryform.h"
#include <functional>

class QComboBox;

class TF_ygtctj : public TKvQueryForm {
    Q_OBJECT
public:
    explicit TF_ygtctj(QWidget *parent = nullptr);

    QComboBox *AdvComboBox4; // 经办人
    // The list's six titles and its rows as shown, "合计" included.
    static QStringList titles();
    QList<QStringList> listRows() const;

    // Writes `rows` under the six titles into an .xlsx workbook at `path`.
    static bool writeWorkbook(const QString &path, const QList<QStringList> &rows);
    // Opens a written workbook with the desktop's default program; false when none
    // opened it. Tests replace it.
    using WorkbookOpener = std::function<bool(const QString &path)>;
    static void setWorkbookOpener(WorkbookOpener opener);

    QString printTitle() const override { return QStringLiteral("员工提成"); }
    QStringList printHeadingLines() const override;

public slots:
    void ExportWorkbook(); // F2
    void ListView1DblClick(int sourceRow);
    void FormKeyDown(QKeyEvent *e) override;

protected:
    void Query() override;
};
