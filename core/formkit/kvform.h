#pragma once
// Base of every business form the main window docks into a tab (and that may also
// run as a window of its own). Its Name (objectName) identifies it: at most one
// form of a Name is open. Function keys: the main window hands every key it sees
// first to FormKeyDown of the docked form; a form running as its own window gets
// them from its own key handler. Closing a docked form removes its tab.
#include <QDialog>
#include <QWidget>

class QKeyEvent;

class TKvForm : public QWidget {
    Q_OBJECT
public:
    explicit TKvForm(QWidget *parent = nullptr);
    // True while docked into a tab of the main window.
    bool isDocked() const;
    // Caption of the form (also its tab's caption).
    void setCaption(const QString &caption) { setWindowTitle(caption); }
public slots:
    // The form's key handler. The default closes on Esc the innermost open panel
    // (FormKeys::escCloses), or the form when none is open.
    virtual void FormKeyDown(QKeyEvent *e);
    // Closes the form, or the dialog that shows it (TKvFormDialog).
    void closeForm();
protected:
    // Asked before closing; false keeps the form open.
    virtual bool FormCloseQuery() { return true; }
    // Runs once when the form closes (save layouts, free queries).
    virtual void FormClose() {}
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
private:
    bool m_closed = false;
};

// Shows a form modally (forms the Parts open as dialogs, e.g. the branch list):
// the dialog takes the form's Name and caption; closing either closes both.
//   TKvFormDialog dlg(new TF_Chain, parent); Modal::exec(&dlg);
class TKvFormDialog : public QDialog {
    Q_OBJECT
public:
    explicit TKvFormDialog(TKvForm *form, QWidget *parent = nullptr);
    TKvForm *form() const { return m_form; }
    void reject() override;
private:
    TKvForm *m_form;
};
