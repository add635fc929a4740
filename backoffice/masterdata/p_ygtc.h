#pragma once
// The commission dialog "员工提成设置" of one employee: five modes, each with its
// page; the tier lists of modes 2 and 4 are edited on screen with a small panel
// and written when the dialog saves.
#include "backoffice/masterdata/engine/commission.h"
#include "backoffice/masterdata/engine/staff.h"
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class TMoneyEdit;

class TF_ygtc : public QDialog {
    Q_OBJECT
public:
    explicit TF_ygtc(QWidget *parent = nullptr);
    // Fills the dialog with the employee's scheme as stored.
    void LoadStaff(const StaffRow &row);
    int mode() const;
    void setMode(int mode);

    QLabel *Label2, *Label4, *Label6;   // code, name, department
    QRadioButton *ModeButtons[5];       // index = mode
    QGroupBox *GroupBox2;               // the pages
    QStackedWidget *PageControl1;
    QTreeWidget *ListView1;             // percentage tiers
    QTreeWidget *ListView2;             // fixed-amount tiers
    TMoneyEdit *AdvEdit18;              // profit percentage
    QWidget *Panel1;                    // tier panel
    TMoneyEdit *AdvEdit1, *AdvEdit2, *AdvEdit3; // start, end, value
    QLabel *Label10, *Label11;          // caption and unit of the value
    QPushButton *Button1, *Button2;     // 保存(F5), 退出(Esc)

public slots:
    void AddTier();
    void EditTier();
    void DeleteTier();
    void SaveTier();
    void CancelTier();
    bool Button1Click();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    QTreeWidget *currentList() const;
    Commission::Scheme scheme() const;
    QWidget *tierPage(QTreeWidget *list, const QString &valueTitle);
    QString m_id, m_name;
    bool m_newTier = true;
};
