#pragma once
// "营业报表": the owner's daily and monthly business report. Two tabs (营业日报表,
// 营业月报表), each with its period, warehouse filter, the report grid on the left
// half and the breakdown of the clicked row on the right with its own print. The
// current row's figures go to the owner's phones by SMS (TF_yybb_sms); "设置电话"
// keeps those phones in Sys_Setup.Tel. Export and both prints need position 7 of
// U_Other. Figures: engine/businessreport.h.
#include "core/formkit/kvform.h"
#include <QDialog>
#include <QMap>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TKvGrid;

// "发送短信": the owner's message and the phones it goes to.
class TF_yybb_sms : public QDialog {
    Q_OBJECT
public:
    TF_yybb_sms(const QString &text, const QString &phones, QWidget *parent = nullptr);
    QPlainTextEdit *Memo1; // 发送短信内容 (read-only)
    QPlainTextEdit *Memo2; // 发送手机号
    QPushButton *Button1, *Button2; // 发送, 退出
public slots:
    void Button1Click();
};

class TF_yybb : public TKvForm {
    Q_OBJECT
public:
    explicit TF_yybb(QWidget *parent = nullptr);

    struct Tab {
        bool monthly = false;
        QWidget *page = nullptr;
        QDateEdit *from = nullptr, *to = nullptr;
        QComboBox *ware = nullptr;
        QPushButton *query = nullptr, *phones = nullptr, *printPanel = nullptr;
        QToolButton *picks = nullptr;
        QLabel *smsLink = nullptr;
        TKvGrid *grid = nullptr;
        QFrame *panel = nullptr;
        QMap<QString, QLabel *> values; // the panel's value labels by figure
    };
    Tab tabs[2];
    QTabWidget *AdvPageControl1;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3; // 导出 打印 退出
    QFrame *Panel_Tel;           // the phone panel
    QPlainTextEdit *Memo_Tel;
    QPushButton *Button_TelSave, *Button_TelCancel;

    Tab &current();
    // Query of tab i (0 daily, 1 monthly); quick pick `pick` of that tab's menu.
    void Query(int i);
    void Pick(int i, int pick);
    // Fills the panel of tab i from the grid's current row.
    void ShowDetail(int i);

public slots:
    void ExportClick();
    void PrintClick();
    void PrintPanelClick();
    void SendToOwnerClick();
    void SetPhonesClick();
    void FormKeyDown(QKeyEvent *e) override;

protected:
    void FormClose() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void buildTab(int i);
};
