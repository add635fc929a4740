#pragma once
// Hosting business forms in the tabs of the main window's page control. Page 0 is
// the fixed start page and is never closed. A docked form and its page refer to
// each other (the page's "kvDockForm" and the form's "kvTabSheet" properties).
//
//   FormHost host(AdvPageControl1);
//   host.OpenInTab("F_Chain", [&] { return new TF_Chain; });   // opens or brings forward
#include <QObject>
#include <functional>

class QTabWidget;
class QWidget;

class FormHost : public QObject {
    Q_OBJECT
public:
    explicit FormHost(QTabWidget *pages, QObject *parent = nullptr);
    QTabWidget *pages() const { return m_pages; }

    // When a form of that Name is open its page comes forward; otherwise the factory
    // creates the form first (an exception from it propagates and leaves no page
    // behind) and the form is docked into a new page. Returns the form.
    QWidget *OpenInTab(const QString &formName, const std::function<QWidget *()> &factory);
    // The second half of OpenInTab: docks a created form under `formName`.
    QWidget *Dock(QWidget *form, const QString &formName);

    // Docked form of page `index`; null for page 0 and pages without a form.
    QWidget *formOfPage(int index) const;
    // Docked form of the active page; null on page 0.
    QWidget *activeForm() const;
    // Close button of a page (and a double click on the tab strip for the active
    // page): closes the page's form. Page 0 is never closed.
    void TabClose(int index);

    // True when a form (window or docked form) of exactly this Name exists.
    static bool FindForm(const QString &formName);
    static QWidget *formNamed(const QString &formName);
    // Called when a docked form closes: the page before it becomes active, the form
    // leaves its page and the page is freed. The form frees itself.
    static void CloseDockForm(QWidget *form);
    static QWidget *tabSheetOf(const QWidget *form);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QTabWidget *m_pages;
};
