#pragma once
// "会员信息": the member workbench: the member list with its actions, the
// stored-value and points journals, the member types, the points scheme and the
// member-card settings (shown only to operators holding the card-settings right).
// F2 to F8 act on the list whatever tab shows, F12 reads a card into the search of
// the list or journal tab showing, Esc closes.
#include "core/formkit/kvform.h"

class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class TJournalPanel;
class TKvGrid;
class TMemberListPanel;
class TPointsSchemePanel;

class TF_Member : public TKvForm {
    Q_OBJECT
public:
    explicit TF_Member(QWidget *parent = nullptr);
    QTabWidget *AdvPageControl1;
    TMemberListPanel *List;
    TJournalPanel *MoneyJournal, *PointsJournal;
    TKvGrid *DBGridEh4;            // types
    TPointsSchemePanel *Scheme;
    QWidget *TabSheet6;            // card settings
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button8, *Button9;
    QPushButton *TypeAdd, *TypeEdit, *TypeDelete;
    QMenu *PopupMenu1;
    QLabel *StatusBar1;
public slots:
    void AddMember();      // F2
    void EditMember();     // F3
    void DeleteMember();   // F4
    void TopUp();          // F5
    void ExportList();     // F6
    void ImportMembers();  // F7
    void PrintList();      // F8
    void ChangeCard();
    void AddPoints();
    void DeductPoints();
    void AddType();
    void EditType();
    void DeleteType();
    void FormKeyDown(QKeyEvent *e) override;
protected:
    void showEvent(QShowEvent *e) override;
    void FormClose() override;
private:
    bool currentId(QString *id) const;
    void typesChanged();
    bool m_shown = false;
};
