#pragma once
// Our template file format: XML, all lengths in millimetres.
//
//   <report version="1" pageWidth="210" pageHeight="297" marginLeft="10" ...>
//     <band kind="title" height="30">
//       <text x="0" y="0" w="190" h="10" font="黑体" size="16" bold="1" align="center">[单位名称]</text>
//       <money x=".." ...>[SUM(lines.zje)]</money>
//       <line x="0" y="9" w="190" h="0" width="0.3"/>
//       <frame .../> <picture name="Picture1" .../> <barcode symbology="code128" ...>[条码]</barcode>
//       <qrcode ...>[网址]</qrcode>
//     </band>
//     <band kind="data" dataset="lines" height="7">...</band>
//   </report>
//
// A label template adds labelColumns="3" (labels across), and optionally
// labelWidth, labelGapX and labelGapY, to the report element; its data band is one
// label.
#include "core/report/reportmodel.h"
#include <QString>

namespace Report {
// Reads a template file; false with a Chinese error text on failure.
bool loadTemplate(const QString &path, Template *out, QString *error);
bool parseTemplate(const QByteArray &xml, Template *out, QString *error);
QByteArray templateToXml(const Template &t);
bool saveTemplate(const QString &path, const Template &t, QString *error);
}
