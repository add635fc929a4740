#pragma once
// The points-scheme editor: how members earn points (by amount, by member type, by
// goods class), multiplied points, points payment at the counter, the special-goods
// browser and the clear-all function. The member list shows it in a tab with every
// change behind the points-scheme right (`guarded`); the page TF_member_jffa shows
// it without tests of its own.
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TKvGrid;
class TMoneyEdit;

class TPointsSchemePanel : public QWidget {
    Q_OBJECT
public:
    TPointsSchemePanel(bool guarded, QWidget *parent);
    void Load();
    TKvGrid *typeGrid() const { return DBGridEh4; }
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    TMoneyEdit *AdvEdit1, *AdvEdit2;
    TKvGrid *DBGridEh4;
    QTreeWidget *TreeView1;
    QCheckBox *CheckBox1;        // 特价商品不参与积分
    QPushButton *Button1;        // 保存 (积分设置)
    QCheckBox *CheckBox2;        // 启用双倍积分
    QRadioButton *RadioButton4, *RadioButton5;
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QCheckBox *Weekday[7];       // 星期日 .. 星期六 (CheckBox11 .. CheckBox17)
    QCheckBox *CheckBox3;        // 会员生日当天成倍积分
    QLineEdit *AdvEdit3;         // multiplier
    QPushButton *Button2;
    QCheckBox *CheckBox4;        // 启用POS端会员使用积分消费
    TMoneyEdit *AdvEdit4;        // 积分抵一元
    QPushButton *Button3;
    QPushButton *Button4;        // 特殊商品积分设置
    QCheckBox *CheckBox5, *CheckBox6; // 清除会员积分, 清除会员消费金额
    QPushButton *Button5;        // 清除
signals:
    // A type was changed through the type grid.
    void typesChanged();
public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void EditType();
    void EditClass(QTreeWidgetItem *node);
private:
    bool allowed();
    void loadClasses();
    void earningModeChanged();
    bool m_guarded;
};

#include "core/formkit/kvform.h"

class TF_member_jffa : public TKvForm {
    Q_OBJECT
public:
    explicit TF_member_jffa(QWidget *parent = nullptr);
    TPointsSchemePanel *panel() const { return m_panel; }
    QPushButton *Button6; // 退出
private:
    TPointsSchemePanel *m_panel;
};
