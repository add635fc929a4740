#include "backoffice/main/hubframe.h"
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

THubFrame::THubFrame(const QString &name, const QString &title, const QString &subtitle, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(24, 20, 12, 12);
    outer->setSpacing(18);

    RzPanel1 = new QWidget(this);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    RzPanel1->setAttribute(Qt::WA_StyledBackground);
    auto *left = new QVBoxLayout(RzPanel1);
    left->setContentsMargins(24, 18, 24, 24);
    auto *head = new QLabel(title, RzPanel1);
    head->setObjectName(QStringLiteral("HubTitle"));
    auto *sub = new QLabel(subtitle, RzPanel1);
    sub->setObjectName(QStringLiteral("HubSubtitle"));
    left->addWidget(head);
    left->addWidget(sub);
    left->addSpacing(14);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(22);
    m_grid->setVerticalSpacing(18);
    left->addLayout(m_grid);
    left->addStretch(1);
    outer->addWidget(RzPanel1, 1);

    RzPanel2 = new QWidget(this);
    RzPanel2->setObjectName(QStringLiteral("RzPanel2"));
    RzPanel2->setAttribute(Qt::WA_StyledBackground);
    RzPanel2->setFixedWidth(190);
    m_links = new QVBoxLayout(RzPanel2);
    m_links->setContentsMargins(14, 16, 14, 16);
    auto *lt = new QLabel(QStringLiteral("相关功能"), RzPanel2);
    lt->setObjectName(QStringLiteral("LinkTitle"));
    m_links->addWidget(lt);
    m_links->addStretch(1);
    RzPanel2->hide();
    outer->addWidget(RzPanel2, 0);
}

QIcon THubFrame::tileIcon(const QString &glyph, const QColor &color, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, color.lighter(135));
    g.setColorAt(1, color.darker(115));
    QPainterPath path;
    path.addRoundedRect(QRectF(1, 1, size - 2, size - 2), size * 0.22, size * 0.22);
    p.fillPath(path, g);
    p.setPen(QColor(255, 255, 255, 90));
    p.drawPath(path);
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(int(size * 0.46));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    p.end();
    return QIcon(pm);
}

QToolButton *THubFrame::addButton(const QString &name, const QString &caption, const QString &glyph, const QColor &color)
{
    auto *b = new QToolButton(RzPanel1);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(caption);
    b->setIcon(tileIcon(glyph, color));
    b->setIconSize(QSize(64, 64));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setProperty("hubTile", true);
    b->setMinimumSize(118, 112);
    b->setCursor(Qt::PointingHandCursor);
    m_grid->addWidget(b, m_count / 4, m_count % 4);
    ++m_count;
    return b;
}

QToolButton *THubFrame::addLink(const QString &name, const QString &caption)
{
    auto *b = new QToolButton(RzPanel2);
    b->setObjectName(name);
    b->setText(QStringLiteral("▸ ") + caption);
    b->setProperty("hubLink", true);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumWidth(b->sizeHint().width()); // the whole caption, also on pages not laid out yet
    m_links->insertWidget(m_links->count() - 1, b);
    RzPanel2->show();
    return b;
}

void THubFrame::newRow()
{
    if (m_count % 4) m_count += 4 - m_count % 4;
}

QToolButton *THubFrame::button(const QString &name) const { return findChild<QToolButton *>(name); }
