#pragma once
// "选择会员": finds a usable member by number, name, short name or telephone (each by
// containment), optionally of one type, or by the member card (F12). OK when a member
// row is current; the caller reads chosenId() and loads that member.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace Pos {
class TF_SelectMember : public QDialog {
    Q_OBJECT
public:
    explicit TF_SelectMember(QWidget *parent = nullptr);
    QString chosenId() const;
    QLineEdit *Edit1;
    QComboBox *ComboBox1;
    QPushButton *Button1, *Button2, *Button3; // 查询, 选中, 退出
    QTableWidget *DBGridEh1;
public slots:
    void Button1Click();
    void Button2Click();
protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
};
}
