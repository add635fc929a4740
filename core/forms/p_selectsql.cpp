#include "core/forms/p_selectsql.h"
#include "core/base/msg.h"
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TF_SelectSQL::TF_SelectSQL(const ServerSettings &settings, bool showPort, TryConnect tryConnect, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_tryConnect(std::move(tryConnect))
{
    setObjectName(QStringLiteral("F_SelectSQL"));
    setWindowTitle(QStringLiteral("选择服务器"));
    auto *grid = new QGridLayout(this);
    AdvComboBox3 = new QComboBox(this);
    AdvComboBox3->setObjectName(QStringLiteral("AdvComboBox3"));
    AdvComboBox3->setEditable(true);
    AdvComboBox3->setEditText(settings.host);
    AdvComboBox3->setEnabled(false);
    AdvEdit2 = new QLineEdit(QString::number(settings.port), this);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit2->setValidator(new QIntValidator(1, 65535, AdvEdit2));
    AdvEdit2->setMaximumWidth(70);
    AdvEdit2->setVisible(showPort);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setEchoMode(QLineEdit::Password);
    grid->addWidget(new QLabel(QStringLiteral("服务器名称："), this), 0, 0);
    grid->addWidget(AdvComboBox3, 0, 1);
    grid->addWidget(AdvEdit2, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("数据库密码："), this), 1, 0);
    grid->addWidget(AdvEdit1, 1, 1, 1, showPort ? 2 : 1);
    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("保存"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 2, 0, 1, 3);
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TF_SelectSQL::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_SelectSQL::Button2Click);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_SelectSQL::Button1Click);
    connect(AdvEdit2, &QLineEdit::returnPressed, this, &TF_SelectSQL::Button1Click);
    AdvEdit1->setFocus();
}

void TF_SelectSQL::Button1Click()
{
    ServerSettings s = m_settings;
    s.host = AdvComboBox3->currentText().trimmed();
    if (AdvEdit2->isVisible() || !AdvEdit2->isHidden()) s.port = AdvEdit2->text().trimmed().toInt();
    s.password = AdvEdit1->text().trimmed();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString err = m_tryConnect ? m_tryConnect(s) : QString();
    QApplication::restoreOverrideCursor();
    if (!err.isEmpty()) {
        Msg::error(err, QStringLiteral("连接失败"));
        AdvEdit1->setFocus();
        return;
    }
    m_settings = s;
    accept();
}

void TF_SelectSQL::Button2Click() { reject(); }
