#pragma once
// "选择维修项目": the repair item picker of the repair order and the quotation. The
// operator searches the catalogue, chooses items (hours and fee per hour in a panel),
// and saves them as labour lines of the document: the choice is staged in T_Table1
// under the document's number until "保存" moves it, so an exit keeps it for the next
// opening with the same number.
//
// The opener sets SheetId (and setFeeEditable(false) without the right to set labour
// fees), runs the first search (SpeedButton1Click) and shows it with Modal::exec; OK
// means the staged items became lines.
//
// Keys: Esc exit, F8 choose, F5 save; in the search box Enter searches, Space chooses,
// Up and Down move the list; Enter or a double click in the list chooses; in the panel
// Enter on the hours moves to the fee per hour (or confirms when it is disabled) and
// Enter on the fee per hour confirms.
#include <QDialog>

class QFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDecimalEdit;
class TKvGrid;

class TF_SelectItems : public QDialog {
    Q_OBJECT
public:
    explicit TF_SelectItems(QWidget *parent = nullptr);
    QString SheetId;
    void setFeeEditable(bool on);

    QLineEdit *AdvEdit1;           // 维修编号或名称：
    QPushButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5; // 查询 选中 新增 保存 退出
    TKvGrid *DBGridEh1;            // the catalogue
    QTabWidget *PageControl1;
    TKvGrid *DBGridEh2;            // 已选择的维修项目
    QFrame *Panel1;
    TDecimalEdit *AdvEdit2, *AdvEdit3, *AdvEdit4; // 标准工时： 每工时收费： 工时费：
    QPushButton *Button1, *Button2; // 确定 取消

public slots:
    void SpeedButton1Click();      // search
    void SpeedButton2Click();      // choose
    void SpeedButton3Click();      // new item
    void SpeedButton4Click();      // save
    void Button1Click();           // panel OK
    void N1Click();                // 删除该项目

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void reloadStaged(int autoId = 0);
    void stagedEdited(int row, int column);
    void updateFee();
    bool m_fee = true;
    QString m_item;
};
