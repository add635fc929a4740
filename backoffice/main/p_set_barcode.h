#pragma once
// Label printing: the goods list with a label count per item, kept across runs;
// one run prints that many labels of every listed item with the chosen template.
#include "core/formkit/kvform.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TKvGrid;

class TF_Set_BarCode : public TKvForm {
    Q_OBJECT
public:
    explicit TF_Set_BarCode(QWidget *parent = nullptr);
    QLineEdit *AdvEdit2;       // class field ("所有类型")
    QToolButton *SpeedButton1; // opens the class panel
    QFrame *RzPanel1;          // class panel
    QTreeWidget *RzTreeView1;
    QPushButton *Button5, *Button6; // class panel 确定 / 取消
    QLineEdit *AdvEdit1;       // search text
    QCheckBox *CheckBox1;      // 只显示有数量的记录
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button7, *Button8;
    // 查询, 设置数量, 清除数量, 打印条码, 条码设置, 退出
    QMenu *PopupMenu1;         // grid menu
    QMenu *PopupMenu2;         // under 清除数量
    TKvGrid *DBGridEh1;
    // The class codes of the chosen class and its sub-classes; empty for every class.
    QStringList classCodes() const { return m_classCodes; }
public slots:
    void Button1Click();   // query
    void SetCount();       // 设置数量
    void ClearCurrent();   // 清除当前打印数量
    void ClearAll();       // 清除所有打印数量
    void PrintLabels();    // 打印条码
    void Settings();       // 条码设置
    void ClassPanel();     // shows the class panel
    void ChooseClass();    // 确定 / double click in the panel
protected:
    void FormClose() override;
    void showEvent(QShowEvent *e) override;
private:
    void reopenAt(const QString &code);
    QStringList m_classCodes;
    bool m_layoutRestored = false;
};
