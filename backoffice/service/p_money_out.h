#pragma once
// The expense list "费用支出" (TF_Money_Out) and the other-income list "其它收入"
// (TF_Money_In): over a day range and one item or "所有", the sum per item on the
// first page and the records, newest first, on the second. F2 adds a record, F3
// exports and F4 prints the page shown, Esc closes. A double click on the summary
// shows that item's records; on a record it edits it (right U_Money 5 / 7); the
// record menu deletes (6 / 8). Opened modally by the money hub; the query runs when
// the list opens.
#include "core/formkit/queryform.h"

#include <memory>

class QAction;
class TMoneyRecordDialog;
class QComboBox;
class QToolButton;

class TMoneyRecordList : public TKvQueryForm {
    Q_OBJECT
public:
    TMoneyRecordList(int zt, QWidget *parent);
    int kind() const { return m_zt; }

    QComboBox *AdvComboBox1; // item filter
    QToolButton *SpeedButton2; // 添加
    TKvGrid *DBGridEh2;      // the records

    QString printTitle() const override;

public slots:
    void AddClick();
    void EditClick();
    void DeleteClick();
    void DetailClick(); // the summary's item on the records page
    void FormKeyDown(QKeyEvent *e) override;

protected:
    void Query() override;
    void OpenDocument() override;

private:
    void refillItems();
    std::unique_ptr<TMoneyRecordDialog> entryDialog();
    int m_zt;
};

class TF_Money_Out : public TMoneyRecordList {
    Q_OBJECT
public:
    explicit TF_Money_Out(QWidget *parent = nullptr) : TMoneyRecordList(0, parent) {}
};

class TF_Money_In : public TMoneyRecordList {
    Q_OBJECT
public:
    explicit TF_Money_In(QWidget *parent = nullptr) : TMoneyRecordList(1, parent) {}
};
