#include "pos/ui/p_jb.h"
#include "core/base/msg.h"
#include "core/formkit/waitcursor.h"
#include "core/report/reportpaint.h"
#include "core/reportui/documentprinter.h"
#include "pos/engine/pos_dm.h"
#include "pos/ui/formpos.h"
#include "pos/ui/p_login.h"
#include "pos/ui/shiftui.h"
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Pos {
namespace {
const Handover::Layout kLayouts[3] = {Handover::Layout::Totals, Handover::Layout::Summary, Handover::Layout::Lines};
}

TF_jb::TF_jb(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_jb"));
    setWindowTitle(QStringLiteral("交班统计"));
    resize(640, 600);
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("当班时间："), this));
    DateTimePicker1 = ShiftUi::DateTimePicker(this, QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = ShiftUi::DateTimePicker(this, QStringLiteral("DateTimePicker2"));
    top->addWidget(DateTimePicker1);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(DateTimePicker2);
    Button5 = new QPushButton(QStringLiteral("选择查询时间(F3)"), this);
    top->addWidget(Button5);
    top->addStretch();
    v->addLayout(top);
    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("统计(F5)"), this);
    Button2 = new QPushButton(QStringLiteral("打印(F7)"), this);
    Button3 = new QPushButton(QStringLiteral("交班(F8)"), this);
    Button4 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    for (QPushButton *b : {Button1, Button2, Button3, Button4, Button5}) b->setAutoDefault(false);
    for (QPushButton *b : {Button1, Button2, Button3, Button4}) buttons->addWidget(b);
    buttons->addStretch();
    v->addLayout(buttons);
    PageControl1 = new QTabWidget(this);
    const QStringList captions{QStringLiteral("综合数据"), QStringLiteral("销售汇总"), QStringLiteral("销售明细")};
    for (int i = 0; i < 3; ++i) {
        auto *scroll = new QScrollArea(PageControl1);
        scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        scroll->setBackgroundRole(QPalette::Dark);
        m_pages[i] = new QLabel(scroll);
        scroll->setWidget(m_pages[i]);
        PageControl1->addTab(scroll, captions[i]);
    }
    v->addWidget(PageControl1, 1);
    Button2->setEnabled(false);
    Button5->setMenu(ShiftUi::PickMenu(this, [this](Shift::Pick p) {
        const Shift::Window w = Shift::ShiftPick(p, QDateTime::currentDateTime());
        ShiftUi::SetPicker(DateTimePicker1, w.from);
        ShiftUi::SetPicker(DateTimePicker2, w.to);
        Button1Click();
    }));
    connect(Button1, &QPushButton::clicked, this, &TF_jb::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_jb::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TF_jb::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    ShiftUi::TabKeys(this, PageControl1);
    LoadFormPos(this);
    const QDateTime now = QDateTime::currentDateTime();
    ShiftUi::SetPicker(DateTimePicker1, Shift::ShiftStart(now));
    if (!DateTimePicker1->dateTime().isValid()) DateTimePicker1->setDateTime(now);
    DateTimePicker2->setDateTime(now);
    PageControl1->setCurrentIndex(0);
    Button1Click();
}

void TF_jb::Button1Click()
{
    WaitCursor wait;
    m_figures = Handover::Figures::Compute(DM()->state().CurrentUserName,
                                           {ShiftUi::PickerText(DateTimePicker1), ShiftUi::PickerText(DateTimePicker2)});
    const Handover::Family family = Handover::FamilyOf(Handover::ReceiptStyle());
    for (int i = 0; i < 3; ++i) {
        m_data[i] = Handover::Data(kLayouts[i], m_figures);
        QString error;
        if (!Handover::Load(kLayouts[i], family, m_data[i], &m_templates[i], &error)) {
            m_docs[i] = {};
            m_pages[i]->setText(error);
            m_pages[i]->adjustSize();
            continue;
        }
        m_docs[i] = Report::layout(m_templates[i], m_data[i]);
        showPages(i);
    }
    Button2->setEnabled(true);
}

void TF_jb::showPages(int tab)
{
    const Report::Document &doc = m_docs[tab];
    QList<QImage> images;
    int width = 0, height = 0;
    for (int p = 0; p < doc.pageCount(); ++p) {
        images << Report::renderPage(doc, p, 96);
        width = std::max(width, int(images.last().width()));
        height += images.last().height() + 8;
    }
    QImage all(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    all.fill(Qt::darkGray);
    QPainter painter(&all);
    int y = 0;
    for (const QImage &img : images) {
        painter.drawImage(0, y, img);
        y += img.height() + 8;
    }
    painter.end();
    m_pages[tab]->setPixmap(QPixmap::fromImage(all));
    m_pages[tab]->adjustSize();
}

void TF_jb::Button2Click()
{
    const int tab = PageControl1->currentIndex();
    // the layout of the style set now, as "统计" would show it
    const Handover::Family family = Handover::FamilyOf(Handover::ReceiptStyle());
    Report::Template t;
    QString error;
    if (!Handover::Load(kLayouts[tab], family, m_data[tab], &t, &error)) {
        Msg::error(error);
        return;
    }
    DocumentPrinter printer(this);
    printer.setDirect(true);
    printer.Output(t, m_data[tab]);
}

void TF_jb::keyPressEvent(QKeyEvent *e)
{
    if (ShiftUi::PressFocusedButton(this, e)) return;
    if (ShiftUi::PressKeyButton({{Qt::Key_F3, Button5}, {Qt::Key_F5, Button1}, {Qt::Key_F7, Button2}, {Qt::Key_F8, Button3}}, e))
        return;
    QDialog::keyPressEvent(e); // Esc closes
}

void TF_jb::Button3Click()
{
    m_handedOver = TF_Login::Execute(this, true);
    accept();
}
}
