#include "core/reportdesign/reportdesigner.h"
#include "core/base/korvexhome.h"
#include "core/base/msg.h"
#include "core/formkit/modal.h"
#include "core/report/labels.h"
#include "core/report/reportload.h"
#include "core/report/reportxml.h"
#include "core/reportdesign/designcanvas.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Report;

namespace {
struct KindCaption { ItemKind kind; const char *caption; };
const KindCaption kItemKinds[] = {
    {ItemKind::Text, "文本"}, {ItemKind::Line, "直线"}, {ItemKind::Frame, "方框"}, {ItemKind::Picture, "图片"},
    {ItemKind::Barcode, "条码"}, {ItemKind::QRCode, "二维码"}, {ItemKind::Money, "大写金额"}};
struct BandCaption { BandKind kind; const char *caption; };
const BandCaption kBandKinds[] = {
    {BandKind::Title, "报表标题"}, {BandKind::PageHeader, "页眉"}, {BandKind::ColumnHeader, "栏目标题"},
    {BandKind::Data, "数据"}, {BandKind::Footer, "数据合计"}, {BandKind::Summary, "报表合计"},
    {BandKind::PageFooter, "页脚"}};

QString num(double d) { return QString::number(d, 'g', 10); }
bool parseNum(const QString &s, double *out)
{
    bool ok = false;
    const double d = s.trimmed().toDouble(&ok);
    if (ok && d >= 0 && d < 10000) *out = d;
    return ok && d >= 0 && d < 10000;
}
}

TF_ReportDesigner::TF_ReportDesigner(const Template &t, const QString &savePath, QWidget *parent)
    : QDialog(parent), m_t(t), m_path(savePath)
{
    setObjectName(QStringLiteral("TF_ReportDesigner"));
    setWindowTitle(QStringLiteral("报表设计 - %1").arg(QFileInfo(savePath).fileName()));
    resize(1100, 760);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    v->addWidget(bar);
    bar->addAction(QStringLiteral("保存(F5)"), this, [this] { save(); });
    bar->addSeparator();
    for (const auto &k : kItemKinds) {
        const ItemKind kind = k.kind;
        bar->addAction(QString::fromUtf8(k.caption), this, [this, kind] { addItem(kind); });
    }
    bar->addSeparator();
    auto *bandButton = new QToolButton(bar);
    bandButton->setText(QStringLiteral("添加区域"));
    bandButton->setPopupMode(QToolButton::InstantPopup);
    auto *bandMenu = new QMenu(bandButton);
    for (const auto &b : kBandKinds) {
        const BandKind kind = b.kind;
        bandMenu->addAction(QString::fromUtf8(b.caption), this, [this, kind] { addBand(kind); });
    }
    bandButton->setMenu(bandMenu);
    bar->addWidget(bandButton);
    bar->addAction(QStringLiteral("删除"), this, &TF_ReportDesigner::deleteSelection);
    bar->addSeparator();
    bar->addAction(QStringLiteral("撤消"), this, &TF_ReportDesigner::undo);
    bar->addAction(QStringLiteral("重做"), this, &TF_ReportDesigner::redo);
    bar->addAction(QStringLiteral("复制"), this, &TF_ReportDesigner::copySelection);
    bar->addAction(QStringLiteral("粘贴"), this, &TF_ReportDesigner::paste);
    bar->addSeparator();
    auto *snap = new QCheckBox(QStringLiteral("对齐网格"), bar);
    snap->setObjectName(QStringLiteral("SnapBox"));
    snap->setChecked(true);
    bar->addWidget(snap);
    bar->addSeparator();
    bar->addAction(QStringLiteral("退出(Esc)"), this, &TF_ReportDesigner::reject);

    auto *split = new QSplitter(this);
    m_scroll = new QScrollArea(split);
    m_canvas = new DesignCanvas;
    m_canvas->setTemplate(&m_t);
    m_canvas->resize(m_canvas->sizeHint());
    m_scroll->setWidget(m_canvas);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_props = new QWidget(split);
    m_props->setObjectName(QStringLiteral("PropertyPanel"));
    m_props->setMinimumWidth(260);
    m_propForm = new QFormLayout(m_props);
    split->setStretchFactor(0, 1);
    split->setSizes({800, 300});
    v->addWidget(split, 1);
    connect(snap, &QCheckBox::toggled, m_canvas, &DesignCanvas::setSnap);
    connect(m_canvas, &DesignCanvas::selectionChanged, this, &TF_ReportDesigner::rebuildProperties);
    connect(m_canvas, &DesignCanvas::aboutToChange, this, &TF_ReportDesigner::remember);
    connect(m_canvas, &DesignCanvas::changed, this, &TF_ReportDesigner::changed);
    rebuildProperties();
    m_canvas->setFocus();
}

