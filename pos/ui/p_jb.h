#pragma once
// "交班统计": the cashier's figures of the shift (from the shift start to now, or a
// quick pick) in three print layouts of the receipt style's paper, one tab each;
// "打印" prints the current tab's layout without a print dialog; "交班" hands the
// counter over through the login window and closes, also when that was cancelled.
// Keys: F3 the quick picks, F5 统计, F7 打印, F8 交班 (the sale screen's key for the
// handover), Esc 退出.
#include "core/report/reportlayout.h"
#include "pos/engine/handoverreport.h"
#include <QDialog>

class QDateTimeEdit;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTabWidget;

namespace Pos {
class TF_jb : public QDialog {
    Q_OBJECT
public:
    explicit TF_jb(QWidget *parent = nullptr);
    // True when "交班" logged a new cashier in.
    bool handedOver() const { return m_handedOver; }
    // The layout shown in tab `i` (0 totals, 1 summary, 2 lines).
    const Report::Document &document(int i) const { return m_docs[i]; }

    QDateTimeEdit *DateTimePicker1, *DateTimePicker2;
    QPushButton *Button5;                           // 选择查询时间
    QPushButton *Button1, *Button2, *Button3, *Button4; // 统计, 打印, 交班, 退出
    QTabWidget *PageControl1;

public slots:
    void Button1Click(); // compute
    void Button2Click(); // print
    void Button3Click(); // hand over

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void showPages(int tab);
    Handover::Figures m_figures;
    Report::Document m_docs[3];
    Report::Template m_templates[3];
    Report::ReportData m_data[3];
    QLabel *m_pages[3];
    bool m_handedOver = false;
};
}
