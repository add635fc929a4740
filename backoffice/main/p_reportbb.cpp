#include "backoffice/main/p_reportbb.h"
#include "backoffice/main/hubframe.h"
#include <QAbstractButton>
#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_ReportBB::TF_ReportBB(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("F_ReportBB1"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 18, 24, 18);
    auto *title = new QLabel(QStringLiteral("报表中心"), this);
    // style sheets, since the main window's sheet sets every widget's font size
    title->setStyleSheet(QStringLiteral("font-size: 21px; font-weight: bold;"));
    outer->addWidget(title);
    RzPanel1 = new QWidget(this);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    m_grid = new QGridLayout(RzPanel1);
    m_grid->setHorizontalSpacing(36);
    m_grid->setVerticalSpacing(2);
    m_grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    outer->addWidget(RzPanel1, 1);
}

void TF_ReportBB::addGroup(const QString &title, int column)
{
    m_column = column;
    while (m_rows.size() <= column) m_rows << 0;
    static const QColor colors[] = {QColor(0x2E, 0x7D, 0x32), QColor(0x15, 0x65, 0xC0), QColor(0x00, 0x83, 0x8F), QColor(0xEF, 0x6C, 0x00)};
    const QString glyph = title.left(1);
    auto *head = new QLabel(RzPanel1);
    head->setText(title);
    head->setObjectName(QStringLiteral("Group%1").arg(column + 1));
    head->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    auto *pic = new QLabel(RzPanel1);
    pic->setPixmap(THubFrame::tileIcon(glyph, colors[column % 4], 40).pixmap(40, 40));
    auto *row = new QWidget(RzPanel1);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 8, 0, 6);
    h->addWidget(pic);
    h->addWidget(head);
    h->addStretch();
    m_grid->addWidget(row, m_rows[column]++, column);
}

QPushButton *TF_ReportBB::addLink(const QString &caption, Target target)
{
    auto *b = new QPushButton(caption, RzPanel1);
    b->setObjectName(QStringLiteral("Label%1").arg(m_links.size() + 1));
    b->setFlat(true);
    b->setAutoDefault(true); // Enter presses the focused link, as Space does
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { color: #0000ff; background: transparent; text-align: left; border: none; padding: 3px 8px 3px 46px; }"
                                    "QPushButton:focus { text-decoration: underline; }"
                                    "QPushButton:hover { text-decoration: underline; }"
                                    "QPushButton:disabled { color: #9a9a9a; }"));
    connect(b, &QPushButton::clicked, this, [target] {
        QObject *t = target();
        if (auto *a = qobject_cast<QAction *>(t)) {
            if (a->isEnabled()) a->trigger();
        } else if (auto *button = qobject_cast<QAbstractButton *>(t)) {
            if (button->isEnabled()) button->click();
        }
    });
    m_grid->addWidget(b, m_rows[m_column]++, m_column);
    m_links << qMakePair(b, std::move(target));
    return b;
}

QPushButton *TF_ReportBB::link(const QString &caption) const
{
    for (const auto &[b, t] : m_links)
        if (b->text() == caption) return b;
    return nullptr;
}

void TF_ReportBB::refresh()
{
    for (const auto &[b, target] : m_links) {
        QObject *t = target();
        bool on = false;
        if (auto *a = qobject_cast<QAction *>(t)) on = a->isEnabled();
        else if (auto *button = qobject_cast<QAbstractButton *>(t)) on = button->isEnabled();
        b->setEnabled(on);
    }
}