Item *TF_ReportDesigner::selectedItem()
{
    const auto s = m_canvas->selection();
    if (s.band < 0 || s.band >= m_t.bands.size() || s.item < 0 || s.item >= m_t.bands.at(s.band).items.size()) return nullptr;
    return &m_t.bands[s.band].items[s.item];
}

Band *TF_ReportDesigner::selectedBand()
{
    const auto s = m_canvas->selection();
    if (s.band < 0 || s.band >= m_t.bands.size()) return nullptr;
    return &m_t.bands[s.band];
}

void TF_ReportDesigner::select(int band, int item) { m_canvas->setSelection({band, item}); }

void TF_ReportDesigner::remember()
{
    m_undo << m_t;
    if (m_undo.size() > 200) m_undo.removeFirst();
    m_redo.clear();
}

void TF_ReportDesigner::changed()
{
    m_modified = true;
    m_canvas->resize(m_canvas->sizeHint());
    m_canvas->update();
    rebuildProperties();
}

void TF_ReportDesigner::addItem(ItemKind kind)
{
    if (m_t.bands.isEmpty()) addBand(m_t.isLabelSheet() ? BandKind::Data : BandKind::Title);
    int b = m_canvas->selection().band;
    if (b < 0) b = 0;
    remember();
    Item it;
    it.kind = kind;
    const bool flat = kind == ItemKind::Line;
    it.rect = QRectF(0, 0, kind == ItemKind::QRCode ? 15 : 30, flat ? 0 : (kind == ItemKind::Text ? 6 : 12));
    if (kind == ItemKind::Text) it.text = QStringLiteral("文本");
    if (kind == ItemKind::Barcode) {
        it.text = m_t.isLabelSheet() ? QStringLiteral("[条码]") : QString();
        it.symbology = QStringLiteral("code128");
    }
    m_t.bands[b].items << it;
    changed();
    select(b, int(m_t.bands.at(b).items.size()) - 1);
}

void TF_ReportDesigner::addBand(BandKind kind)
{
    remember();
    Band band;
    band.kind = kind;
    band.height = kind == BandKind::Data && m_t.isLabelSheet() ? 30 : 10;
    if (kind == BandKind::Data || kind == BandKind::ColumnHeader || kind == BandKind::Footer)
        band.dataset = m_t.isLabelSheet() ? QStringLiteral("labels") : QStringLiteral("lines");
    m_t.bands << band;
    changed();
    select(int(m_t.bands.size()) - 1, -1);
}

void TF_ReportDesigner::deleteSelection()
{
    const auto s = m_canvas->selection();
    if (s.band < 0 || s.band >= m_t.bands.size()) return;
    remember();
    if (s.item >= 0) m_t.bands[s.band].items.removeAt(s.item);
    else m_t.bands.removeAt(s.band);
    m_canvas->setSelection({});
    changed();
}

// remember() copies the template, which shares its lists with the copy: a pointer
// into the template is taken only after it, so the change detaches the lists and
// leaves the undo step as it was.
void TF_ReportDesigner::moveSelection(double dx, double dy)
{
    if (!selectedItem()) return;
    remember();
    Item *it = selectedItem();
    it->rect.moveTopLeft(QPointF(std::max(0.0, m_canvas->snapped(it->rect.x() + dx)),
                                 std::max(0.0, m_canvas->snapped(it->rect.y() + dy))));
    changed();
}

void TF_ReportDesigner::resizeSelection(double dw, double dh)
{
    if (selectedItem()) {
        remember();
        Item *it = selectedItem();
        it->rect.setWidth(std::max(0.0, m_canvas->snapped(it->rect.width() + dw)));
        it->rect.setHeight(std::max(0.0, m_canvas->snapped(it->rect.height() + dh)));
        changed();
    } else if (selectedBand() && dh != 0) {
        remember();
        Band *b = selectedBand();
        b->height = std::max(1.0, m_canvas->snapped(b->height + dh));
        changed();
    }
}

