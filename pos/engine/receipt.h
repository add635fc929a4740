#pragma once
// The receipt of a saved counter sale: the settings that shape it (SysSetup.ini
// [F_xp] and [xp]), the record read back from the working connection by the
// receipt's number (head, lines, the document's own member), and the two outputs:
// the raw 58 mm receipt as printer bytes, and the data the 76 mm and document
// templates print.
#include "core/base/currency.h"
#include "core/report/reportdata.h"
#include "pos/engine/counterdevices.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace Pos {

// Receipt styles ([F_xp] RadioButton1).
enum ReceiptStyle { NoReceipt = 0, Roll76 = 1, DocumentStyle = 2, Raw58 = 3 };

struct ReceiptSettings {
    int style = NoReceipt;       // [F_xp] RadioButton1
    QString printer;             // [F_xp] Print_Name
    QString title1, title2;      // [F_xp] bt1, bt2
    QString footer1, footer2;    // [F_xp] jz1, jz2
    int blankLines = 10;         // [F_xp] kh
    bool drawer = false;         // [F_xp] qx
    int copies = 1;              // [F_xp] fs
    bool logo = false;           // [xp] CheckBox2
    QString logoFile;            // [xp] AdvEdit11
    bool qrCode = false;         // [xp] CheckBox3
    QString qrCodeFile;          // [xp] AdvEdit12
    // The settings of SysSetup.ini, a missing key reading as its default.
    static ReceiptSettings Read();
    // Writes the raw-receipt keys (all but the style, which is stored on its own); a
    // picture's file name is stored empty when the picture is off. False when the
    // file did not take them (read back differently).
    bool Write() const;
    static void WriteStyle(int style);
};

struct ReceiptLine {
    QString code, name, unit, barcode; // P_ID, P_Name, T_P_Unit, T_P_Tm
    Currency dj, sl, dzl;
    Currency zhj, zje;                 // dj × dzl, dj × dzl × sl, rounded to two decimals (LineAmount)
};

struct ReceiptMember {
    QString id, name, type, tel, address;
    Currency discount;                 // Member_Type.Dzl
    Currency consume, money, integral; // after the sale
};

struct ReceiptRecord {
    QString number, dateTime, handler, cashier, warehouse;
    QList<ReceiptLine> lines;
    std::optional<ReceiptMember> member; // the document's member (PJ_CK.C_id)
    TicketFigures figures;
    // Amount received: receivable + change, a change below 0 counting as 0.
    Currency change() const;
    Currency received() const { return figures.receivable + change(); }
    // A return: the amount due is below 0, money went back to the customer.
    bool refund() const { return figures.receivable < Currency(); }
};

// The receipt's money figures, in the order printed, as the checkout showed them: on
// a return what went back to the customer, as positive amounts under the return's
// captions (实退金额, 现金退款 ...). `name` is the template variable of the amount
// ("现金付款"); the variable `name` + "名称" holds its caption.
struct ReceiptFigure {
    QString name, caption;
    Currency value;
};
QList<ReceiptFigure> ReceiptFigures(const ReceiptRecord &r);

// The record of receipt `figures.number` from the working connection (server or
// offline file). Throws DbError on a database error.
ReceiptRecord ReadReceipt(const TicketFigures &figures);
// The figures a saved receipt carries in its head (PJ_CK), the change as 0: what a
// reprint prints. nullopt when there is no such receipt.
std::optional<TicketFigures> SavedFigures(const QString &number);

// The raw receipt: the drawer pulse when set, then `copies` copies of 32 columns in
// GB18030, every line ended by a line feed; `logo` and `qrCode` are the bit-image
// sequences to print at the top and the end (empty: none).
QByteArray RawReceipt(const ReceiptRecord &r, const ReceiptSettings &s, const QByteArray &logo = {},
                      const QByteArray &qrCode = {});
// The pulse that opens the cash drawer.
QByteArray DrawerPulse();

// The variables and the line set ("lines") of the 76 mm (style 1) and the document
// (style 2) templates. The company block is added by the caller for style 2.
Report::ReportData ReceiptReportData(const ReceiptRecord &r, int style);
// The print queue's name of a receipt's job: "LS2024051703-0001 销售小票".
QString ReceiptJobName(const QString &number);
// The template file of a style ("POSXP", "POSDJ"); empty for the others.
QString ReceiptTemplate(int style);
}
