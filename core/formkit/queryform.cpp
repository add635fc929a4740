#include "core/formkit/queryform.h"
#include "core/formkit/formguard.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/formkeys.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/partnerpanel.h"
#include "core/formkit/p_settitle.h"
#include "core/formkit/returnquery.h"
#include "core/formkit/waitcursor.h"
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QDateEdit *dateEdit(const char *name, QWidget *parent)
{
    auto *d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(QLatin1String(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // the whole date stays readable when the filter row is crowded
    d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("2026-12-31")) + 40);
    return d;
}
} // namespace

namespace QuickPicks {
QStringList names(Set set)
{
    if (set == Months) return {QStringLiteral("本月"), QStringLiteral("上月"), QStringLiteral("本年"), QStringLiteral("所有")};
    return {QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("本周"), QStringLiteral("本月"), QStringLiteral("本年"),
            QStringLiteral("所有")};
}

DateText::Range range(Set set, int item, const QDate &today)
{
    if (set == Days) return DateText::quickRange(item, today);
    switch (item) {
    case 1: return {today.addMonths(-1), today.addMonths(-1)};
    case 2: return DateText::quickRange(4, today);
    case 3: return DateText::quickRange(5, today);
    default: return {today, today};
    }
}

QToolButton *button(QWidget *parent, QDateEdit *from, QDateEdit *to, Set set, std::function<void()> run)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("SpeedButton1"));
    b->setText(QStringLiteral("更多查询"));
    b->setToolTip(QStringLiteral("更多查询"));
    b->setPopupMode(QToolButton::InstantPopup);
    // room for the menu arrow beside the text, which it would otherwise cover ("更多查询" read "更多查诮")
    b->setStyleSheet(QStringLiteral("QToolButton { padding-right: 14px; }"));
    auto *menu = new QMenu(b);
    menu->setObjectName(QStringLiteral("PopupMenu2"));
    const QStringList items = names(set);
    for (int i = 0; i < items.size(); ++i)
        menu->addAction(items[i], b, [=] {
            const DateText::Range r = range(set, i, DateText::currentDateTime().date());
            from->setDate(r.from);
            to->setDate(r.to);
            if (run) run();
        });
    b->setMenu(menu);
    return b;
}
} // namespace QuickPicks

TKvQueryForm::TKvQueryForm(QWidget *parent) : TKvForm(parent)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 0);
    v->setSpacing(4);

    auto *filterRow = new QWidget(this);
    filterRow->setObjectName(QStringLiteral("Panel1"));
    m_filters = new QHBoxLayout(filterRow);
    m_filters->setContentsMargins(2, 2, 2, 2);
    LabelDate = new QLabel(QStringLiteral("查询日期："), filterRow);
    LabelDate->setObjectName(QStringLiteral("LabelDate"));
    m_filters->addWidget(LabelDate);
    DateTimePicker1 = dateEdit("DateTimePicker1", filterRow);
    DateTimePicker1->setDate(DateText::currentDateTime().date());
    m_filters->addWidget(DateTimePicker1);
    LabelTo = new QLabel(QStringLiteral("至"), filterRow);
    LabelTo->setObjectName(QStringLiteral("LabelTo"));
    m_filters->addWidget(LabelTo);
    DateTimePicker2 = dateEdit("DateTimePicker2", filterRow);
    DateTimePicker2->setDate(DateText::currentDateTime().date());
    m_filters->addWidget(DateTimePicker2);
    SpeedButton1 = new QToolButton(filterRow);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("更多查询"));
    SpeedButton1->setToolTip(QStringLiteral("更多查询"));
    SpeedButton1->setPopupMode(QToolButton::InstantPopup);
    buildPicks(QuickPicks::Days);
    m_filters->addWidget(SpeedButton1);
    m_filters->addSpacing(8);
    BitBtn1 = new QPushButton(QStringLiteral("查询"), filterRow);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TKvQueryForm::BitBtn1Click);
    m_filters->addWidget(BitBtn1);
    m_filters->addStretch();
    v->addWidget(filterRow);

    auto *toolRow = new QWidget(this);
    toolRow->setObjectName(QStringLiteral("Panel2"));
    auto *t = new QHBoxLayout(toolRow);
    t->setContentsMargins(2, 0, 2, 0);
    auto tool = [&](const char *name, const char *text, QStyle::StandardPixmap icon, void (TKvQueryForm::*slot)()) {
        auto *b = new QToolButton(toolRow);
        b->setObjectName(QLatin1String(name));
        b->setText(QString::fromUtf8(text));
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, slot);
        t->addWidget(b);
        return b;
    };
    SpeedButton10 = tool("SpeedButton10", "导出(F2)", QStyle::SP_DialogSaveButton, &TKvQueryForm::ExportClick);
    SpeedButton12 = tool("SpeedButton12", "打印(F3)", QStyle::SP_FileIcon, &TKvQueryForm::PrintClick);
    SpeedButton3 = tool("SpeedButton3", "查看单据(F4)", QStyle::SP_FileDialogContentsView, &TKvQueryForm::DocumentClick);
    SpeedButton4 = tool("SpeedButton4", "退出(Esc)", QStyle::SP_DialogCloseButton, &TKvQueryForm::closeForm);
    SpeedButton10->setToolTip(QStringLiteral("快捷键是：F2"));
    SpeedButton12->setToolTip(QStringLiteral("快捷键是：F3"));
    SpeedButton3->setToolTip(QStringLiteral("快捷键是：F4"));
    SpeedButton4->setToolTip(QStringLiteral("快捷键是：Esc"));
    t->addStretch();
    v->addWidget(toolRow);

    m_results = new QWidget(this);
    m_results->setObjectName(QStringLiteral("ResultArea"));
    auto *rl = new QVBoxLayout(m_results);
    rl->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_results, 1);
    DBGridEh1 = new TKvGrid(m_results);
    rl->addWidget(DBGridEh1);
    PopupMenu1 = makePopup(DBGridEh1, QStringLiteral("PopupMenu1"));
    m_pages << Page{DBGridEh1, PopupMenu1, true};

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    v->addWidget(StatusBar1);
    setStatusText(QStringLiteral("  F2-导出 F3-打印 F4-查看单据 Esc-退出"));
    m_returnKeys = ReturnRunsQuery::install(this, [this] { BitBtn1Click(); }, {BitBtn1});
}

