#include "backoffice/documents/doclinesgrid.h"
#include "backoffice/documents/engine/doclinesmodel.h"
#include "backoffice/documents/engine/worktables.h"
#include "core/base/engineerror.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/kvgrid.h"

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
    m_model = new DocLinesModel(this);
    m_grid = new TKvGrid(parent, setup.name);
    m_grid->setColumns(setup.columns);
    m_grid->model()->setSource(m_model, [this](int row, int column) { return cell(row, column); });
    connect(m_grid->model(), &TKvGridModel::cellEdited, this, &DocLinesGrid::typed);
}

QVariant DocLinesGrid::cell(int row, int column) const
{
    const DocLines::Line l = shownLine(row);
    const QString &f = m_grid->model()->column(column).field;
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
    return {};
}

void DocLinesGrid::load(const QString &number, int keepAutoId, const std::function<bool(const DocLines::Line &)> &keep)
{
    const int stay = keepAutoId;
    m_model->load(number, keep);
    if (stay) locate(stay);
    emit linesChanged();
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
    WorkTables::changeLine(stored);
    const int row = m_model->rowOf(stored.autoId);
    if (row >= 0) m_model->setLine(row, stored);
    emit linesChanged();
}

void DocLinesGrid::deleteLine(int row)
{
    WorkTables::deleteLine(m_model->line(row).autoId);
    m_model->removeLine(row);
    emit linesChanged();
}

void DocLinesGrid::locate(int autoId)
{
    const int r = m_model->rowOf(autoId);
    if (r >= 0) m_grid->setCurrentRow(r);
}

void DocLinesGrid::lockPrices()
{
    auto cols = m_grid->model()->columns();
    for (KvGridColumn &c : cols)
        if (c.field == kPrice || c.field == kRate) c.editable = false;
    m_grid->setColumns(cols);
}

void DocLinesGrid::typed(int row, int column)
{
    if (row < 0 || row >= m_model->rowCount()) return;
    DocLines::Line line = shownLine(row);
    const QString field = m_grid->model()->column(column).field;
    const Edit e = m_setup.rule(line, field, m_grid->model()->value(row, column));
    QString refusal = e.refusal;
    if (e.write && refusal.isEmpty()) {
        try {
            writeLine(line);
        } catch (const DbError &err) {
            refusal = err.message();
        }
    }
    if (!refusal.isEmpty()) Msg::information(refusal);
}
