#pragma once
// "会员积分增加" and "会员积分减少": a manual points change of one member with its
// remark, whose presets (one a line) are kept in Sys_Setup.jfbz_add / jfbz_dec and
// edited in a panel of the dialog. A deduction is checked against the member's
// points at the moment of saving.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

class TIntegralDialog : public QDialog {
    Q_OBJECT
public:
    TIntegralDialog(bool deduct, QWidget *parent);
    // The member; `points` also presets "剩余积分：".
    void setMember(const QString &id, const QString &name, const QString &consume, int points);
    QLabel *Label5, *Label6, *Label7, *Label8;
    QLineEdit *AdvEdit1; // points typed
    QLineEdit *AdvEdit2; // points left (read-only)
    QComboBox *AdvComboBox1;
    QToolButton *SpeedButton1; // 编辑备注信息
    QWidget *Panel2;
    QPlainTextEdit *Memo1;
    QPushButton *Button3, *Button4; // the panel's 保存, 退出
    QPushButton *Button1, *Button2;
public slots:
    void Button1Click();
    void AdvEdit1Change();
    void SpeedButton1Click();
    void Button3Click();
protected:
    bool eventFilter(QObject *o, QEvent *e) override;
private:
    QString presetColumn() const;
    bool m_deduct;
    QString m_id;
    int m_points = 0;
};

class TF_Integral_Add : public TIntegralDialog {
    Q_OBJECT
public:
    explicit TF_Integral_Add(QWidget *parent = nullptr) : TIntegralDialog(false, parent) {}
};

class TF_Integral_Dec : public TIntegralDialog {
    Q_OBJECT
public:
    explicit TF_Integral_Dec(QWidget *parent = nullptr) : TIntegralDialog(true, parent) {}
};
