#pragma once
// Label printing without widgets: the label buffer of one run (DmServices::
// LabelRecords, records 1..1000), the barcode content rule, the label templates in
// BarCode/ and the data a label template reads. The preview side is
// core/reportui/labelprint.h.
#include "core/report/reportdata.h"
#include "core/report/reportmodel.h"
#include "core/base/labelrecords.h"
#include <QList>
#include <QStringList>

namespace Labels {
// Labels one run can hold (record 0 of the buffer is never used).
inline constexpr int Capacity = DmServices::LabelRecordCount - 1;

// The ten variables a label template reads, in the order of a label record.
const QStringList &VariableNames();

// Barcode content mode (Sys_Setup.Tm_lx): 0 the barcode only, 1 the goods code
// only, 2 the barcode, or the goods code when the barcode is empty.
// False when the item gets no label in that mode.
bool barcodeFor(int mode, const QString &barcode, const QString &code, QString *out);

// One item of a run: its record and how many labels of it.
struct Item {
    DmServices::LabelRecord record;
    int count = 0;
};
// The message refusing a run of `total` labels.
QString overCapacityText(qint64 total);
// Empties the whole buffer and writes `count` copies of each item from record 1
// on, in order. A run over the capacity is refused before anything is written (the
// buffer keeps the previous run) with overCapacityText. Returns the label count.
int fill(const QList<Item> &items, QString *error);

// The label data of records 1..count of the buffer: the data set "labels" with one
// column per variable name.
Report::ReportData data(int count);

// The goods among records 1..count whose barcode the template's barcode objects
// cannot draw in their symbology (an EAN-13 with a wrong check digit), one line
// each: "00012 可口可乐（6901234567890）". They print in Code 128 instead.
QStringList unprintableBarcodes(const Report::Template &t, int count);
// The warning naming them; empty when `goods` is.
QString unprintableText(const QStringList &goods);

// A label template is named by a plain file name ("40x30.xml") of BarCode/; a name
// with a folder part, "..", or anything that is not a plain name is refused.
bool isPlainFileName(const QString &name);
// The template file: BarCode/ of the data folder first, then beside the program.
// Empty when the name is not plain or neither folder holds it.
QString templatePath(const QString &name);
// Label templates (*.xml) of both folders, sorted, without duplicates.
QStringList templateNames();
// The folder new or edited label templates are saved in (data folder's BarCode/).
QString userFolder();
// Loads the named template; false with a message naming the file.
bool load(const QString &name, Report::Template *out, QString *error);

// A new, empty label template: A4 portrait, 10 mm margins, one label per row.
Report::Template blankTemplate();
}
