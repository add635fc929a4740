#pragma once
// The account-set choice "选择账套": pick a set, create one, delete one.
#include "core/startup/dm.h"
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

class TF_Account : public QDialog {
    Q_OBJECT
public:
    explicit TF_Account(QWidget *parent = nullptr);
    // 0 at start-up (before any login), 1 in the running program.
    int Tag = 0;
    void setRows(const QList<AccountSetRow> &rows);
    void appendRow(const QString &name, const QString &dbName, const QString &remark);
    int rowCount() const;
    QString selectedDbName() const;  // column "数据库名称"
    QString selectedSetName() const; // column "账套名称"

    // The start-up chooser: shows the dialog over the catalogue's rows.
    static bool Choose(const QList<AccountSetRow> &rows, int tag, QString *dbName, QString *setName, QWidget *parent = nullptr);
    // How a failed deletion ends the program; tests replace it. Default: exit code 0.
    static void setExitHandler(std::function<void()> handler);

    QLabel *Label1;
    QTableWidget *AdvStringGrid1;
    QPushButton *Button1; // 确定(F5)
    QPushButton *Button2; // 退出(Esc)
    QPushButton *Button3; // 新增
    QPushButton *Button4; // 删除
public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
protected:
    void keyPressEvent(QKeyEvent *e) override;
};

// Asks for the "admin" password of an account set before it may be deleted from the
// start-up dialog.
class TF_AccountPass : public QDialog {
    Q_OBJECT
public:
    explicit TF_AccountPass(const QString &setName, QWidget *parent = nullptr);
    class QLineEdit *AdvEdit1;
    QPushButton *Button1; // 确定
    QPushButton *Button2; // 退出
};
