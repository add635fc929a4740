#include "core/formkit/partnerpanel.h"
#include "core/db/myadoquery.h"
#include "core/formkit/formkeys.h"
#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TKvPartnerPanel::TKvPartnerPanel(const PartnerList::Config &config, QLineEdit *edit, QWidget *area)
    : QWidget(area), m_config(config), m_edit(edit), m_area(area)
{
    setObjectName(QStringLiteral("Panel9"));
    setAutoFillBackground(true);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    DBGridEh9 = new TKvGrid(this, QStringLiteral("DBGridEh9"));
    setColumns({KvGridColumn(QStringLiteral("bh"), QStringLiteral("编号"), KvGridColumn::Text, 110),
                KvGridColumn(QStringLiteral("mc"), QStringLiteral("名称"), KvGridColumn::Text, 200),
                KvGridColumn(QStringLiteral("lx"), QStringLiteral("类型"), KvGridColumn::Text, 70),
                KvGridColumn(QStringLiteral("dh"), QStringLiteral("联系电话"), KvGridColumn::Text, 120),
                KvGridColumn(QStringLiteral("dz"), QStringLiteral("联系地址"), KvGridColumn::Text, 220)});
    v->addWidget(DBGridEh9, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn5 = new QPushButton(QStringLiteral("选中"), this);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn6 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn6->setObjectName(QStringLiteral("BitBtn6"));
    buttons->addWidget(BitBtn5);
    buttons->addWidget(BitBtn6);
    v->addLayout(buttons);
    connect(BitBtn5, &QPushButton::clicked, this, &TKvPartnerPanel::choose);
    connect(BitBtn6, &QPushButton::clicked, this, &TKvPartnerPanel::hidePanel);
    connect(DBGridEh9, &TKvGrid::rowDoubleClicked, this, [this](int) { choose(); });
    DBGridEh9->view()->installEventFilter(this);

    QAction *button = m_edit->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    button->setObjectName(QStringLiteral("AdvEditBtn1Button"));
    connect(button, &QAction::triggered, this, [this] {
        search(QString());
        showPanel();
    });
    m_edit->installEventFilter(this);
    m_area->installEventFilter(this);
    FormKeys::escCloses(this, m_edit);
    hide();
}

void TKvPartnerPanel::setColumns(const QList<KvGridColumn> &columns)
{
    QList<KvGridColumn> cols = columns;
    if (!cols.isEmpty()) {
        cols.first().withFooter(KvGridColumn::FooterText, QStringLiteral("记录数："));
        if (cols.size() > 1) cols[1].withFooter(KvGridColumn::FooterCount);
    }
    DBGridEh9->setColumns(cols);
}

int TKvPartnerPanel::search(const QString &text)
{
    TMyADOQuery q;
    PartnerList::Open(q, m_config, text);
    DBGridEh9->model()->load(q);
    if (DBGridEh9->rowCount() > 0) DBGridEh9->setCurrentRow(DBGridEh9->sourceRow(0));
    return DBGridEh9->rowCount();
}

void TKvPartnerPanel::showPanel()
{
    setGeometry(m_area->rect());
    show();
    raise();
}

void TKvPartnerPanel::hidePanel() { FormKeys::closePanel(this); }

void TKvPartnerPanel::choose()
{
    if (DBGridEh9->rowCount() == 0) return;
    const int row = DBGridEh9->currentRow() >= 0 ? DBGridEh9->currentRow() : DBGridEh9->sourceRow(0);
    m_edit->setText(DBGridEh9->model()->value(row, QStringLiteral("mc")).toString());
    hide();
    emit queryRequested();
    m_edit->setFocus();
}

bool TKvPartnerPanel::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_area && e->type() == QEvent::Resize && isVisible()) setGeometry(m_area->rect());
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    if (o == DBGridEh9->view() && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        choose();
        return true;
    }
    if (o != m_edit) return QWidget::eventFilter(o, e);
    const int n = DBGridEh9->rowCount();
    if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) && isVisible() && n > 0) {
        int r = 0;
        for (int i = 0; i < n; ++i)
            if (DBGridEh9->sourceRow(i) == DBGridEh9->currentRow()) r = i;
        r = qBound(0, r + (k->key() == Qt::Key_Down ? 1 : -1), n - 1);
        DBGridEh9->setCurrentRow(DBGridEh9->sourceRow(r));
        return true;
    }
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return QWidget::eventFilter(o, e);
    if (isVisible()) {
        const int found = search(m_edit->text());
        if (found == 1) choose();
        else if (found == 0) m_edit->setFocus();
        else DBGridEh9->view()->setFocus();
        return true;
    }
    if (m_edit->text().trimmed().isEmpty()) {
        emit queryRequested();
        return true;
    }
    if (search(m_edit->text()) == 1) {
        choose();
        return true;
    }
    showPanel();
    return true;
}
