#pragma once
// The shift summary "当班营业数据" (TF_jb, Name "F_jb"): the report "操作员交班统计" of a
// period given to the second, for one operator or all, shown inside the form. "查询"
// (Button1) computes it, "打印" prints the report of the last query, "开始交班" lets
// the next operator log in and closes the summary. The main window's F7 opens it with
// the shift start, now and the current operator, already queried.
#include "backoffice/reports/engine/shiftsummary.h"
#include "core/formkit/queryform.h"
#include "core/report/reportdata.h"
#include "core/report/reportmodel.h"

class QLabel;
class QScrollArea;

class TF_jb : public TKvQueryForm {
    Q_OBJECT
public:
    explicit TF_jb(QWidget *parent = nullptr);

    // The report's variables of the last query (rq1, rq2, 操作员 and the amounts).
    const Report::ReportData &reportData() const { return m_data; }
    bool hasReport() const { return m_ready; }

    QComboBox *AdvComboBox2;   // 当班操作员
    QPushButton *Button2;      // 打印
    QPushButton *Button3;      // 开始交班
    QPushButton *Button4;      // 退出
    QScrollArea *ScrollBox1;   // the report preview
    QLabel *Image1;

public slots:
    void Button2Click(); // 打印
    void Button3Click(); // 开始交班
    void FormKeyDown(QKeyEvent *e) override;

protected:
    void Query() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void render();
    Report::Template m_template;
    Report::ReportData m_data;
    bool m_ready = false;
};
