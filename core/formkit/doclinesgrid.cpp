#include "core/formkit/doclinesgrid.h"
#include "core/lines/doclinesmodel.h"
#include "core/base/engineerror.h"
#include "core/base/msg.h"
#include "core/base/refusal.h"
#include "core/db/dberror.h"
#include "core/formkit/formguard.h"
#include "core/formkit/kvgrid.h"
#include <QColor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace {
const QString kPrice = QStringLiteral("dj");
const QString kQuantity = QStringLiteral("sl");
const QString kRate = QStringLiteral("dzl");
const QString kNote = QStringLiteral("bz");
}

DocLinesGrid::EditRule DocLinesGrid::documentRule(std::function<bool()> mayPrice)
{
    return [mayPrice](DocLines::Line &line, const QString &field, const QVariant &v) {
        Edit e;
        if (field == kPrice) {
            line.dj = DocLines::enteredPrice(v.value<Currency>());
            e.write = mayPrice();
            if (line.dj < Currency()) e.refusal = EngineError::text(EngineError::Code::NegativePrice);
        } else if (field == kQuantity) {
            line.sl = DocLines::enteredQuantity(v.value<Currency>());
            if (line.sl <= Currency()) e.refusal = EngineError::text(EngineError::Code::QuantityNotPositive);
        } else if (field == kRate) {
            line.dzl = DocLines::enteredRate(v.value<Currency>());
            e.write = mayPrice();
            const QString why = DocLines::rateRefusal(line.dzl);
            if (line.dzl < Currency()) e.refusal = EngineError::text(EngineError::Code::NegativeRate);
            else if (!why.isEmpty()) e.refusal = why;
        } else if (field == kNote) {
            line.bz = v.toString();
        } else {
            e.write = false;
        }
        return e;
    };
}

DocLinesGrid::DocLinesGrid(const Setup &setup, QWidget *parent) : QObject(parent), m_setup(setup)
{
    if (!m_setup.rule) m_setup.rule = documentRule([] { return true; });
    m_model = new DocLinesModel(this);
    m_grid = new TKvGrid(parent, setup.name);
    m_grid->setColumns(setup.columns);
    m_grid->model()->setSource(m_model, [this](int row, int column) { return cell(row, column); });
    connect(m_grid->model(), &TKvGridModel::cellEdited, this, &DocLinesGrid::typed);
    if (m_setup.marked)
        m_grid->model()->setRowForeground([this](int row) { return m_setup.marked(row) ? QVariant(QColor(Qt::red)) : QVariant(); });
    // the editable columns take typing: a double click or a key typed onto the cell
    m_grid->view()->setEditTriggers(m_setup.typing);
    if (!(m_setup.typing & QAbstractItemView::DoubleClicked))
        connect(m_grid, &TKvGrid::rowDoubleClicked, this, &DocLinesGrid::doubleClicked);
    m_grid->view()->viewport()->installEventFilter(this);
    m_grid->view()->installEventFilter(this);
    if (!m_setup.layout.isEmpty()) m_grid->restoreLayout(m_setup.layout);
}

bool DocLinesGrid::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_grid->view()->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        if (m_model->rowCount() == 0) {
            if (!m_setup.add) return false;
            m_setup.add();
            return true;
        }
        // without typing on a double click the view takes it as any double click and
        // the grid answers its signal (doubleClicked below)
        if (!(m_setup.typing & QAbstractItemView::DoubleClicked)) return false;
        const QModelIndex i = m_grid->view()->indexAt(static_cast<QMouseEvent *>(e)->position().toPoint());
        if (!i.isValid()) return false;
        const KvGridColumn &col = m_grid->model()->column(m_grid->proxy()->mapToSource(i).column());
        m_grid->view()->setCurrentIndex(i);
        if (m_setup.choice && m_setup.choice(col.field)) return true;
        if (col.editable) return false; // the view opens the cell for typing
        if (!m_setup.change) return false;
        m_setup.change();
        return true;
    }
    if (o == m_grid->view() && e->type() == QEvent::KeyPress) {
        // a cell being typed keeps its keys: its editor has the focus, not the view
        const auto *k = static_cast<QKeyEvent *>(e);
        // Delete on a line removes it, with the side's question
        if (m_setup.remove && k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier) {
            if (currentRow() >= 0) m_setup.remove();
            return true;
        }
        // Alt+Down on a cell offers its choice (the cell's "..." button)
        if (m_setup.altDownChoice && m_setup.choice && k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier)) {
            const QModelIndex i = m_grid->view()->currentIndex();
            if (i.isValid() && m_setup.choice(m_grid->model()->column(m_grid->proxy()->mapToSource(i).column()).field))
                return true;
        }
    }
    return QObject::eventFilter(o, e);
}

void DocLinesGrid::doubleClicked()
{
    // a double click on a line of a grid that opens no cell by it: the choice, else the change
    const QModelIndex i = m_grid->view()->currentIndex();
    if (!i.isValid()) return;
    const QString &field = m_grid->model()->column(m_grid->proxy()->mapToSource(i).column()).field;
    if (m_setup.choice && m_setup.choice(field)) return;
    if (m_setup.change) m_setup.change();
}