QMenu *TKvQueryForm::makePopup(TKvGrid *grid, const QString &name)
{
    connect(grid, &TKvGrid::rowDoubleClicked, this, [this](int) { DocumentClick(); });
    // a later page of a paged list that cannot be read: the rows read stay, the error
    // shows once the view has finished painting
    connect(grid->model(), &TKvGridModel::pageReadFailed, this,
            [](const QString &message) { Msg::error(message, QStringLiteral("系统信息")); }, Qt::QueuedConnection);
    auto *menu = new QMenu(this);
    menu->setObjectName(name);
    auto item = [this, menu](const char *objName, const char *text, void (TKvQueryForm::*slot)()) {
        QAction *a = menu->addAction(QString::fromUtf8(text));
        a->setObjectName(QLatin1String(objName));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    item("N1", "导    出", &TKvQueryForm::ExportClick);
    item("N2", "打    印", &TKvQueryForm::PrintClick);
    item("N3", "查看单据", &TKvQueryForm::DocumentClick)->setVisible(m_documents);
    menu->addSeparator();
    QAction *columns = menu->addAction(QStringLiteral("设置显示列"));
    columns->setObjectName(QStringLiteral("N7"));
    connect(columns, &QAction::triggered, this, [this, grid] { GridServices::SeTtitle(grid, this); });
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid->view(), &QWidget::customContextMenuRequested, this,
            [grid, menu](const QPoint &p) { menu->popup(grid->view()->viewport()->mapToGlobal(p)); });
    return menu;
}

void TKvQueryForm::buildPicks(QuickPicks::Set set)
{
    delete SpeedButton1->menu();
    auto *picks = new QMenu(SpeedButton1);
    picks->setObjectName(QStringLiteral("PopupMenu2"));
    const QStringList items = QuickPicks::names(set);
    for (int i = 0; i < items.size(); ++i)
        picks->addAction(items[i], this, [this, set, i] {
            if (set == QuickPicks::Days) {
                SetDatePreset(i);
                return;
            }
            const DateText::Range r = QuickPicks::range(set, i, DateText::currentDateTime().date());
            DateTimePicker1->setDate(r.from);
            DateTimePicker2->setDate(r.to);
            BitBtn1Click();
        });
    SpeedButton1->setMenu(picks);
}

void TKvQueryForm::setDateMode(DateMode mode)
{
    m_mode = mode;
    const bool dates = mode == DateRange || mode == MonthPicks || mode == SingleDate;
    LabelDate->setVisible(mode != NoDates);
    DateTimePicker1->setVisible(dates);
    LabelTo->setVisible(mode == DateRange || mode == MonthPicks || mode == DateTimeRange);
    DateTimePicker2->setVisible(mode == DateRange || mode == MonthPicks);
    SpeedButton1->setVisible(mode == DateRange || mode == MonthPicks);
    buildPicks(mode == MonthPicks ? QuickPicks::Months : QuickPicks::Days);
    if (mode == DateTimeRange && !AdvDateTimePicker1) {
        auto make = [this](const char *name, const QDateTime &at) {
            auto *d = new QDateTimeEdit(at, m_filters->parentWidget());
            d->setObjectName(QLatin1String(name));
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            return d;
        };
        const QDateTime now = DateText::currentDateTime();
        AdvDateTimePicker1 = make("AdvDateTimePicker1", QDateTime(now.date(), QTime(0, 0)));
        AdvDateTimePicker2 = make("AdvDateTimePicker2", now);
        m_filters->insertWidget(m_filters->indexOf(LabelTo), AdvDateTimePicker1);
        m_filters->insertWidget(m_filters->indexOf(LabelTo) + 1, AdvDateTimePicker2);
    }
    if (AdvDateTimePicker1) {
        AdvDateTimePicker1->setVisible(mode == DateTimeRange);
        AdvDateTimePicker2->setVisible(mode == DateTimeRange);
    }
}

