#include "backoffice/main/p_set_updatedb.h"
#include "backoffice/main/longwork.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/schemaupgrade.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/waitcursor.h"
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_SET_UpdateDB)

TF_SET_UpdateDB::TF_SET_UpdateDB(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_SET_UpdateDB"));
    setWindowTitle(QStringLiteral("升级数据库"));
    auto *v = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("提示：在程序的使用当中如果遇到缺少某个字段，\n\n或者其它的导常错误，可以使用该功能。在升级\n\n数据库时可能需要较长时间，请耐心等待。"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    v->addWidget(Label1);
    Button1 = new QPushButton(QStringLiteral("开始升级数据库"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    v->addWidget(Button1, 0, Qt::AlignHCenter);
    connect(Button1, &QPushButton::clicked, this, &TF_SET_UpdateDB::Button1Click);
}

void TF_SET_UpdateDB::Button1Click()
{
    QStringList failed;
    Button1->setEnabled(false);
    {
        WaitCursor wait;
        LongWork work(this, QStringLiteral("正在升级数据库，请耐心等待…"));
        for (int step = 0; step <= SchemaUpgrade::CurrentVersion; ++step) {
            work.progress(step * 100 / (SchemaUpgrade::CurrentVersion + 1), QStringLiteral("正在升级数据库：第 %1 步").arg(step));
            try {
                if (!SchemaUpgrade::RunUpgradeStep(step)) failed << QString::number(step);
            } catch (const DbError &e) {
                failed << QStringLiteral("%1（%2）").arg(step).arg(e.message());
            }
        }
    }
    Button1->setEnabled(true);
    if (failed.isEmpty()) Msg::information(QStringLiteral("升级数据库完成！"));
    else Msg::warning(QStringLiteral("升级数据库未全部完成，以下步骤出错：") + failed.join(QStringLiteral("、")));
}
