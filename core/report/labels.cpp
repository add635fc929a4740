#include "core/report/labels.h"
#include "core/base/korvexhome.h"
#include "core/report/reportlayout.h"
#include "core/report/reportpaint.h"
#include "core/report/reportxml.h"
#include <QSet>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace Labels {

const QStringList &VariableNames()
{
    static const QStringList names{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("条码"),
                                   QStringLiteral("单价"), QStringLiteral("会员价"), QStringLiteral("单位"),
                                   QStringLiteral("规格"), QStringLiteral("型号"), QStringLiteral("产地"),
                                   QStringLiteral("类型")};
    return names;
}

bool barcodeFor(int mode, const QString &barcode, const QString &code, QString *out)
{
    switch (mode) {
    case 0:
        if (barcode.isEmpty()) return false;
        *out = barcode;
        return true;
    case 1:
        if (code.isEmpty()) return false;
        *out = code;
        return true;
    default:
        *out = barcode.isEmpty() ? code : barcode;
        return true;
    }
}

QString overCapacityText(qint64 total)
{
    return QStringLiteral("本次共要打印%1个条码，一次最多只能打印%2个条码，请减少打印数量！").arg(total).arg(Capacity);
}

int fill(const QList<Item> &items, QString *error)
{
    qint64 total = 0;
    for (const Item &i : items) total += std::max(0, i.count);
    if (total > Capacity) {
        if (error) *error = overCapacityText(total);
        return -1;
    }
    auto &buf = DmServices::LabelRecords();
    for (auto &r : buf) r.fill(QString());
    size_t next = 1;
    for (const Item &i : items)
        for (int k = 0; k < i.count; ++k) buf[next++] = i.record;
    return int(next - 1);
}

Report::ReportData data(int count)
{
    Report::ReportData d;
    Report::DataSet ds;
    ds.columns = VariableNames();
    const auto &buf = DmServices::LabelRecords();
    count = std::clamp(count, 0, Capacity);
    ds.rows.reserve(count);
    for (int r = 1; r <= count; ++r) {
        const auto &rec = buf[size_t(r)];
        ds.rows << QStringList(rec.begin(), rec.end());
    }
    d.datasets.insert(QStringLiteral("labels"), ds);
    return d;
}

QStringList unprintableBarcodes(const Report::Template &t, int count)
{
    const Report::Document doc = Report::layout(t, data(count));
    QSet<QString> refused;
    for (const Report::Page &p : doc.pages)
        for (const Report::PlacedItem &pi : p.items)
            if (pi.item.kind == Report::ItemKind::Barcode && !pi.value.isEmpty()
                && !Report::barcodeEncodes(pi.item.symbology, pi.value))
                refused.insert(pi.value);
    QStringList out;
    QSet<QString> named;
    const auto &buf = DmServices::LabelRecords();
    for (int r = 1; r <= std::clamp(count, 0, Capacity) && !refused.isEmpty(); ++r) {
        const auto &rec = buf[size_t(r)];
        const QString code = rec[0], barcode = refused.contains(rec[2]) ? rec[2] : refused.contains(code) ? code : QString();
        if (barcode.isEmpty() || named.contains(code + u'\n' + barcode)) continue;
        named.insert(code + u'\n' + barcode);
        out << QStringLiteral("%1 %2（%3）").arg(code, rec[1], barcode);
    }
    return out;
}

QString unprintableText(const QStringList &goods)
{
    if (goods.isEmpty()) return {};
    return QStringLiteral("以下商品的条码不能按标签模板的条码类型打印（例如EAN-13条码的校验位不对），已改用Code 128条码：\n")
           + goods.join(u'\n');
}

bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name.size() > 128 || name == u"." || name == u"..") return false;
    static const QRegularExpression bad(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    if (name.contains(bad) || name.startsWith(u'.')) return false;
    return QFileInfo(name).fileName() == name;
}

QString userFolder() { return KorvexHome::filePath(QStringLiteral("BarCode")); }

namespace {
QStringList folders() { return {userFolder(), KorvexHome::resourceDir() + QStringLiteral("/BarCode")}; }
}

QString templatePath(const QString &name)
{
    if (!isPlainFileName(name)) return {};
    for (const QString &dir : folders()) {
        const QString p = dir + u'/' + name;
        if (QFileInfo(p).isFile()) return p;
    }
    return {};
}

QStringList templateNames()
{
    QStringList names;
    for (const QString &dir : folders())
        for (const QFileInfo &fi : QDir(dir).entryInfoList({QStringLiteral("*.xml")}, QDir::Files))
            if (!names.contains(fi.fileName())) names << fi.fileName();
    names.sort();
    return names;
}

bool load(const QString &name, Report::Template *out, QString *error)
{
    if (!isPlainFileName(name)) {
        if (error) *error = QStringLiteral("条码报表名称无效：%1").arg(name);
        return false;
    }
    const QString path = templatePath(name);
    if (path.isEmpty()) {
        if (error) *error = QStringLiteral("找不到条码报表文件：%1").arg(userFolder() + u'/' + name);
        return false;
    }
    return Report::loadTemplate(path, out, error);
}

Report::Template blankTemplate()
{
    Report::Template t;
    t.pageWidth = 210;
    t.pageHeight = 297;
    t.marginLeft = t.marginTop = t.marginRight = t.marginBottom = 10;
    t.labels.columns = 1;
    Report::Band b;
    b.kind = Report::BandKind::Data;
    b.dataset = QStringLiteral("labels");
    b.height = 30;
    t.bands << b;
    return t;
}
}