QDateTime TKvQueryForm::dateTimeFrom() const
{
    return AdvDateTimePicker1 ? AdvDateTimePicker1->dateTime() : QDateTime(dateFrom(), QTime(0, 0));
}

QDateTime TKvQueryForm::dateTimeTo() const
{
    return AdvDateTimePicker2 ? AdvDateTimePicker2->dateTime() : QDateTime(dateTo(), QTime(23, 59, 59));
}

QDate TKvQueryForm::dateFrom() const
{
    if (m_mode == DateTimeRange && AdvDateTimePicker1) return AdvDateTimePicker1->date();
    return DateTimePicker1->date();
}

QDate TKvQueryForm::dateTo() const
{
    if (m_mode == DateTimeRange && AdvDateTimePicker2) return AdvDateTimePicker2->date();
    if (m_mode == SingleDate) return DateTimePicker1->date();
    return DateTimePicker2->date();
}

QString TKvQueryForm::dateRangeLine() const
{
    return QStringLiteral("查询日期：") + dateFromText() + QStringLiteral("至") + dateToText();
}

TKvGrid *TKvQueryForm::activeGrid() const
{
    const int p = activePage();
    return p >= 0 && p < m_pages.size() ? m_pages[p].grid : DBGridEh1;
}

int TKvQueryForm::activePage() const { return PageControl1 ? PageControl1->currentIndex() : 0; }

void TKvQueryForm::setActivePage(int page)
{
    if (PageControl1) PageControl1->setCurrentIndex(page);
}

QMenu *TKvQueryForm::popupMenu(const TKvGrid *grid) const
{
    for (const Page &p : m_pages)
        if (p.grid == grid) return p.menu;
    return nullptr;
}

TKvGrid *TKvQueryForm::addResultPage(const QString &caption, const QString &gridName, bool keepLayout)
{
    if (!PageControl1) {
        PageControl1 = new QTabWidget(m_results);
        PageControl1->setObjectName(QStringLiteral("PageControl1"));
        m_results->layout()->removeWidget(DBGridEh1);
        m_results->layout()->addWidget(PageControl1);
        PageControl1->addTab(DBGridEh1, caption);
        m_pages[0].keepLayout = keepLayout;
        connect(PageControl1, &QTabWidget::currentChanged, this, &TKvQueryForm::activePageChanged);
        return DBGridEh1;
    }
    const QString name = gridName.isEmpty() ? QStringLiteral("DBGridEh%1").arg(m_pages.size() + 1) : gridName;
    auto *g = new TKvGrid(PageControl1, name);
    PageControl1->addTab(g, caption);
    m_pages << Page{g, makePopup(g, QStringLiteral("PopupMenu%1").arg(m_pages.size() + 1)), keepLayout};
    return g;
}

void TKvQueryForm::setKeepLayout(const TKvGrid *grid, bool keep)
{
    for (Page &p : m_pages)
        if (p.grid == grid) p.keepLayout = keep;
}

QComboBox *TKvQueryForm::choiceList(const char *name, const QString &first, const QStringList &items)
{
    auto *box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    box->addItem(first);
    box->addItems(items);
    box->setMinimumContentsLength(8);
    return box;
}

void TKvQueryForm::addSearchEdit(const QString &caption, QLineEdit *edit) { addFilter(caption, edit); }

TKvPartnerPanel *TKvQueryForm::addPartnerFilter(const PartnerList::Config &config)
{
    m_partnerEdit = new QLineEdit;
    m_partnerEdit->setObjectName(QStringLiteral("AdvEditBtn1"));
    m_partnerEdit->setToolTip(QStringLiteral("可以输入供货商、客户、会员编号、名称、简码查询"));
    m_partnerEdit->setMinimumWidth(m_partnerEdit->fontMetrics().horizontalAdvance(QStringLiteral("往来单位名称")) + 40);
    addFilter(QStringLiteral("往来单位："), m_partnerEdit);
    m_partner = new TKvPartnerPanel(config, m_partnerEdit, m_results);
    connect(m_partner, &TKvPartnerPanel::queryRequested, this, &TKvQueryForm::BitBtn1Click);
    return m_partner;
}