void TF_ReportDesigner::copySelection()
{
    if (Item *it = selectedItem()) m_clipboard = *it;
}

void TF_ReportDesigner::paste()
{
    if (!m_clipboard || m_t.bands.isEmpty()) return;
    int b = m_canvas->selection().band;
    if (b < 0) b = 0;
    remember();
    Item it = *m_clipboard;
    it.rect.translate(DesignCanvas::Grid * 2, DesignCanvas::Grid * 2); // beside the original
    m_t.bands[b].items << it;
    changed();
    select(b, int(m_t.bands.at(b).items.size()) - 1);
}

void TF_ReportDesigner::undo() { step(m_undo, m_redo); }

void TF_ReportDesigner::redo() { step(m_redo, m_undo); }

// Takes the last state of `from`, keeping the current one in `to`; the selection
// stays where it was when the restored template still has it.
void TF_ReportDesigner::step(QList<Template> &from, QList<Template> &to)
{
    if (from.isEmpty()) return;
    to << m_t;
    const auto sel = m_canvas->selection();
    m_t = from.takeLast();
    m_canvas->setTemplate(&m_t);
    changed();
    if (sel.band < m_t.bands.size() && (sel.item < 0 || sel.item < m_t.bands.at(sel.band).items.size())) select(sel.band, sel.item);
}

bool TF_ReportDesigner::save()
{
    QString error;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (!saveTemplate(m_path, m_t, &error)) {
        Msg::error(error);
        return false;
    }
    m_modified = false;
    Msg::information(QStringLiteral("保存完成！"));
    return true;
}

void TF_ReportDesigner::reject()
{
    if (m_modified) {
        const int a = Msg::questionWithCancel(QStringLiteral("报表已经修改，是否保存？"), QStringLiteral("系统提示"), Msg::Yes);
        if (a == Msg::Cancel) return;
        if (a == Msg::Yes && !save()) return;
    }
    QDialog::reject();
}

