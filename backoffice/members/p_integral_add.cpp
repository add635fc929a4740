#include "backoffice/members/p_integral_add.h"
#include "core/formkit/formguard.h"
#include "backoffice/members/engine/memberstore.h"
#include "backoffice/members/inforows.h"
#include "core/base/msg.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/formkit/adminformkit.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/listboxes.h"
#include "core/formkit/saveexitrow.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TIntegralDialog::TIntegralDialog(bool deduct, QWidget *parent) : QDialog(parent), m_deduct(deduct)
{
    setObjectName(deduct ? QStringLiteral("F_Integral_Dec") : QStringLiteral("F_Integral_Add"));
    setWindowTitle(deduct ? QStringLiteral("会员积分减少") : QStringLiteral("会员积分增加"));
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    const QList<QLabel *> info = addInfoRows(f, this, {"会员卡号：", "会员姓名：", "累计消费：", "当前积分："});
    Label5 = info[0];
    Label6 = info[1];
    Label7 = info[2];
    Label8 = info[3];
    AdvEdit1 = new QLineEdit(QStringLiteral("0"), this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setValidator(new QIntValidator(0, 999999999, AdvEdit1));
    f->addRow(deduct ? QStringLiteral("积分减少：") : QStringLiteral("积分增加："), AdvEdit1);
    AdvEdit2 = new QLineEdit(this);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit2->setReadOnly(true);
    AdvEdit2->installEventFilter(this);
    f->addRow(QStringLiteral("剩余积分："), AdvEdit2);
    auto *remark = new QHBoxLayout;
    AdvComboBox1 = new QComboBox(this);
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    AdvComboBox1->setEditable(true);
    AdvComboBox1->lineEdit()->setMaxLength(250);
    SpeedButton1 = ListBoxes::listButton(this, "SpeedButton1", QStringLiteral("..."), QStringLiteral("编辑备注信息"));
    remark->addWidget(AdvComboBox1, 1);
    remark->addWidget(SpeedButton1);
    f->addRow(QStringLiteral("积分备注："), remark);
    v->addLayout(f);
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *pv = new QVBoxLayout(Panel2);
    pv->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(Panel2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    pv->addWidget(Memo1);
    auto *ph = new QHBoxLayout;
    ph->addStretch();
    Button3 = new QPushButton(QStringLiteral("保存"), Panel2);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4 = new QPushButton(QStringLiteral("退出"), Panel2);
    Button4->setObjectName(QStringLiteral("Button4"));
    ph->addWidget(Button3);
    ph->addWidget(Button4);
    pv->addLayout(ph);
    Panel2->hide();
    v->addWidget(Panel2);
    const SaveExitRow row = SaveExitRow::add(this, v, [this] { Button1Click(); }, QStringLiteral("保存(F5)"), QStringLiteral("退出(Esc)"));
    Button1 = row.save;
    Button2 = row.exit;

    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select coalesce(%1,'') from Sys_Setup").arg(presetColumn()));
    q.OpenQuery();
    if (!q.IsEmpty()) AdvComboBox1->addItems(q.Fields(0).AsString().split(u'\n', Qt::SkipEmptyParts).replaceInStrings(QStringLiteral("\r"), QString()));
    AdvComboBox1->setCurrentIndex(-1);
    connect(AdvEdit1, &QLineEdit::textChanged, this, &TIntegralDialog::AdvEdit1Change);
    connect(SpeedButton1, &QToolButton::clicked, this, &TIntegralDialog::SpeedButton1Click);
    connect(Button3, &QPushButton::clicked, this, &TIntegralDialog::Button3Click);
    connect(Button4, &QPushButton::clicked, Panel2, &QWidget::hide);
    EnterMovesOn::install(this)->setAction(AdvEdit1, [this] { AdvComboBox1->setFocus(); });
    AdvEdit1->setFocus();
    AdvEdit1->selectAll();
}

QString TIntegralDialog::presetColumn() const { return m_deduct ? QStringLiteral("jfbz_dec") : QStringLiteral("jfbz_add"); }

void TIntegralDialog::setMember(const QString &id, const QString &name, const QString &consume, int points)
{
    m_id = id;
    m_points = points;
    Label5->setText(id);
    Label6->setText(name);
    Label7->setText(consume + QStringLiteral("元"));
    Label8->setText(QString::number(points) + QStringLiteral("分"));
    AdvEdit1Change();
}

void TIntegralDialog::AdvEdit1Change()
{
    const int n = AdvEdit1->text().toInt();
    AdvEdit2->setText(QString::number(m_deduct ? m_points - n : m_points + n));
}

bool TIntegralDialog::eventFilter(QObject *o, QEvent *e)
{
    // the points left are shown, never typed into
    if (o == AdvEdit2 && e->type() == QEvent::FocusIn) AdvEdit1->setFocus();
    return QDialog::eventFilter(o, e);
}


void TIntegralDialog::SpeedButton1Click()
{
    QStringList items;
    for (int i = 0; i < AdvComboBox1->count(); ++i) items << AdvComboBox1->itemText(i);
    Memo1->setPlainText(items.join(u'\n'));
    Panel2->show();
    Memo1->setFocus();
}

void TIntegralDialog::Button3Click()
{
    const QString text = Memo1->toPlainText().trimmed();
    const QString current = AdvComboBox1->currentText();
    AdvComboBox1->clear();
    AdvComboBox1->addItems(text.split(u'\n', Qt::SkipEmptyParts));
    AdvComboBox1->setCurrentText(current);
    if (!FormGuard::run(this, [&] {
        DMx::ExeSQL(QStringLiteral("update Sys_Setup set %1=:v0").arg(presetColumn()), {text});
    }, {.errorCaption = QStringLiteral("保存失败")})) return;
    Panel2->hide();
}

void TIntegralDialog::Button1Click()
{
    const int n = AdvEdit1->text().toInt();
    if (m_deduct && n > m_points) {
        Msg::information(QStringLiteral("会员积分小于要减少的积分，请重新输入！"));
        AdvEdit1->setFocus();
        return;
    }
    if (!FormGuard::run(this, [&] {
        Members::Store().AdjustPoints(m_id, m_deduct ? -n : n, AdvComboBox1->currentText());
    }, {.errorCaption = QStringLiteral("保存失败")})) return;
    accept();
}