QString TKvQueryForm::partnerText() const { return m_partnerEdit ? m_partnerEdit->text().trimmed() : QString(); }
QString TKvQueryForm::dateFromText() const { return dateFrom().toString(QStringLiteral("yyyy-MM-dd")); }
QString TKvQueryForm::dateToText() const { return dateTo().toString(QStringLiteral("yyyy-MM-dd")); }

void TKvQueryForm::newFilterRow()
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("Panel1_%1").arg(m_extraRows.size() + 2));
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(2, 0, 2, 2);
    h->addStretch();
    auto *v = static_cast<QVBoxLayout *>(layout());
    v->insertWidget(v->indexOf(m_filters->parentWidget()) + 1 + int(m_extraRows.size()), row);
    m_extraRows << h;
}

void TKvQueryForm::addFilter(const QString &caption, QWidget *filter, bool requery)
{
    // on a further row: before its closing stretch; on the first: before the "查询"
    // button and its spacing
    QHBoxLayout *row = m_extraRows.isEmpty() ? m_filters : m_extraRows.last();
    auto at = [&] { return row == m_filters ? m_filters->indexOf(BitBtn1) - 1 : row->count() - 1; };
    filter->setParent(row->parentWidget());
    if (auto *box = qobject_cast<QComboBox *>(filter)) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // a list without a length of its own keeps room for its longest choice, so a
        // narrow screen never squeezes it to its arrow
        if (box->minimumContentsLength() == 0) {
            int longest = 4;
            for (int i = 0; i < box->count(); ++i) longest = qMax(longest, int(box->itemText(i).size()));
            box->setMinimumContentsLength(qMin(longest, 10));
        }
    }
    if (!caption.isEmpty()) row->insertWidget(at(), new QLabel(caption, row->parentWidget()));
    row->insertWidget(at(), filter);
    if (auto *box = qobject_cast<QComboBox *>(filter); box && requery)
        connect(box, &QComboBox::currentIndexChanged, this, &TKvQueryForm::BitBtn1Click);
}

void TKvQueryForm::setDocumentCommand(bool on)
{
    m_documents = on;
    SpeedButton3->setVisible(on);
    for (const Page &p : m_pages)
        if (QAction *a = p.menu->findChild<QAction *>(QStringLiteral("N3"))) a->setVisible(on);
}

void TKvQueryForm::setStatusText(const QString &text) { StatusBar1->showMessage(text); }

DateText::Range TKvQueryForm::datePick(int preset, const QDate &today) const { return DateText::quickRange(preset, today); }

void TKvQueryForm::BitBtn1Click()
{
    m_returnKeys->queryRan();
    FormGuard::run(this, [&] {
        WaitCursor wait;
        Query();
    });
}

void TKvQueryForm::SetDatePreset(int preset)
{
    const DateText::Range r = datePick(preset, DateText::currentDateTime().date());
    DateTimePicker1->setDate(r.from);
    DateTimePicker2->setDate(r.to);
    BitBtn1Click();
}

void TKvQueryForm::ExportClick() { GridIO::Export(*activeGrid(), this); }

void TKvQueryForm::PrintClick()
{
    GridIO::PrintPreview(*activeGrid(), GridIO::PrintLayout{printTitle(), printHeadingLines(), m_titleEveryPage}, this);
}

void TKvQueryForm::DocumentClick()
{
    TKvGrid *g = activeGrid();
    if (!m_documents || g->rowCount() == 0 || g->currentRow() < 0) return;
    OpenDocument();
}

void TKvQueryForm::FormKeyDown(QKeyEvent *e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) return;
    switch (e->key()) {
    case Qt::Key_F2: ExportClick(); break;
    case Qt::Key_F3: PrintClick(); break;
    case Qt::Key_F4: DocumentClick(); break;
    case Qt::Key_Escape:
        if (!FormKeys::closeInnermostPanel(this)) closeForm();
        break;
    default: return;
    }
    e->accept();
}

void TKvQueryForm::showEvent(QShowEvent *e)
{
    if (!m_layoutRestored) {
        m_layoutRestored = true;
        for (const Page &p : m_pages)
            if (p.keepLayout) p.grid->restoreLayout(objectName());
    }
    TKvForm::showEvent(e);
    // opened from a menu or hub, or its tab shown again: the keys go to the form
    FormKeys::focusInto(this);
}

void TKvQueryForm::FormClose()
{
    if (!m_layoutRestored) return;
    for (const Page &p : m_pages)
        if (p.keepLayout) p.grid->saveLayout(objectName());
}