void TF_ReportDesigner::keyPressEvent(QKeyEvent *e)
{
    const double g = DesignCanvas::Grid;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    // keys typed into the property panel stay there
    if (m_props->isAncestorOf(focusWidget()) && e->key() != Qt::Key_F5 && e->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_F5: save(); return;
    case Qt::Key_Escape: reject(); return;
    case Qt::Key_Left: shift ? resizeSelection(-g, 0) : moveSelection(-g, 0); return;
    case Qt::Key_Right: shift ? resizeSelection(g, 0) : moveSelection(g, 0); return;
    case Qt::Key_Up: shift ? resizeSelection(0, -g) : moveSelection(0, -g); return;
    case Qt::Key_Down: shift ? resizeSelection(0, g) : moveSelection(0, g); return;
    case Qt::Key_Delete: deleteSelection(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: return;
    default: break;
    }
    if (ctrl) {
        switch (e->key()) {
        case Qt::Key_Z: undo(); return;
        case Qt::Key_Y: redo(); return;
        case Qt::Key_C: copySelection(); return;
        case Qt::Key_V: paste(); return;
        default: break;
        }
    }
    QDialog::keyPressEvent(e);
}

void TF_ReportDesigner::rebuildProperties()
{
    while (m_propForm->rowCount() > 0) m_propForm->removeRow(0);
    auto numberRow = [this](const QString &caption, const char *name, double value, std::function<void(double)> set) {
        auto *e = new QLineEdit(num(value), m_props);
        e->setObjectName(QLatin1String(name));
        connect(e, &QLineEdit::editingFinished, this, [this, e, set, value] {
            double d = 0;
            if (!parseNum(e->text(), &d)) {
                e->setText(num(value));
                return;
            }
            if (d == value) return;
            remember();
            set(d);
            changed();
        });
        m_propForm->addRow(caption, e);
    };
    auto textRow = [this](const QString &caption, const char *name, const QString &value, std::function<void(const QString &)> set) {
        auto *e = new QLineEdit(value, m_props);
        e->setObjectName(QLatin1String(name));
        connect(e, &QLineEdit::editingFinished, this, [this, e, set, value] {
            if (e->text() == value) return;
            remember();
            set(e->text());
            changed();
        });
        m_propForm->addRow(caption, e);
    };
    auto boolRow = [this](const QString &caption, const char *name, bool value, std::function<void(bool)> set) {
        auto *c = new QCheckBox(m_props);
        c->setObjectName(QLatin1String(name));
        c->setChecked(value);
        connect(c, &QCheckBox::toggled, this, [this, set](bool on) {
            remember();
            set(on);
            changed();
        });
        m_propForm->addRow(caption, c);
    };
    auto choiceRow = [this](const QString &caption, const char *name, const QStringList &items, int current,
                            std::function<void(int)> set) {
        auto *c = new QComboBox(m_props);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        c->setCurrentIndex(current);
        connect(c, &QComboBox::activated, this, [this, set, current](int i) {
            if (i == current) return;
            remember();
            set(i);
            changed();
        });
        m_propForm->addRow(caption, c);
    };
    const auto s = m_canvas->selection();
    if (Item *it = selectedItem()) {
        const int b = s.band, i = s.item;
        auto item = [this, b, i]() -> Item & { return m_t.bands[b].items[i]; };
        QString kind;
        for (const auto &k : kItemKinds) if (k.kind == it->kind) kind = QString::fromUtf8(k.caption);
        m_propForm->addRow(QStringLiteral("对象："), new QLabel(kind, m_props));
        numberRow(QStringLiteral("左(毫米)："), "PropX", it->rect.x(), [item](double d) { item().rect.moveLeft(d); });
        numberRow(QStringLiteral("上(毫米)："), "PropY", it->rect.y(), [item](double d) { item().rect.moveTop(d); });
        numberRow(QStringLiteral("宽(毫米)："), "PropW", it->rect.width(), [item](double d) { item().rect.setWidth(d); });
        numberRow(QStringLiteral("高(毫米)："), "PropH", it->rect.height(), [item](double d) { item().rect.setHeight(d); });
        if (it->kind == ItemKind::Line || it->kind == ItemKind::Frame) {
            numberRow(QStringLiteral("线宽(毫米)："), "PropLineWidth", it->lineWidth, [item](double d) { item().lineWidth = d; });
            return;
        }
        if (it->kind == ItemKind::Picture) {
            textRow(QStringLiteral("名称："), "PropName", it->name, [item](const QString &t) { item().name = t; });
            textRow(QStringLiteral("图片文件："), "PropFile", it->file, [item](const QString &t) { item().file = t; });
            return;
        }
        textRow(QStringLiteral("内容："), "PropText", it->text, [item](const QString &t) { item().text = t; });
        if (it->kind == ItemKind::Barcode) {
            const QStringList kinds{QStringLiteral("code128"), QStringLiteral("ean13"), QStringLiteral("code39")};
            const int cur = std::max(0, int(kinds.indexOf(it->symbology.toLower())));
            choiceRow(QStringLiteral("条码类型："), "PropSymbology", kinds, cur, [item, kinds](int k) { item().symbology = kinds.at(k); });
            boolRow(QStringLiteral("显示文字："), "PropShowText", it->showText, [item](bool on) { item().showText = on; });
        }
        if (it->kind == ItemKind::QRCode) return;
        if (it->kind == ItemKind::Text)
            textRow(QStringLiteral("显示格式："), "PropFormat", it->format, [item](const QString &t) { item().format = t; });
        textRow(QStringLiteral("字体："), "PropFont", it->font.family, [item](const QString &t) { item().font.family = t; });
        numberRow(QStringLiteral("字号："), "PropSize", it->font.size, [item](double d) { item().font.size = d; });
        boolRow(QStringLiteral("粗体："), "PropBold", it->font.bold, [item](bool on) { item().font.bold = on; });
        if (it->kind == ItemKind::Barcode) return;
        const QStringList aligns{QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐")};
        const Qt::Alignment h = it->align & Qt::AlignHorizontal_Mask;
        const int cur = h & Qt::AlignHCenter ? 1 : h & Qt::AlignRight ? 2 : 0;
        choiceRow(QStringLiteral("对齐："), "PropAlign", aligns, cur, [item](int k) {
            const Qt::Alignment hs[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
            item().align = (item().align & Qt::AlignVertical_Mask) | hs[k];
        });
        textRow(QStringLiteral("边框(LTRB)："), "PropBorder", it->border, [item](const QString &t) {
            QString b;
            for (QChar c : QStringLiteral("LTRB")) if (t.toUpper().contains(c)) b += c;
            item().border = b;
        });
        boolRow(QStringLiteral("自动换行："), "PropWrap", it->wrap, [item](bool on) { item().wrap = on; });
        return;
    }
    if (Band *band = selectedBand()) {
        const int b = s.band;
        auto bandRef = [this, b]() -> Band & { return m_t.bands[b]; };
        QString kind;
        for (const auto &k : kBandKinds) if (k.kind == band->kind) kind = QString::fromUtf8(k.caption);
        m_propForm->addRow(QStringLiteral("区域："), new QLabel(kind, m_props));
        numberRow(QStringLiteral("高度(毫米)："), "PropBandHeight", band->height, [bandRef](double d) { bandRef().height = std::max(1.0, d); });
        if (band->kind == BandKind::Data || band->kind == BandKind::ColumnHeader || band->kind == BandKind::Footer)
            textRow(QStringLiteral("数据集："), "PropDataset", band->dataset, [bandRef](const QString &t) { bandRef().dataset = t.trimmed(); });
        return;
    }
    m_propForm->addRow(QStringLiteral("页面："), new QLabel(QFileInfo(m_path).fileName(), m_props));
    numberRow(QStringLiteral("纸宽(毫米)："), "PropPageWidth", m_t.pageWidth, [this](double d) { if (d > 0) m_t.pageWidth = d; });
    numberRow(QStringLiteral("纸高(毫米)："), "PropPageHeight", m_t.pageHeight, [this](double d) { if (d > 0) m_t.pageHeight = d; });
    numberRow(QStringLiteral("左边距："), "PropMarginLeft", m_t.marginLeft, [this](double d) { m_t.marginLeft = d; });
    numberRow(QStringLiteral("上边距："), "PropMarginTop", m_t.marginTop, [this](double d) { m_t.marginTop = d; });
    numberRow(QStringLiteral("右边距："), "PropMarginRight", m_t.marginRight, [this](double d) { m_t.marginRight = d; });
    numberRow(QStringLiteral("下边距："), "PropMarginBottom", m_t.marginBottom, [this](double d) { m_t.marginBottom = d; });
    numberRow(QStringLiteral("标签列数(0为单据)："), "PropLabelColumns", m_t.labels.columns,
              [this](double d) { m_t.labels.columns = std::clamp(int(d), 0, 50); });
    if (m_t.isLabelSheet()) {
        numberRow(QStringLiteral("标签宽度(0为平分)："), "PropLabelWidth", m_t.labels.width, [this](double d) { m_t.labels.width = d; });
        numberRow(QStringLiteral("标签横向间距："), "PropLabelGapX", m_t.labels.gapX, [this](double d) { m_t.labels.gapX = d; });
        numberRow(QStringLiteral("标签纵向间距："), "PropLabelGapY", m_t.labels.gapY, [this](double d) { m_t.labels.gapY = d; });
    }
}

namespace ReportDesign {

bool edit(const QString &readPath, const QString &savePath, const Template &blank, QWidget *parent)
{
    Template t = blank;
    if (!readPath.isEmpty() && QFileInfo::exists(readPath)) {
        QString error;
        if (!loadTemplate(readPath, &t, &error)) {
            Msg::error(QStringLiteral("%1\n该报表文件无法读取，不能设计。").arg(error));
            return false;
        }
    }
    const QString target = savePath.isEmpty() ? readPath : savePath;
    t.name = QFileInfo(target).fileName();
    if (t.folder.isEmpty()) t.folder = QFileInfo(target).absolutePath();
    TF_ReportDesigner d(t, target, parent);
    Modal::exec(&d);
    return true;
}

bool editDocumentTemplate(const QString &name, QWidget *parent)
{
    const QString file = templateFileName(name);
    const QString savePath = KorvexHome::filePath(QStringLiteral("report/") + file);
    Template blank;
    Band title;
    title.kind = BandKind::Title;
    title.height = 20;
    blank.bands << title;
    return edit(templatePath(name), savePath, blank, parent);
}

bool editLabelTemplate(const QString &fileName, QWidget *parent)
{
    if (!Labels::isPlainFileName(fileName)) {
        Msg::error(QStringLiteral("条码报表名称无效：%1").arg(fileName));
        return false;
    }
    return edit(Labels::templatePath(fileName), Labels::userFolder() + u'/' + fileName, Labels::blankTemplate(), parent);
}
}
