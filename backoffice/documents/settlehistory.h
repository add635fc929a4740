#pragma once
// The payment history of one document ("付款过程" TF_FK_Procedure, "收款过程"
// TF_SK_Procedure): the document's figures and every payment row that settled it;
// "查看单据" or a double click opens the paying document.
#include "core/posting/documentside.h"
#include <QDialog>

class QLabel;
class QPushButton;
class TKvGrid;

class TSettleHistory : public QDialog {
    Q_OBJECT
public:
    TSettleHistory(const DocumentSide &side, QWidget *parent);
    // Shows the document `documentId`.
    void Load(const QString &documentId);
    QLabel *Header;  // the document's figures
    TKvGrid *DBGridEh1;
    QPushButton *BitBtn1, *BitBtn2; // 查看单据, 退出(Esc)
public slots:
    void BitBtn1Click();
private:
    const DocumentSide &m_side;
};

class TF_FK_Procedure : public TSettleHistory {
    Q_OBJECT
public:
    explicit TF_FK_Procedure(QWidget *parent = nullptr);
};

class TF_SK_Procedure : public TSettleHistory {
    Q_OBJECT
public:
    explicit TF_SK_Procedure(QWidget *parent = nullptr);
};
