#pragma once
// "选择要打开的商品信息": the operator's choice of the lines of one held document,
// order or posted document (T_OpenTempSP, filled by WorkTables::prepareOpen): tick
// the lines to take over and type the quantity of each. Ticking stores the choice at
// once; clearing a tick restores the full quantity; "全部选中" ticks or clears all.
// F5 takes the choice (OK), Esc cancels.
//
//   WorkTables::prepareOpen(WorkTables::Source::Held, heldId, user);
//   if (TF_OpenTempSP::choose(heldId, user, this)) WorkTables::takeOverHeld(user, sheetId, heldId);
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TF_OpenTempSP : public QDialog {
    Q_OBJECT
public:
    TF_OpenTempSP(const QString &sourceId, const QString &user, QWidget *parent = nullptr);
    static bool choose(const QString &sourceId, const QString &user, QWidget *parent = nullptr);

    QTableWidget *DBGridEh7;
    QLabel *Footer;
    QCheckBox *CheckBox1;
    QPushButton *Button1, *Button2;

    enum Column { Tick, Goods, Name, Unit, Spec, Price, Rate, Quantity, Amount, ColumnCount };
    // Re-reads the lines and returns to the line with that Auto_ID.
    void reload(int autoId = 0);
    int autoIdOf(int row) const;

public slots:
    void CheckBox1Click();
    void Button1Click();
    void Button2Click();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void cellChanged(int row, int column);
    QString m_source, m_user;
    bool m_loading = false;
};
