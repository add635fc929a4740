#include "core/reportui/labelprint.h"
#include "core/base/msg.h"
#include "core/base/settingsfiles.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include "core/report/labels.h"
#include "core/reportui/reportpreview.h"
#include <QDialog>
#include <QFileInfo>
#include <memory>

namespace LabelPrint {

bool available() { return FunctionRegistry::has(PromptClass); }

int askCount(QWidget *parent, int preset)
{
    std::unique_ptr<QWidget> w(FunctionRegistry::create(PromptClass, parent));
    auto *dlg = qobject_cast<QDialog *>(w.get());
    if (!dlg) return 0;
    dlg->setProperty("count", preset);
    if (Modal::exec(dlg) != QDialog::Accepted) return 0;
    return std::max(0, dlg->property("count").toInt());
}

bool showLabels(int count, QWidget *parent)
{
    if (count > Labels::Capacity) {
        Msg::warning(Labels::overCapacityText(count));
        return false;
    }
    const QString name = SettingsFiles::labelTemplate();
    if (name.trimmed().isEmpty()) {
        Msg::warning(QStringLiteral("还没有选择条码报表，请先在“条码设置”中选择！"));
        return false;
    }
    Report::Template t;
    QString error;
    if (!Labels::load(name, &t, &error)) {
        Msg::error(error);
        return false;
    }
    if (const QString refused = Labels::unprintableText(Labels::unprintableBarcodes(t, count)); !refused.isEmpty())
        Msg::warning(refused);
    Report::ReportData labels = Labels::data(count);
    labels.jobName = QStringLiteral("条码标签 %1").arg(QFileInfo(name).completeBaseName());
    ReportPreview::show(t, labels, parent);
    return true;
}
}
