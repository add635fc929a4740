#pragma once
// The rights editor of one operator: a check tree per rights string (groups are
// unchecked, checked or partly checked), the counter's default staff member and
// discount limit, and copying another operator's rights.
#include "core/admin/operators.h"
#include <QDialog>

class QComboBox;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QMenu;
class TMoneyEdit;

class TF_Set_Use_qx : public QDialog {
    Q_OBJECT
public:
    explicit TF_Set_Use_qx(QWidget *parent = nullptr);
    // Loads the operator of code `id` (tabs by its access, caption, trees, copy menu).
    void LoadOperator(const QString &id);
    // Sets both trees from the strings (entry 0 U_POS, 1..7 the back-office strings).
    void LoadTrees(const Operators::RightsStrings &r);
    // The strings the trees stand for.
    Operators::RightsStrings BuildStrings() const;

    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2;
    QTreeWidget *RzCheckTree1, *RzCheckTree2;
    QComboBox *AdvComboBox1;
    TMoneyEdit *AdvEdit4;
    QToolButton *RzMenuButton1;
    QMenu *PopupMenu1;
    QPushButton *Button1, *Button2;
    QString UserId;

public slots:
    void Button1Click();
    void AddMenuClick(const QString &id);

protected:
    void keyPressEvent(QKeyEvent *e) override;
};
