#pragma once
// The operation log viewer: rows of a day range and an operator, and clearing the log.
#include "core/formkit/kvform.h"

class QComboBox;
class QDateEdit;
class QPushButton;
class QToolButton;
class TKvGrid;

class TF_Log : public TKvForm {
    Q_OBJECT
public:
    explicit TF_Log(QWidget *parent = nullptr);
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QComboBox *ComboBox1;
    QPushButton *BitBtn1;
    QToolButton *SpeedButton8, *SpeedButton13;
    TKvGrid *DBGridEh1;
public slots:
    void SpeedButton6Click();
    void SpeedButton8Click();
    void FormKeyDown(QKeyEvent *e) override;
};
