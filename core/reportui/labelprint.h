#pragma once
// Printing barcode labels from any form: the count prompt of one item or document
// line (the dialog TF_TM_Yn, built with the label forms of the main window and
// found through the form registry) and the preview of a filled label buffer.
//
//   if (!LabelPrint::available()) return;          // the label forms are not built
//   const int n = LabelPrint::askCount(this);      // 0: cancelled
//   QString why;
//   if (n > 0 && Labels::fill({{record, n}}, &why) >= 0) LabelPrint::showLabels(n, this);
#include <QString>

class QWidget;

namespace LabelPrint {
// The registered class of the count prompt.
inline const QString PromptClass = QStringLiteral("TF_TM_Yn");
// True when the count prompt is registered (callers enable their label buttons).
bool available();
// Shows the count prompt with `preset` in its count field; the count typed, or 0
// when the prompt was cancelled or is not available.
int askCount(QWidget *parent = nullptr, int preset = 3);
// Previews records 1..count of the label buffer with the label template chosen in
// the label settings. A count over the buffer's capacity, no chosen template or a
// template that cannot be read are told in a message and nothing is shown; false then.
bool showLabels(int count, QWidget *parent = nullptr);
}
