#include "core/formkit/formhost.h"
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const char *kSheet = "kvTabSheet";
const char *kForm = "kvDockForm";
}

FormHost::FormHost(QTabWidget *pages, QObject *parent) : QObject(parent), m_pages(pages)
{
    m_pages->setTabsClosable(true);
    if (m_pages->count() > 0) {
        m_pages->tabBar()->setTabButton(0, QTabBar::RightSide, nullptr);
        m_pages->tabBar()->setTabButton(0, QTabBar::LeftSide, nullptr);
    }
    connect(m_pages, &QTabWidget::tabCloseRequested, this, &FormHost::TabClose);
    m_pages->tabBar()->installEventFilter(this);
}

bool FormHost::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_pages->tabBar() && e->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        TabClose(m_pages->currentIndex());
        return true;
    }
    return QObject::eventFilter(o, e);
}

QWidget *FormHost::tabSheetOf(const QWidget *form)
{
    if (!form) return nullptr;
    return qobject_cast<QWidget *>(form->property(kSheet).value<QObject *>());
}

QWidget *FormHost::formNamed(const QString &formName)
{
    if (formName.isEmpty()) return nullptr;
    for (QWidget *w : QApplication::allWidgets()) {
        if (w->objectName() != formName) continue;
        if (w->isWindow() || w->property("kvForm").toBool() || tabSheetOf(w)) return w;
    }
    return nullptr;
}

bool FormHost::FindForm(const QString &formName)
{
    try {
        return formNamed(formName) != nullptr;
    } catch (...) {
        return false;
    }
}

QWidget *FormHost::OpenInTab(const QString &formName, const std::function<QWidget *()> &factory)
{
    if (QWidget *open = formNamed(formName)) {
        if (QWidget *sheet = tabSheetOf(open)) m_pages->setCurrentWidget(sheet);
        else open->activateWindow();
        return open;
    }
    QWidget *form = factory(); // created before any page exists
    if (!form) return nullptr;
    return Dock(form, formName);
}

QWidget *FormHost::Dock(QWidget *form, const QString &formName)
{
    auto *sheet = new QWidget;
    sheet->setObjectName(formName + QStringLiteral("_Sheet"));
    auto *lay = new QVBoxLayout(sheet);
    lay->setContentsMargins(0, 0, 0, 0);
    form->setParent(sheet, Qt::Widget);
    form->setObjectName(formName);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setProperty("kvForm", true);
    lay->addWidget(form);
    form->setProperty(kSheet, QVariant::fromValue<QObject *>(sheet));
    sheet->setProperty(kForm, QVariant::fromValue<QObject *>(form));
    const int index = m_pages->addTab(sheet, form->windowTitle());
    // a form freed by other means takes its page with it (a form freed because its
    // page or the window goes away is no longer among the page's children)
    QPointer<QWidget> page(sheet);
    QObject *formObject = form;
    connect(form, &QObject::destroyed, this, [this, page, formObject] {
        if (!page || !page->children().contains(formObject)) return;
        const int i = m_pages->indexOf(page);
        if (i > 0) {
            m_pages->setCurrentIndex(i - 1);
            m_pages->removeTab(i);
        }
        page->deleteLater();
    });
    form->show();
    m_pages->setCurrentIndex(index);
    return form;
}

QWidget *FormHost::formOfPage(int index) const
{
    if (index <= 0 || index >= m_pages->count()) return nullptr;
    QWidget *sheet = m_pages->widget(index);
    return sheet ? qobject_cast<QWidget *>(sheet->property(kForm).value<QObject *>()) : nullptr;
}

QWidget *FormHost::activeForm() const { return formOfPage(m_pages->currentIndex()); }

void FormHost::TabClose(int index)
{
    if (index <= 0) return;
    QWidget *form = formOfPage(index);
    if (!form) {
        // an empty page (its form is gone): just remove it
        QWidget *sheet = m_pages->widget(index);
        m_pages->setCurrentIndex(index - 1);
        m_pages->removeTab(index);
        if (sheet) sheet->deleteLater();
        return;
    }
    if (form->close() && tabSheetOf(form)) CloseDockForm(form);
}

void FormHost::CloseDockForm(QWidget *form)
{
    QWidget *sheet = tabSheetOf(form);
    if (!sheet) return;
    QTabWidget *tabs = nullptr;
    for (QWidget *w = sheet->parentWidget(); w && !tabs; w = w->parentWidget()) tabs = qobject_cast<QTabWidget *>(w);
    form->setProperty(kSheet, QVariant());
    sheet->setProperty(kForm, QVariant());
    form->hide();
    form->setParent(nullptr);
    form->setObjectName(QString()); // the Name is free again at once
    if (tabs) {
        const int i = tabs->indexOf(sheet);
        if (i > 0) {
            tabs->setCurrentIndex(i - 1);
            tabs->removeTab(i);
        }
    }
    sheet->deleteLater();
    if (!form->testAttribute(Qt::WA_DeleteOnClose)) form->deleteLater();
}
