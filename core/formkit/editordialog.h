#pragma once
// Base of the add/edit dialogs of master records. Buttons "保存(F5)" (Button1, also
// F5) and "退出(Esc)" (Button2, also Esc); "保存后继续添加" (CheckBox3) remembered in
// SysSetup.ini under the dialog's Name, key CheckBox3 (ticked by default), hidden
// while editing. Enter moves to the next field. The dialog opens with the focus in
// its first field.
//
// Saving (Button1Click), in this order:
//  1. the checks, in the order they were added: the first that fails shows its
//     message ("系统信息") and puts the focus on its field; nothing is written;
//  2. hourglass; one transaction; SaveData() writes everything;
//     SaveData may refuse with a Refusal (e.g. "编号已经存在") — the
//     transaction is rolled back and the message shown, the focus on the
//     dialog's widget of the refusal's field (FormGuard);
//  3. commit; any database error rolls back and shows the server's text under
//     "保存失败";
//  4. after success: when editing or "保存后继续添加" is not ticked the dialog closes
//     with OK; otherwise ClearForNext() empties it for the next record and
//     savedForNext() tells the list behind to reload.
#include <QDialog>
#include <functional>

class QCheckBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class EnterMovesOn;

class TKvEditorDialog : public QDialog {
    Q_OBJECT
public:
    explicit TKvEditorDialog(QWidget *parent = nullptr);

    // Sets the Name (section of its settings) and reads "保存后继续添加".
    void setFormName(const QString &name);
    void setEditing(bool editing);
    bool isEditing() const { return m_editing; }
    // Shows or hides "保存后继续添加" altogether (dialogs without it).
    void setContinueBoxAvailable(bool on);

    // The field area: a form layout of "caption：" rows.
    QWidget *body() const { return m_body; }
    QFormLayout *fields() const { return m_fields; }
    void addField(const QString &caption, QWidget *field);
    // Binds a text field to the column it is saved in: it takes at most what the
    // column holds (ColumnLength).
    void bindColumn(QLineEdit *field, const QString &table, const QString &column);

    // A check run before saving: when `ok` returns false, `message` is shown and
    // `focus` gets the focus. A check may ask its own question (a dialog): with an
    // empty message a false answer stops the save silently.
    void addCheck(QWidget *focus, const QString &message, std::function<bool()> ok);
    // Enter in `field` saves instead of moving on (the last field of a form).
    void setEnterSaves(QWidget *field);

    QPushButton *Button1; // 保存(F5)
    QPushButton *Button2; // 退出(Esc)
    QCheckBox *CheckBox3; // 保存后继续添加

public slots:
    // Runs the save; true when saved.
    bool Button1Click();
    void Button2Click() { reject(); }

signals:
    void savedForNext();

protected:
    // Writes the record inside the open transaction (TMyADOQuery on the shared
    // connection); throws DbError or Refusal.
    virtual void SaveData() = 0;
    // Empties the fields for the next record (adding with "保存后继续添加").
    virtual void ClearForNext() {}
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    struct Check { QWidget *focus; QString message; std::function<bool()> ok; };
    QList<Check> m_checks;
    QWidget *m_body;
    QFormLayout *m_fields;
    EnterMovesOn *m_enter = nullptr;
    bool m_editing = false;
    bool m_continueAvailable = true;
    bool m_focusPlaced = false;
};
