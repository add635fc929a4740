#pragma once
// The member-type editor ("添加会员类型" / "修改会员类型"), and the type actions every
// type grid offers (add, edit, delete), so the member list, the type view, the points
// scheme and the member editor share them.
#include "core/formkit/editordialog.h"

class QLineEdit;
class TDecimalEdit;
class TMoneyEdit;
class TKvGrid;

class TF_M_TypeBasic : public TKvEditorDialog {
    Q_OBJECT
public:
    explicit TF_M_TypeBasic(QWidget *parent = nullptr);
    // Fills the editor for the type of that id (caption "修改会员类型").
    void LoadType(int id);
    int TypeId = 0;
    QString OldName;
    QString SavedName() const { return m_saved; }
    QLineEdit *AdvEdit1;    // 类型名称
    TDecimalEdit *AdvEdit2; // 折扣率
    TMoneyEdit *AdvEdit3;   // 升级区间 from
    TMoneyEdit *AdvEdit4;   // to
    TMoneyEdit *AdvEdit5;   // 元积一分
protected:
    void SaveData() override;
private:
    QString m_saved;
};

namespace MemberTypes {
// The columns of a type grid.
void setColumns(TKvGrid *grid);
// Re-reads a type grid in id order.
void load(TKvGrid *grid);
// The editor in add mode; the new name, or empty when nothing was saved.
QString add(QWidget *parent);
// The editor for the grid's current type; the saved name or empty.
QString edit(QWidget *parent, TKvGrid *grid);
// Deletes the grid's current type after the question; true when deleted.
bool remove(QWidget *parent, TKvGrid *grid);
// Every type name in id order.
QStringList names();
}