QVariant DocLinesGrid::cell(int row, int column) const
{
    const QString &f = m_grid->model()->column(column).field;
    if (m_setup.value)
        if (QVariant own = m_setup.value(row, f); own.isValid()) return own;
    const DocLines::Line l = shownLine(row);
    auto exact = [](Currency v) { return QVariant::fromValue(v); };
    if (f == QLatin1String("Auto_ID")) return l.autoId;
    if (f == QLatin1String("P_ID")) return l.goods;
    if (f == QLatin1String("P_Name")) return l.name;
    if (f == QLatin1String("P_Type")) return m_model->data(m_model->index(row, DocLinesModel::Spec));
    if (f == QLatin1String("P_Brand")) return m_model->data(m_model->index(row, DocLinesModel::Model));
    if (f == QLatin1String("T_P_Tm")) return l.barcode;
    if (f == QLatin1String("T_P_Unit")) return l.unit;
    if (f == kPrice) return exact(l.dj);
    if (f == kQuantity) return exact(l.sl);
    if (f == kRate) return exact(l.dzl);
    if (f == QLatin1String("zje")) return exact(l.amount());
    if (f == kNote) return l.bz;
    if (f == QLatin1String("Useful_Life")) return l.usefulLife;
    if (f == QLatin1String("P_Unit")) return l.mainUnit;
    if (f == QLatin1String("P_A_Unit")) return l.auxUnit;
    return m_model->extra(row, f);
}

void DocLinesGrid::load(const QString &number, int keepAutoId, const std::function<bool(const DocLines::Line &)> &keep)
{
    m_model->load(number, keep);
    stayOn(keepAutoId);
    emit linesChanged();
}

void DocLinesGrid::load(const DocLinesModel::Read &read, int keepAutoId)
{
    m_model->load(read);
    stayOn(keepAutoId);
    emit linesChanged();
}

void DocLinesGrid::stayOn(int keepAutoId)
{
    if (keepAutoId > 0) locate(keepAutoId);
    else if (keepAutoId < 0 && m_model->rowCount() > 0) m_grid->setCurrentRow(m_model->rowCount() - 1);
}

void DocLinesGrid::clear()
{
    m_model->setLines({});
    emit linesChanged();
}

int DocLinesGrid::currentKey() const
{
    const int r = currentRow();
    return r < 0 ? 0 : m_model->line(r).autoId;
}

void DocLinesGrid::saveLayout() const
{
    if (!m_setup.layout.isEmpty()) m_grid->saveLayout(m_setup.layout);
}

int DocLinesGrid::rowCount() const { return m_model->rowCount(); }

int DocLinesGrid::currentRow() const
{
    const int r = m_grid->currentRow();
    return r >= 0 && r < m_model->rowCount() ? r : -1;
}

DocLines::Line DocLinesGrid::shownLine(int row) const
{
    DocLines::Line l = m_model->line(row);
    if (m_setup.negated) l.sl = -l.sl;
    return l;
}

void DocLinesGrid::writeLine(const DocLines::Line &shown)
{
    DocLines::Line stored = shown;
    if (m_setup.negated) stored.sl = -shown.sl;
    if (m_setup.store) m_setup.store(stored);
    const int row = m_model->rowOf(stored.autoId);
    if (row >= 0) m_model->setLine(row, stored);
    emit linesChanged();
}

void DocLinesGrid::deleteLine(int row)
{
    if (m_setup.drop) m_setup.drop(m_model->line(row).autoId);
    m_model->removeLine(row);
    emit linesChanged();
}

void DocLinesGrid::locate(int autoId)
{
    const int r = m_model->rowOf(autoId);
    if (r >= 0) m_grid->setCurrentRow(r);
}

void DocLinesGrid::locateGoods(const QString &goods)
{
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->line(r).goods == goods) return m_grid->setCurrentRow(r);
}

void DocLinesGrid::refuse(const QString &text, const QString &field, const QString &goods, const QString &caption)
{
    if (!goods.isEmpty()) locateGoods(goods);
    if (const int row = m_grid->currentRow(); row >= 0) m_grid->setCurrentCell(row, field);
    const QString lines = EngineError::fieldName(EngineError::Field::Lines);
    FormGuard::show(Refusal(text, lines), m_grid, {{lines, m_grid}}, caption);
}

QString DocLinesGrid::column(EngineError::Field field)
{
    switch (field) {
    case EngineError::Field::Quantity: return QStringLiteral("sl");
    case EngineError::Field::Price: return QStringLiteral("dj");
    case EngineError::Field::Rate: return QStringLiteral("dzl");
    default: return {};
    }
}

void DocLinesGrid::setColumns(const QList<KvGridColumn> &columns)
{
    m_grid->setColumns(columns);
    if (!m_setup.layout.isEmpty()) m_grid->restoreLayout(m_setup.layout); // new columns start from the design
}

void DocLinesGrid::lockPrices()
{
    auto cols = m_grid->model()->columns();
    for (KvGridColumn &c : cols)
        if (c.field == kPrice || c.field == kRate) c.editable = false;
    setColumns(cols);
}

void DocLinesGrid::typed(int row, int column)
{
    if (row < 0 || row >= m_model->rowCount()) return;
    DocLines::Line line = shownLine(row);
    const QString field = m_grid->model()->column(column).field;
    const QVariant value = m_grid->model()->value(row, column);
    const Edit e = m_setup.rule(line, field, value);
    QString refusal = e.refusal;
    if (e.write && refusal.isEmpty()) {
        try {
            if (!m_setup.write) {
                writeLine(line);
            } else {
                DocLines::Line stored = line;
                if (m_setup.negated) stored.sl = -line.sl;
                m_setup.write(stored, field, value);
                if (m_setup.lineRead) m_model->reloadLine(row, m_setup.lineRead(stored.autoId));
                else m_model->setLine(row, stored);
                emit linesChanged();
            }
        } catch (const DbError &err) {
            refusal = err.message();
        } catch (const Refusal &r) {
            refusal = r.message();
        }
    }
    if (refusal.isEmpty()) return;
    // the box takes the keys while it shows; they come back to the lines, on the cell
    // refused, so the value can be typed again at once
    const QPointer<QAbstractItemView> view = m_grid->view();
    Msg::information(refusal);
    if (view) view->setFocus();
}
