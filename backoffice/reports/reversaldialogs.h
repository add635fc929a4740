#pragma once
// The dialogs of the red strike (TFzhcx_hcdj "红冲单据"), un-settling (TF_wx_fjz
// "反结账", with the help pages TF_fjzlc "反结账流程") and deleting (TF_Delete_dj
// "删除单据"), and the three operations as the business history and the document
// queries run them: rights, the selected row, the dialog, the engine call, messages.
#include "backoffice/reports/engine/reversal.h"
#include "backoffice/reports/postedactions.h"
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

class TFzhcx_hcdj : public QDialog {
    Q_OBJECT
public:
    TFzhcx_hcdj(const QString &id, const QString &date, const QString &partner, const QString &description,
                QWidget *parent = nullptr);
    QPushButton *Button1; // 确定
    QPushButton *Button2; // 取消
};

class TF_wx_fjz : public QDialog {
    Q_OBJECT
public:
    TF_wx_fjz(Reversal::Side side, const QString &id, const QString &date, const QString &partner, QWidget *parent = nullptr);
    QPushButton *Button1; // 反结账
    QPushButton *Button2; // 退出
    QPushButton *Button3; // 查看反结账流程
};

class TF_Delete_dj : public QDialog {
    Q_OBJECT
public:
    TF_Delete_dj(const QString &id, const QString &partner, const QString &date, const QString &warehouse,
                 QWidget *parent = nullptr);
    QPlainTextEdit *Memo1; // 删除原因
    QPushButton *Button1;  // 确定
    QPushButton *Button2;  // 退出
    QString reason() const;
public slots:
    void Button1Click();
};

class TF_fjzlc : public QDialog {
    Q_OBJECT
public:
    explicit TF_fjzlc(QWidget *parent = nullptr);
    QStackedWidget *PageControl1;
    int page() const;
};

namespace ReversalUi {
// The selected row of a list: number, date, partner, description (document type),
// warehouse, movement kind and the amount due.
struct Row {
    QString id, date, partner, description, warehouse;
    int kind = 0;
    Currency amount;
};
// The red strike of the business history's selected row (null: the list is empty).
// True when the history is to be queried again (the dialog was confirmed, whatever the
// outcome).
bool RedStrike(QWidget *parent, const Row *row);
// Un-settling and deleting from a document query; true when done (the list is then
// opened again).
bool Unsettle(QWidget *parent, Reversal::Side side, const Row *row);
bool Delete(QWidget *parent, Reversal::Side side, const Row *row);
// The sales and purchase queries' "反结账" and "删除单据" (their buttons test the right
// and the empty list before calling).
PostedActions::Action QueryAction(PostedActions::Side side, PostedActions::Operation op);
}
