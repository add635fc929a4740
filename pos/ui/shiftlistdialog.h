#pragma once
// The frame of the counter's two look-back dialogs (held sales "取单" and receipts
// "补打小票"): a number box, the handler filter, two date-time pickers with the quick
// picks, the list with the lines of its current row below, the action button (F5,
// Enter in the number box or the list, double-click) and "退出(Esc)". Changing the
// number, the handler or a picker reloads the list at once; Up and Down in the number
// box move the list's current row. Both grids keep their layouts in Grid.ini.
#include "pos/engine/posshift.h"
#include <QDialog>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class TKvGrid;
struct KvGridColumn;

namespace Pos {
class ShiftListDialog : public QDialog {
    Q_OBJECT
public:
    ~ShiftListDialog() override;

    QLineEdit *AdvEdit1;            // number box
    QComboBox *AdvComboBox1;        // handler filter
    QDateTimeEdit *DateTimePicker1, *DateTimePicker2;
    QPushButton *Button3;           // 更多查询
    QPushButton *Button1, *Button2; // the action (F5), 退出(Esc)
    TKvGrid *DBGridEh1, *DBGridEh2;

    // The list's filter as typed.
    Shift::Window window() const;
    QString handler() const;
    QString number() const;
    QString currentId() const;

protected:
    ShiftListDialog(const QString &name, const QString &title, const QString &actionCaption, QWidget *parent);
    // Builds the grids, fills the handler filter, sets the pickers (from today at
    // 00:01:01 to now), restores the layouts and loads the list.
    void setUp(const QList<KvGridColumn> &list, const QList<KvGridColumn> &lines, const QStringList &handlers);
    virtual Shift::Rows listRows() const = 0;
    virtual Shift::Rows lineRows(const QString &id) const = 0;
    virtual void act() = 0;
    void reload();
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    // Stops following the list's row changes (the detail stays as it is).
    void stopFollowing() { m_following = false; }

private:
    void openDetail();
    bool m_following = true;
};
}
