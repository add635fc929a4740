#include "pos/engine/receipt.h"
#include "core/base/gbcodec.h"
#include "core/base/conversions.h"
#include "core/base/inifile.h"
#include "core/db/myadoquery.h"
#include "pos/engine/lineamount.h"
#include "pos/engine/localfile.h"
#include "pos/engine/pos_dm.h"

namespace Pos {
namespace {
const QString kFxp = QStringLiteral("F_xp");
const QString kXp = QStringLiteral("xp");
constexpr int kColumns = 32;

// A money column of the working connection: numeric on the server, ten-thousandths
// in the offline file.
Currency money(const TField &f)
{
    const bool online = !DM() || DM()->online();
    return online ? f.AsCurrency() : LocalFile::fromLocal(f.Value());
}

QString m2(Currency c) { return c.format(2); }

class Lines {
public:
    void line(const QString &text)
    {
        m_out += GbCodec::toGb18030(text);
        m_out += '\x0A';
    }
    void raw(const QByteArray &b) { m_out += b; }
    void dashes() { line(QString(kColumns, u'-')); }
    QByteArray bytes() const { return m_out; }
private:
    QByteArray m_out;
};

// A text cut into pieces of at most one roll's width, never inside a character.
QStringList wrapped(const QString &text)
{
    QStringList out;
    QString piece;
    for (const QChar c : text) {
        if (GbCodec::columns(piece + c) > kColumns) {
            out << piece;
            piece.clear();
        }
        piece += c;
    }
    if (!piece.isEmpty() || out.isEmpty()) out << piece;
    return out;
}

// `text` padded with spaces to start at 1-based column `column` after `before`.
QString at(const QString &before, int column, const QString &text)
{
    return before + TDM::PadSpaces(column - 1 - GbCodec::columns(before)) + text;
}

void copy(Lines &out, const ReceiptRecord &r, const ReceiptSettings &s, const QByteArray &logo, const QByteArray &qrCode)
{
    if (s.logo) out.raw(logo);
    if (!s.title1.isEmpty()) {
        out.raw(QByteArray("\x1B\x21\x30", 3));
        out.line(TDM::PadSpaces(8 - GbCodec::columns(s.title1) / 2) + s.title1);
        out.raw(QByteArray("\x1B\x21\x00", 3));
    }
    if (!s.title2.isEmpty()) out.line(TDM::PadSpaces(16 - GbCodec::columns(s.title2) / 2) + s.title2);
    out.dashes();
    out.line(QStringLiteral("单号:") + r.number);
    out.line(QStringLiteral("消费时间:") + r.dateTime);
    if (!r.handler.isEmpty()) out.line(QStringLiteral("经办人:") + r.handler);
    out.line(QStringLiteral("操作员:") + r.cashier);
    out.dashes();
    out.line(QStringLiteral("商品名称  原价/售价 数量   金额"));
    out.dashes();
    Currency quantity, amount;
    for (const ReceiptLine &l : r.lines) {
        const QString price = QStringLiteral("原价:") + m2(l.dj);
        if (std::max(GbCodec::columns(l.name), 10) + GbCodec::columns(price) <= kColumns) {
            out.line(at(l.name, 11, price));
        } else {
            // a name that leaves no room for the price takes lines of its own
            for (const QString &part : wrapped(l.name)) out.line(part);
            out.line(at(QString(), 11, price));
        }
        QString row = l.code.trimmed().left(6);
        row = at(row, 12, m2(l.zhj));
        row = at(row, 20, DmServices::ShortText(l.sl));
        row = at(row, 26, m2(l.zje));
        out.line(row);
        quantity += l.sl;
        amount += l.zje;
    }
    out.dashes();
    out.line(QStringLiteral("消费共 %1项  总数量:%2").arg(r.lines.size()).arg(DmServices::ShortText(quantity)));
    // a return tells what is owed back, as the checkout did
    out.line(r.refund() ? QStringLiteral("应退金额:") + m2(-amount) + QStringLiteral("元")
                        : QStringLiteral("总金额:") + m2(amount) + QStringLiteral("元"));
    // the amount received (paid back) always, the others when not zero
    const QList<ReceiptFigure> figures = ReceiptFigures(r);
    for (qsizetype i = 0; i < figures.size(); ++i)
        if (i == 0 || !figures[i].value.isZero())
            out.line(figures[i].caption + QStringLiteral("：") + m2(figures[i].value) + QStringLiteral("元"));
    out.dashes();
    if (r.member) {
        const ReceiptMember &m = *r.member;
        out.line(QStringLiteral("会员卡号：") + m.id);
        out.line(QStringLiteral("会员姓名：") + m.name);
        out.line(QStringLiteral("累计消费：") + m2(m.consume));
        out.line(QStringLiteral("累计积分：") + m.integral.format(0));
        out.line(QStringLiteral("卡内余额：") + m2(m.money) + QStringLiteral("元"));
        out.dashes();
    }
    if (!s.footer1.isEmpty()) out.line(s.footer1);
    if (!s.footer2.isEmpty()) out.line(s.footer2);
    if (s.qrCode) out.raw(qrCode);
    out.raw(QByteArray(qMax(0, s.blankLines), '\x0A'));
}
}

ReceiptSettings ReceiptSettings::Read()
{
    const IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    ReceiptSettings s;
    s.style = ini.ReadInteger(kFxp, QStringLiteral("RadioButton1"), NoReceipt);
    s.printer = ini.ReadString(kFxp, QStringLiteral("Print_Name"));
    s.title1 = ini.ReadString(kFxp, QStringLiteral("bt1"));
    s.title2 = ini.ReadString(kFxp, QStringLiteral("bt2"));
    s.footer1 = ini.ReadString(kFxp, QStringLiteral("jz1"));
    s.footer2 = ini.ReadString(kFxp, QStringLiteral("jz2"));
    s.blankLines = ini.ReadInteger(kFxp, QStringLiteral("kh"), 10);
    s.drawer = ini.ReadBool(kFxp, QStringLiteral("qx"), false);
    s.copies = ini.ReadInteger(kFxp, QStringLiteral("fs"), 1);
    s.logo = ini.ReadBool(kXp, QStringLiteral("CheckBox2"), false);
    s.logoFile = ini.ReadString(kXp, QStringLiteral("AdvEdit11"));
    s.qrCode = ini.ReadBool(kXp, QStringLiteral("CheckBox3"), false);
    s.qrCodeFile = ini.ReadString(kXp, QStringLiteral("AdvEdit12"));
    return s;
}

bool ReceiptSettings::Write() const
{
    IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    const QString logoStored = logo ? logoFile : QString(), qrStored = qrCode ? qrCodeFile : QString();
    ini.WriteString(kFxp, QStringLiteral("Print_Name"), printer);
    ini.WriteString(kFxp, QStringLiteral("bt1"), title1);
    ini.WriteString(kFxp, QStringLiteral("bt2"), title2);
    ini.WriteString(kFxp, QStringLiteral("jz1"), footer1);
    ini.WriteString(kFxp, QStringLiteral("jz2"), footer2);
    ini.WriteBool(kFxp, QStringLiteral("qx"), drawer);
    ini.WriteInteger(kFxp, QStringLiteral("kh"), blankLines);
    ini.WriteInteger(kFxp, QStringLiteral("fs"), copies);
    ini.WriteBool(kXp, QStringLiteral("CheckBox2"), logo);
    ini.WriteBool(kXp, QStringLiteral("CheckBox3"), qrCode);
    ini.WriteString(kXp, QStringLiteral("AdvEdit11"), logoStored);
    ini.WriteString(kXp, QStringLiteral("AdvEdit12"), qrStored);
    const ReceiptSettings b = Read();
    return b.printer == printer && b.title1 == title1 && b.title2 == title2 && b.footer1 == footer1
           && b.footer2 == footer2 && b.drawer == drawer && b.blankLines == blankLines && b.copies == copies
           && b.logo == logo && b.qrCode == qrCode && b.logoFile == logoStored && b.qrCodeFile == qrStored;
}

void ReceiptSettings::WriteStyle(int style)
{
    IniFile::inHome(QStringLiteral("SysSetup.ini")).WriteInteger(kFxp, QStringLiteral("RadioButton1"), style);
}

Currency ReceiptRecord::change() const { return figures.change < Currency() ? Currency() : figures.change; }

QList<ReceiptFigure> ReceiptFigures(const ReceiptRecord &r)
{
    const bool back = r.refund();
    const TicketFigures &f = r.figures;
    auto shown = [&](Currency v) { return back ? -v : v; };
    auto paid = [&](const char16_t *kind, Currency v) {
        const QString k = QString::fromUtf16(kind);
        return ReceiptFigure{k + QStringLiteral("付款"), k + (back ? QStringLiteral("退款") : QStringLiteral("付款")), shown(v)};
    };
    return {{QStringLiteral("实收金额"), back ? QStringLiteral("实退金额") : QStringLiteral("实收金额"), shown(r.received())},
            {QStringLiteral("找零金额"), QStringLiteral("找零金额"), r.change()},
            paid(u"现金", f.cash),
            paid(u"储值卡", f.storedValue),
            paid(u"信用卡", f.creditCard),
            paid(u"代金券", f.voucher),
            paid(u"积分", f.pointsPayment),
            {QStringLiteral("优惠金额"), QStringLiteral("优惠金额"), shown(f.discount)}};
}

ReceiptRecord ReadReceipt(const TicketFigures &figures)
{
    ReceiptRecord r;
    r.figures = figures;
    r.number = figures.number;
    QString memberId;
    {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select Date_Time, Personnel_Name, U_Name, W_Name, C_id from PJ_CK where id = :v0"));
        q.setParams(figures.number);
        q.OpenQuery();
        if (!q.IsEmpty()) {
            r.dateTime = q.FieldByName(QStringLiteral("Date_Time")).AsString();
            r.handler = q.FieldByName(QStringLiteral("Personnel_Name")).AsString();
            r.cashier = q.FieldByName(QStringLiteral("U_Name")).AsString();
            r.warehouse = q.FieldByName(QStringLiteral("W_Name")).AsString();
            memberId = q.FieldByName(QStringLiteral("C_id")).AsString().trimmed();
        }
    }
    {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select s.P_ID, p.P_Name, s.T_P_Unit, s.T_P_Tm, s.dj, s.sl, s.dzl from StockChange s"
                                 " join PartBasic p on p.P_ID = s.P_ID where s.id = :v0 order by s.Auto_ID"));
        q.setParams(figures.number);
        q.OpenQuery();
        for (; !q.Eof(); q.Next()) {
            ReceiptLine l;
            l.code = q.FieldByName(QStringLiteral("P_ID")).AsString();
            l.name = q.FieldByName(QStringLiteral("P_Name")).AsString();
            l.unit = q.FieldByName(QStringLiteral("T_P_Unit")).AsString();
            l.barcode = q.FieldByName(QStringLiteral("T_P_Tm")).AsString();
            l.dj = money(q.FieldByName(QStringLiteral("dj")));
            l.sl = money(q.FieldByName(QStringLiteral("sl")));
            l.dzl = money(q.FieldByName(QStringLiteral("dzl")));
            l.zhj = LinePrice(l.dj, l.dzl);
            l.zje = LineAmount(l.dj, l.sl, l.dzl);
            r.lines << l;
        }
    }
    if (!memberId.isEmpty()) {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select m.M_ID, m.M_Name, m.M_Type, m.M_Consume, m.M_Money, m.M_Integral, m.M_Tel, m.M_Address,"
                                 " t.Dzl from Member m left join Member_Type t on t.M_T_Name = m.M_Type where m.M_ID = :v0"));
        q.setParams(memberId);
        q.OpenQuery();
        if (!q.IsEmpty()) {
            ReceiptMember m;
            m.id = q.FieldByName(QStringLiteral("M_ID")).AsString();
            m.name = q.FieldByName(QStringLiteral("M_Name")).AsString();
            m.type = q.FieldByName(QStringLiteral("M_Type")).AsString();
            m.tel = q.FieldByName(QStringLiteral("M_Tel")).AsString();
            m.address = q.FieldByName(QStringLiteral("M_Address")).AsString();
            m.discount = q.FieldByName(QStringLiteral("Dzl")).IsNull() ? Currency(1) : money(q.FieldByName(QStringLiteral("Dzl")));
            m.consume = money(q.FieldByName(QStringLiteral("M_Consume")));
            m.money = money(q.FieldByName(QStringLiteral("M_Money")));
            // whole points, an integer column on the server and on the file alike
            m.integral = Currency::fromInt(q.FieldByName(QStringLiteral("M_Integral")).AsInteger());
            r.member = m;
        }
    }
    return r;
}

