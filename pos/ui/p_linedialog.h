#pragma once
// The frame the counter's line dialogs share: the group "商品信息" with the line's
// goods code, name, unit and current value, the entry field with its caption, and
// "确定" / "退出(Esc)". Enter in the entry is "确定"; Esc closes. The window's
// placement comes from KvConfig.ini.
#include "core/base/currency.h"
#include <QDialog>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class TDecimalEdit;

namespace Pos {
class LineDialog : public QDialog {
    Q_OBJECT
public:
    // `valueCaption`: "原始单价：" ...; `entryCaption`: "请输入修改后的单价：" ...
    LineDialog(const QString &name, const QString &caption, const QString &valueCaption, const QString &entryCaption,
               int decimals, QWidget *parent = nullptr);
    void setLine(const QString &code, const QString &goodsName, const QString &unit, const QString &value, int autoId);
    int autoId() const { return m_autoId; }
    Currency value() const;
    void setValue(Currency v);

    QLabel *Label5, *Label6, *Label7, *Label8; // code, name, unit, current value
    TDecimalEdit *AdvEdit1;
    QPushButton *Button1, *Button2;
protected:
    QGridLayout *extraRow(); // room under the entry for a dialog's own controls
    QHBoxLayout *entryRow(); // the entry's own row
    void showEvent(QShowEvent *e) override;
private:
    int m_autoId = 0;
    QGridLayout *m_extra;
    QHBoxLayout *m_entryRow;
};
}
