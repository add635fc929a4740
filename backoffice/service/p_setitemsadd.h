#pragma once
// "添加维修项目": adds one repair item (code, name, standard hours, fee per hour,
// commission, remark). With "保存后继续添加" ticked the dialog stays for the next item
// (hours back to 1, commission to 0, remark cleared; code, name and fee kept) and
// reports each saved code through itemAdded; otherwise it closes with OK.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TDecimalEdit;

class TF_SetItemsAdd : public QDialog {
    Q_OBJECT
public:
    explicit TF_SetItemsAdd(QWidget *parent = nullptr);
    // The code of the last item saved (trimmed); empty when none.
    QString savedCode() const { return m_saved; }

    QLineEdit *AdvEdit1;        // 维修代码：
    QLineEdit *AdvEdit2;        // 维修名称：
    QLineEdit *AdvEdit3;        // 标准工时：
    TDecimalEdit *AdvEdit4;     // 每工时收费：
    TDecimalEdit *AdvEdit5;     // 提成金额：
    QLineEdit *AdvEdit6;        // 备    注：
    TDecimalEdit *AdvEdit7;     // 维修总费用：
    QCheckBox *CheckBox3;       // 保存后继续添加
    QPushButton *Button1, *Button2; // 保存(F5), 退出(Esc)

signals:
    void itemAdded(const QString &code);

public slots:
    void Button1Click();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void updateTotal();
    QString m_saved;
};