std::optional<TicketFigures> SavedFigures(const QString &number)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select jf, SS_je, FK_Xj, FK_Czk, FK_Xyk, FK_Djq, FK_JF, XF_JF, YH_je from PJ_CK where id = :v0"));
    q.setParams(number);
    q.OpenQuery();
    if (q.IsEmpty()) return std::nullopt;
    TicketFigures f;
    f.number = number;
    f.points = int(money(q.FieldByName(QStringLiteral("jf"))).rounded(0).raw() / Currency::Scale);
    f.receivable = money(q.FieldByName(QStringLiteral("SS_je")));
    f.cash = money(q.FieldByName(QStringLiteral("FK_Xj")));
    f.storedValue = money(q.FieldByName(QStringLiteral("FK_Czk")));
    f.creditCard = money(q.FieldByName(QStringLiteral("FK_Xyk")));
    f.voucher = money(q.FieldByName(QStringLiteral("FK_Djq")));
    f.pointsPayment = money(q.FieldByName(QStringLiteral("FK_JF")));
    f.pointsUsed = int(money(q.FieldByName(QStringLiteral("XF_JF"))).rounded(0).raw() / Currency::Scale);
    f.discount = money(q.FieldByName(QStringLiteral("YH_je")));
    return f;
}

QByteArray DrawerPulse() { return QByteArray("\x1B\x70\x00\x3C\xFF", 5); }

