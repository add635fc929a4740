#include "backoffice/documents/p_sl.h"
#include "core/admin/sysparams.h"
#include "core/base/msg.h"
#include "core/formkit/columnlength.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

TF_sl::TF_sl(const Setup &setup, QWidget *parent) : QDialog(parent), m_setup(setup)
{
    setObjectName(QStringLiteral("F_sl"));
    setWindowTitle(QStringLiteral("输入商品数量"));
    auto *lay = new QVBoxLayout(this);

    GroupBox1 = new QGroupBox(QStringLiteral("商品信息"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *facts = new QFormLayout(GroupBox1);
    auto label = [&](const char *name, const QString &text) {
        auto *l = new QLabel(text, GroupBox1);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Label2 = label("Label2", setup.code);
    Label4 = label("Label4", setup.name);
    Label6 = label("Label6", setup.spec);
    Label8 = label("Label8", setup.model);
    facts->addRow(QStringLiteral("商品编码："), Label2);
    facts->addRow(QStringLiteral("商品名称："), Label4);
    facts->addRow(QStringLiteral("规    格："), Label6);
    facts->addRow(QStringLiteral("型    号："), Label8);
    lay->addWidget(GroupBox1);

    auto *form = new QFormLayout;
    ColumnComboBox1 = new QComboBox(this);
    ColumnComboBox1->setObjectName(QStringLiteral("ColumnComboBox1"));
    // rows: kind, unit name, conversion note; the unit name is what the box shows
    ColumnComboBox1->addItem(setup.mainUnit, QStringLiteral("主单位"));
    ColumnComboBox1->setItemData(0, QStringLiteral("主单位  %1").arg(setup.mainUnit), Qt::ToolTipRole);
    if (!setup.auxUnit.isEmpty()) {
        ColumnComboBox1->addItem(setup.auxUnit, QStringLiteral("辅助单位"));
        ColumnComboBox1->setItemData(1, QStringLiteral("辅助单位  %1  %2").arg(setup.auxUnit, setup.auxUnitNote), Qt::ToolTipRole);
    }
    ColumnComboBox1->setCurrentIndex(qBound(0, setup.unitRow, ColumnComboBox1->count() - 1));
    form->addRow(QStringLiteral("单位："), ColumnComboBox1);

    AdvEdit2 = new TDecimalEdit(SysParams::moneyDecimals(), this);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit2->setValue(DocLines::enteredPrice(setup.price));
    AdvEdit2->setEnabled(setup.priceEnabled);
    SpeedButton10 = new QToolButton(this);
    SpeedButton10->setObjectName(QStringLiteral("SpeedButton10"));
    SpeedButton10->setText(QStringLiteral("选择其它价格"));
    SpeedButton10->setVisible(setup.otherPricesButton);
    SpeedButton10->setEnabled(setup.priceEnabled);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    for (const auto &p : setup.otherPrices) {
        QAction *a = PopupMenu1->addAction(QStringLiteral("%1：%2").arg(p.name, p.price.format(2)));
        a->setData(QVariant::fromValue(p.price));
        connect(a, &QAction::triggered, this, [this, a] { AdvEdit2->setValue(DocLines::enteredPrice(a->data().value<Currency>())); });
    }
    auto *priceRow = new QHBoxLayout;
    priceRow->addWidget(AdvEdit2);
    priceRow->addWidget(SpeedButton10);
    PriceLabel = new QLabel(setup.priceLabel, this);
    PriceLabel->setObjectName(QStringLiteral("PriceLabel"));
    form->addRow(PriceLabel, priceRow);

    AdvEdit3 = new TDecimalEdit(3, this);
    AdvEdit3->setObjectName(QStringLiteral("AdvEdit3"));
    AdvEdit3->setValue(DocLines::enteredQuantity(setup.quantity));
    form->addRow(QStringLiteral("数量："), AdvEdit3);

    AdvEdit1 = new TDecimalEdit(3, this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setValue(setup.showRate ? DocLines::enteredRate(setup.rate) : Currency(1));
    AdvEdit1->setEnabled(setup.rateEnabled);
    auto *rateLabel = new QLabel(QStringLiteral("折扣率："), this);
    form->addRow(rateLabel, AdvEdit1);
    AdvEdit1->setVisible(setup.showRate);
    rateLabel->setVisible(setup.showRate);

    AdvEdit4 = new QLineEdit(this);
    AdvEdit4->setObjectName(QStringLiteral("AdvEdit4"));
    AdvEdit4->setReadOnly(true);
    AdvEdit4->setFocusPolicy(Qt::NoFocus);
    form->addRow(QStringLiteral("总金额："), AdvEdit4);

    AdvEdit5 = new QLineEdit(setup.note, this);
    AdvEdit5->setObjectName(QStringLiteral("AdvEdit5"));
    // a line's note goes to the work line, a held document and the journal
    ColumnLength::limit(AdvEdit5, DocLines::noteColumns());
    form->addRow(QStringLiteral("备注："), AdvEdit5);
    lay->addLayout(form);

    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("保存(F5)"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {Button1, Button2}) b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    lay->addLayout(buttons);

    connect(AdvEdit2, &QLineEdit::textChanged, this, &TF_sl::AdvEdit2Change);
    connect(AdvEdit3, &QLineEdit::textChanged, this, &TF_sl::AdvEdit2Change);
    connect(AdvEdit1, &QLineEdit::textChanged, this, &TF_sl::AdvEdit2Change);
    // the operator's choice only: selecting a row from code changes nothing
    connect(ColumnComboBox1, qOverload<int>(&QComboBox::activated), this, &TF_sl::ColumnComboBox1Change);
    connect(SpeedButton10, &QToolButton::clicked, this, &TF_sl::SpeedButton10Click);
    connect(Button1, &QPushButton::clicked, this, &TF_sl::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_sl::Button2Click);
    for (QWidget *w : {static_cast<QWidget *>(ColumnComboBox1), static_cast<QWidget *>(AdvEdit2),
                       static_cast<QWidget *>(AdvEdit3), static_cast<QWidget *>(AdvEdit1), static_cast<QWidget *>(AdvEdit5)})
        w->installEventFilter(this);
    AdvEdit2Change();
    AdvEdit3->setFocus();
    AdvEdit3->selectAll();
}

void TF_sl::AdvEdit2Change()
{
    // each factor as shown: price at the money decimals, quantity and rate at three
    const Currency total = DocLines::product3(DocLines::enteredPrice(AdvEdit2->value()), DocLines::enteredQuantity(AdvEdit3->value()),
                                              m_setup.showRate ? DocLines::enteredRate(AdvEdit1->value()) : Currency(1));
    AdvEdit4->setText(total.format(SysParams::moneyDecimals()));
}

void TF_sl::ColumnComboBox1Change(int row)
{
    AdvEdit2->setValue(DocLines::enteredPrice(DocLines::priceForUnitRow(row, m_setup.mainUnitPrice, m_setup.auxUnitPrice)));
}

void TF_sl::SpeedButton10Click()
{
    PopupMenu1->popup(SpeedButton10->mapToGlobal(QPoint(0, SpeedButton10->height())));
}

void TF_sl::Button1Click()
{
    const QString refusal = DocLines::rateRefusal(DocLines::enteredRate(AdvEdit1->value()));
    if (!refusal.isEmpty()) {
        Msg::information(refusal);
        AdvEdit1->setFocus();
        return;
    }
    accept();
}

void TF_sl::Button2Click() { reject(); }

TF_sl::Result TF_sl::line() const
{
    Result r;
    r.price = DocLines::enteredPrice(AdvEdit2->value());
    r.quantity = DocLines::enteredQuantity(AdvEdit3->value());
    r.rate = m_setup.showRate ? DocLines::enteredRate(AdvEdit1->value()) : Currency(1);
    r.note = AdvEdit5->text();
    r.unitRow = ColumnComboBox1->currentIndex();
    r.unit = ColumnComboBox1->currentText();
    return r;
}

std::optional<TF_sl::Result> TF_sl::ask(const Setup &setup, QWidget *parent)
{
    TF_sl d(setup, parent);
    if (Modal::exec(&d) != QDialog::Accepted) return std::nullopt;
    return d.line();
}

bool TF_sl::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    const int key = static_cast<QKeyEvent *>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return QDialog::eventFilter(o, e);
    auto go = [](QWidget *w) {
        w->setFocus();
        if (auto *l = qobject_cast<QLineEdit *>(w)) l->selectAll();
        return true;
    };
    if (o == ColumnComboBox1) return go(AdvEdit2->isEnabled() ? static_cast<QWidget *>(AdvEdit2) : AdvEdit3);
    if (o == AdvEdit2) return go(AdvEdit3);
    if (o == AdvEdit3) return go(m_setup.showRate && AdvEdit1->isEnabled() ? static_cast<QWidget *>(AdvEdit1) : AdvEdit5);
    if (o == AdvEdit1) return go(AdvEdit5);
    if (o == AdvEdit5) {
        Button1Click();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TF_sl::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5) {
        Button1Click();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}
