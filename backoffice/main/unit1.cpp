#include "backoffice/main/unit1.h"
#include "core/globals.h"
#include "core/ui/widgetstartupui.h"
#include <QLabel>
#include <QStatusBar>

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    resize(1024, 700);
}

TForm1::~TForm1() = default;

bool TForm1::FormCreate()
{
    m_dm = std::make_unique<TDM>();
    WidgetStartupUi ui;
    if (!m_dm->DataModuleCreate(ui)) return false;
    setWindowTitle(QStringLiteral("Korvex 进销存管理系统 - [%1]").arg(Globals::AccountSetName));
    m_status = new QLabel(QStringLiteral("账套：%1").arg(Globals::AccountSetName), this);
    statusBar()->addWidget(m_status);
    return true;
}