QByteArray RawReceipt(const ReceiptRecord &r, const ReceiptSettings &s, const QByteArray &logo, const QByteArray &qrCode)
{
    Lines out;
    if (s.drawer) out.raw(DrawerPulse());
    for (int i = 0; i < s.copies; ++i) copy(out, r, s, logo, qrCode);
    return out.bytes();
}

QString ReceiptTemplate(int style)
{
    switch (style) {
    case Roll76: return QStringLiteral("POSXP");
    case DocumentStyle: return QStringLiteral("POSDJ");
    default: return {};
    }
}

QString ReceiptJobName(const QString &number) { return number + QStringLiteral(" 销售小票"); }

Report::ReportData ReceiptReportData(const ReceiptRecord &r, int style)
{
    Report::ReportData d;
    const TicketFigures &f = r.figures;
    d.setVariable(QStringLiteral("单号"), r.number);
    d.setVariable(QStringLiteral("经办人"), r.handler);
    d.setVariable(QStringLiteral("收银员"), r.cashier);
    if (style == DocumentStyle) d.setVariable(QStringLiteral("出货仓库"), r.warehouse);
    for (const ReceiptFigure &x : ReceiptFigures(r)) {
        d.setVariable(x.name, m2(x.value));
        d.setVariable(x.name + QStringLiteral("名称"), x.caption);
    }
    if (r.member) {
        const ReceiptMember &m = *r.member;
        d.setVariable(QStringLiteral("会员编号"), m.id);
        d.setVariable(QStringLiteral("会员姓名"), m.name);
        d.setVariable(QStringLiteral("会员类型"), m.type);
        d.setVariable(QStringLiteral("会员折扣"), DmServices::ShortText(m.discount));
        d.setVariable(QStringLiteral("累计消费"), m2(m.consume));
        d.setVariable(QStringLiteral("卡内余额"), m2(m.money));
        d.setVariable(QStringLiteral("会员积分"), m.integral.format(0));
        d.setVariable(QStringLiteral("本次积分"), QString::number(f.points));
        d.setVariable(QStringLiteral("联系电话"), m.tel);
        d.setVariable(QStringLiteral("联系地址"), m.address);
    }
    Report::DataSet lines;
    lines.columns = {QStringLiteral("P_ID"), QStringLiteral("P_Name"), QStringLiteral("T_P_Unit"), QStringLiteral("dj"),
                     QStringLiteral("sl"),   QStringLiteral("dzl"),    QStringLiteral("zhj"),      QStringLiteral("zje"),
                     QStringLiteral("T_P_Tm")};
    for (const ReceiptLine &l : r.lines)
        lines.rows << QStringList{l.code, l.name, l.unit, l.dj.toSqlText(), l.sl.toSqlText(), l.dzl.toSqlText(),
                                  l.zhj.toSqlText(), l.zje.toSqlText(), l.barcode};
    d.datasets.insert(QStringLiteral("lines"), lines);
    d.jobName = ReceiptJobName(r.number);
    return d;
}
}
