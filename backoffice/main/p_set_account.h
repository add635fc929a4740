#pragma once
// "账套管理": the account sets of the catalogue; add one, change its name, remark and
// default flag ("修改账套信息"), or delete one with its database.
#include "core/startup/dm.h"
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

class TF_Set_Account : public QDialog {
    Q_OBJECT
public:
    explicit TF_Set_Account(QWidget *parent = nullptr);
    QToolButton *SpeedButton5; // 添加 (F2)
    QToolButton *SpeedButton7; // 修改 (F3)
    QToolButton *SpeedButton8; // 删除 (F4)
    QToolButton *SpeedButton1; // 退出 (Esc)
    QTableWidget *DBGridEh1;
    // Reads the catalogue again and moves to the row of `dbName` (the last row when empty).
    void Reload(const QString &dbName = {});
    QString currentDbName() const;
public slots:
    void SpeedButton5Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
protected:
    void keyPressEvent(QKeyEvent *e) override;
private:
    QList<AccountSetRow> m_rows;
};

class TF_Set_Account_M : public QDialog {
    Q_OBJECT
public:
    explicit TF_Set_Account_M(const AccountSetRow &row, QWidget *parent = nullptr);
    QLabel *Label2;        // database name (the key)
    QLabel *Label4;        // day added
    QLineEdit *AdvEdit1;   // 账套名称：
    QLineEdit *AdvEdit2;   // 账套备注：
    QCheckBox *CheckBox8;  // 默认账套
    QPushButton *Button1;  // 保存
    QPushButton *Button2;  // 退出
public slots:
    void Button1Click();
};
