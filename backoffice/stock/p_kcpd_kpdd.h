#pragma once
// "生成空盘点单" (TF_kcpd_kpdd): chooses the warehouse of a new empty count sheet.
// Enter in the list or "确定" accepts; "取消" or Esc closes.
#include <QDialog>

class QComboBox;
class QPushButton;

class TF_kcpd_kpdd : public QDialog {
    Q_OBJECT
public:
    explicit TF_kcpd_kpdd(QWidget *parent = nullptr);
    QComboBox *AdvComboBox1;
    QPushButton *Button1, *Button2;
public slots:
    void Button1Click();
protected:
    bool eventFilter(QObject *o, QEvent *e) override;
};
