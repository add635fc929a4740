#include "backoffice/reports/detailgrid.h"
#include "core/formkit/formguard.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/kvgrid.h"
#include <QBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSplitter>

DetailGrid::DetailGrid(TKvGrid *upper, const QString &keyField, TKvGrid *lower, QLabel *caption, Loader load, QObject *parent)
    : QObject(parent), m_upper(upper), m_lower(lower), m_field(keyField), m_caption(caption), m_load(std::move(load))
{
    connect(upper->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DetailGrid::refresh);
}

void DetailGrid::refresh()
{
    if (m_upper->rowCount() == 0 || m_upper->currentRow() < 0) {
        m_lower->model()->clear();
        m_caption->clear();
        m_shown.clear();
        return;
    }
    const QString key = m_upper->currentValue(m_field).toString();
    if (key == m_shown) return;
    m_shown = key;
    m_caption->setText(key);
    FormGuard::run(m_lower, [&] {
        m_load(m_lower, key);
    });
}

QWidget *DetailGrid::page(const QString &keyCaption, const QString &title) const
{
    auto *split = new QSplitter(Qt::Vertical);
    split->setObjectName(m_upper->objectName() + QStringLiteral("_Split"));
    split->setChildrenCollapsible(false);
    split->addWidget(m_upper);
    auto *bottom = new QWidget;
    auto *v = new QVBoxLayout(bottom);
    v->setContentsMargins(0, 2, 0, 0);
    v->setSpacing(2);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(keyCaption, bottom));
    h->addWidget(m_caption);
    h->addSpacing(24);
    h->addWidget(new QLabel(title, bottom));
    h->addStretch();
    v->addLayout(h);
    v->addWidget(m_lower, 1);
    split->addWidget(bottom);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    // both lists stay readable on a 768-pixel screen
    m_upper->setMinimumVisibleRows(5);
    m_lower->setMinimumVisibleRows(3);
    m_upper->show();
    return split;
}
