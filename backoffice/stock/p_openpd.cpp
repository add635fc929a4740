#include "backoffice/stock/p_openpd.h"
#include "backoffice/stock/engine/stockcount.h"
#include "backoffice/stock/stockviewkit.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/myadoquery.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/queryform.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TF_OpenPD::TF_OpenPD(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_OpenPD"));
    setWindowTitle(QStringLiteral("打开盘点单"));
    resize(720, 420);
    auto *v = new QVBoxLayout(this);
    auto *f = new QHBoxLayout;
    AdvComboBox1 = new QComboBox(this);
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    AdvComboBox1->addItem(QStringLiteral("所有仓库"));
    AdvComboBox1->addItems(Globals::UserWareList);
    AdvComboBox2 = new QComboBox(this);
    AdvComboBox2->setObjectName(QStringLiteral("AdvComboBox2"));
    AdvComboBox2->addItem(QStringLiteral("所有"));
    AdvComboBox2->addItems(StockCount::OperatorNames());
    CheckBox1 = new QCheckBox(QStringLiteral("盘点时间"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit *d : {DateTimePicker1, DateTimePicker2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        d->setEnabled(false);
    }
    SpeedButton1 = QuickPicks::button(this, DateTimePicker1, DateTimePicker2, QuickPicks::Days, [this] { Query(); });
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setEnabled(false);
    f->addWidget(new QLabel(QStringLiteral("盘点仓库："), this));
    f->addWidget(AdvComboBox1);
    f->addWidget(new QLabel(QStringLiteral("操作员："), this));
    f->addWidget(AdvComboBox2);
    f->addWidget(CheckBox1);
    f->addWidget(DateTimePicker1);
    f->addWidget(new QLabel(QStringLiteral("至"), this));
    f->addWidget(DateTimePicker2);
    f->addWidget(SpeedButton1);
    f->addStretch();
    v->addLayout(f);
    DBGridEh1 = new TKvGrid(this);
    using C = KvGridColumn;
    DBGridEh1->setColumns({C(QStringLiteral("PD_ID"), QStringLiteral("单据号"), C::Text, 150),
                           C(QStringLiteral("Date_Time"), QStringLiteral("日期"), C::Text, 90),
                           C(QStringLiteral("W_Name"), QStringLiteral("盘点仓库"), C::Text, 100),
                           C(QStringLiteral("U_Name"), QStringLiteral("操作员"), C::Text, 80),
                           C(QStringLiteral("Personnel_Name"), QStringLiteral("经办人"), C::Text, 80)});
    v->addWidget(DBGridEh1, 1);
    QList<QPushButton *> b;
    v->addLayout(StockViewKit::buttonRow(this, {{"Button1", "查询(F2)"}, {"Button2", "删除(F3)"}, {"Button3", "选中(F4)"},
                                                {"Button4", "退出(Esc)"}}, b));
    Button1 = b[0];
    Button2 = b[1];
    Button3 = b[2];
    Button4 = b[3];
    connect(Button1, &QPushButton::clicked, this, &TF_OpenPD::Query);
    connect(Button2, &QPushButton::clicked, this, &TF_OpenPD::DeleteClick);
    connect(Button3, &QPushButton::clicked, this, &TF_OpenPD::ChooseClick);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvComboBox1, &QComboBox::currentIndexChanged, this, &TF_OpenPD::Query);
    connect(AdvComboBox2, &QComboBox::currentIndexChanged, this, &TF_OpenPD::Query);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        DateTimePicker1->setEnabled(on);
        DateTimePicker2->setEnabled(on);
        SpeedButton1->setEnabled(on);
        Query();
    });
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] { if (CheckBox1->isChecked()) Query(); });
    connect(DateTimePicker2, &QDateEdit::dateChanged, this, [this] { if (CheckBox1->isChecked()) Query(); });
    connect(DBGridEh1, &TKvGrid::rowDoubleClicked, this, [this](int) { ChooseClick(); });
    DBGridEh1->view()->installEventFilter(this);
    DBGridEh1->view()->setFocus();
}

void TF_OpenPD::Query()
{
    StockCount::ListFilter f;
    f.warehouse = AdvComboBox1->currentIndex() <= 0 ? QStringLiteral("") : AdvComboBox1->currentText();
    f.operatorName = AdvComboBox2->currentIndex() <= 0 ? QStringLiteral("") : AdvComboBox2->currentText();
    f.byDate = CheckBox1->isChecked();
    f.from = DateTimePicker1->date();
    f.to = DateTimePicker2->date();
    f.chainId = Globals::CurrentChainId;
    TMyADOQuery q;
    StockCount::OpenSheets(q, f);
    DBGridEh1->model()->load(q);
    if (DBGridEh1->rowCount() > 0) DBGridEh1->setCurrentRow(DBGridEh1->sourceRow(0));
}

void TF_OpenPD::DeleteClick()
{
    if (DBGridEh1->rowCount() == 0 || DBGridEh1->currentRow() < 0) return;
    if (!Msg::question(QStringLiteral("是否要删除该单据?"))) return;
    StockCount::DeleteSheet(DBGridEh1->currentValue(QStringLiteral("W_Name")).toString(),
                            DBGridEh1->currentValue(QStringLiteral("PD_ID")).toString());
    Query();
}

void TF_OpenPD::ChooseClick()
{
    if (DBGridEh1->rowCount() == 0 || DBGridEh1->currentRow() < 0) return;
    Number = DBGridEh1->currentValue(QStringLiteral("PD_ID")).toString();
    Date = DBGridEh1->currentValue(QStringLiteral("Date_Time")).toString();
    Warehouse = DBGridEh1->currentValue(QStringLiteral("W_Name")).toString();
    Handler = DBGridEh1->currentValue(QStringLiteral("Personnel_Name")).toString();
    accept();
}

void TF_OpenPD::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F2: Query(); break;
    case Qt::Key_F3: DeleteClick(); break;
    case Qt::Key_F4: ChooseClick(); break;
    default: QDialog::keyPressEvent(e); return;
    }
    e->accept();
}

bool TF_OpenPD::eventFilter(QObject *o, QEvent *e)
{
    if (o == DBGridEh1->view() && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            ChooseClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
