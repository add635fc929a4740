#pragma once
// Base of the list forms (goods, customers, suppliers, staff, branches ...): a tool
// row of commands, a search box, the "显示禁用…" box and the grid.
//
// Keys: F2 add, F3 change (also a double click on a row), F4 delete, F5 export of
// the whole grid to a workbook, F6 print preview of the grid, Esc close (the form,
// or the dialog frame that shows it modally). The grid's
// layout is restored from Grid.ini under the form's Name when the form is first
// shown and saved when it closes. The grid's popup menu offers "设置显示列" and the
// filter row.
//
// A list form sets its Name, caption and grid columns, then implements Refresh()
// (using searchText() and showDisabled()) and the commands it offers:
//
//   class TF_Chain : public TKvListForm {
//     TF_Chain() { setObjectName("F_Chain"); setCaption("分店设置");
//                  setShowDisabledText("显示禁用分店"); grid()->setColumns({...}); Refresh(); }
//     void Refresh() override { TMyADOQuery q; ...; grid()->model()->load(q); }
//     void Add() override { TF_ChainAdd d(this); if (Modal::exec(&d) == QDialog::Accepted) Refresh(); }
//   };
#include "core/formkit/kvform.h"
#include "core/formkit/kvgrid.h"
#include <QVariant>
#include <functional>

class QCheckBox;
class QLineEdit;
class QMenu;
class QToolButton;

class TKvListForm : public TKvForm {
    Q_OBJECT
public:
    enum Command { CmdAdd, CmdEdit, CmdDelete, CmdExport, CmdPrint, CmdClose, CmdCount };
    explicit TKvListForm(QWidget *parent = nullptr);

    TKvGrid *grid() const { return m_grid; }
    QToolButton *button(Command c) const { return m_buttons[c]; }
    // Hides a command (button and key) that the form does not offer.
    void setCommandVisible(Command c, bool on);
    bool commandVisible(Command c) const { return m_visible[c]; }
    // Text of the "show disabled" box; empty hides the box.
    void setShowDisabledText(const QString &text);
    QCheckBox *showDisabledBox() const { return m_showDisabled; }
    QLineEdit *searchBox() const { return m_search; }
    QMenu *popupMenu() const { return m_popup; }
    // Adds an item running command `c` to the grid's popup menu, above "设置显示列".
    QAction *addPopupCommand(Command c, const QString &objectName, const QString &text);
    // Title above the printed grid (default: the caption).
    virtual QString listTitle() const { return windowTitle(); }

    QString searchText() const;
    bool showDisabled() const;

    // The column that identifies a row (code or id). With it, the list keeps its place:
    // after an edit the edited record is current again, after an add the saved one
    // (see setSavedKey), after a delete the row below the deleted one.
    void setKeyField(const QString &field) { m_keyField = field; }
    QString keyField() const { return m_keyField; }
    // Called by Add/Edit after a save with the key of the saved record (a new record,
    // or a renamed key), so that record becomes current after the list reloads.
    void setSavedKey(const QVariant &key) { m_savedKey = key; }

    // The one delete flow of the list forms, for the current row: `check` may refuse
    // (Refusal: its message shown, nothing asked); then `question` ("系统提示",
    // No as default); then `remove` deletes in one transaction (the engine's call);
    // a refusal or database error is shown and nothing is deleted; else the list
    // reloads with the row below the deleted one current. True when deleted.
    bool deleteCurrent(const QString &question, const std::function<void()> &check,
                       const std::function<void()> &remove);

public slots:
    virtual void Add() {}
    virtual void Edit() {}
    virtual void Delete() {}
    // Reloads the grid from the database.
    virtual void Refresh() {}
    virtual void Export();
    virtual void Print();
    void FormKeyDown(QKeyEvent *e) override;

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void FormClose() override;
    QWidget *toolRow() const { return m_toolRow; }
    // Fits the tool row to the form's width (called on showing and on resizing).
    void fitToolRow();

private:
    void run(Command c);
    TKvGrid *m_grid;
    QWidget *m_toolRow;
    QToolButton *m_buttons[CmdCount];
    bool m_visible[CmdCount];
    QLineEdit *m_search;
    QCheckBox *m_showDisabled;
    QMenu *m_popup;
    bool m_layoutRestored = false;
    QString m_keyField;
    QVariant m_savedKey;
};
