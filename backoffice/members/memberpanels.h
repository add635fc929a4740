#pragma once
// The pieces the member views share: the member list (search over number, name,
// short code and phone, type filter, read page by page in number order), the two
// journals (stored value, points) of a period, and the actions on the current member
// (top-up, points add and deduct), each opening its dialog and answering whether
// something was saved.
#include "core/base/currency.h"
#include <QDate>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;
class TKvGrid;

struct MemberRow {
    QString id, name, type, tel;
    int points = 0;
    Currency money, consume;
};

class TMemberListPanel : public QWidget {
    Q_OBJECT
public:
    // `full`: the member list's columns and the "显示禁用会员" box; otherwise the
    // usable members with the views' columns, empty until queried.
    TMemberListPanel(bool full, QWidget *parent);
    TKvGrid *grid() const { return DBGridEh1; }
    QLineEdit *searchBox() const { return AdvEdit1; }
    QComboBox *typeBox() const { return ComboBox1; }
    // The current member; false when the list is empty.
    bool current(MemberRow *row) const;
    // Re-reads the type filter, keeping the chosen type when it still exists.
    void reloadTypes();
    // Runs the query again and moves to `id` (or the last row with `last`).
    void requery(const QString &id = {}, bool last = false);
    QLineEdit *AdvEdit1;
    QComboBox *ComboBox1;
    QCheckBox *CheckBox1;    // 显示禁用会员
    QPushButton *Button7;    // 查询
    TKvGrid *DBGridEh1;
public slots:
    void Query();
protected:
    void showEvent(QShowEvent *e) override;
private:
    bool m_full;
    bool m_shown = false;
};

class TJournalPanel : public QWidget {
    Q_OBJECT
public:
    enum Kind { Money, Points };
    // `weekFromMonday`: the preset "本周" starts on Monday, else six days back.
    TJournalPanel(Kind kind, bool weekFromMonday, const QString &printTitle, bool printPeriod, QWidget *parent);
    TKvGrid *grid() const { return DBGridEh2; }
    QLineEdit *searchBox() const { return AdvEdit2; }
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QLineEdit *AdvEdit2;
    QPushButton *Button1, *Button2, *Button3; // 查询, 导出, 打印
    QToolButton *SpeedButton1;                // 更多查询
    TKvGrid *DBGridEh2;
public slots:
    void Query();
    void SetPreset(int preset);
    void Export();
    void Print();
private:
    Kind m_kind;
    bool m_weekFromMonday;
    QString m_title;
    bool m_period;
};

namespace MemberActions {
// Each runs the rights test first (TF_Popedom on refusal) and does nothing on an
// empty list; true when something was saved.
bool TopUp(QWidget *parent, TMemberListPanel *list);
bool Points(QWidget *parent, TMemberListPanel *list, bool deduct);
void Export(QWidget *parent, TMemberListPanel *list);
void Print(QWidget *parent, TMemberListPanel *list);
// Reads a card into the search field and runs the query when a number was read.
void ReadCard(QLineEdit *search, const std::function<void()> &query);
}
