#include "backoffice/members/reporttools.h"
#include "core/formkit/kvgrid.h"
#include <QHBoxLayout>
#include <QToolButton>

namespace ReportTools {

QToolButton *toolButton(QWidget *parent, QHBoxLayout *row, const char *name, const char *text, QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QString::fromUtf8(text));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    row->addWidget(b);
    return b;
}

QString phonesOf(const TKvGrid &grid, const QString &field)
{
    const TKvGridModel *m = grid.model();
    const int c = m->columnOf(field);
    QStringList phones;
    for (int r = 0; c >= 0 && r < m->rowCount(); ++r) {
        const QString tel = m->index(r, c).data(TKvGridModel::ValueRole).toString();
        if (!tel.isEmpty()) phones << tel;
    }
    return phones.join(u'\n');
}
}
