#include "backoffice/reports/reversaldialogs.h"
#include "backoffice/reports/postedactions.h"
#include "core/admin/rights.h"
#include "core/admin/sysparams.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/formguard.h"
#include "core/formkit/modal.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/waitcursor.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
QPushButton *button(QDialog *d, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, d);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *h = new QHBoxLayout;
    h->addStretch();
    for (QPushButton *b : buttons) h->addWidget(b);
    return h;
}

// A group of caption/value pairs, the values bold and blue.
QGroupBox *infoGroup(QDialog *d, const QString &title, const QList<QPair<QString, QString>> &pairs)
{
    auto *g = new QGroupBox(title, d);
    auto *grid = new QGridLayout(g);
    int r = 0;
    for (const auto &p : pairs) {
        grid->addWidget(new QLabel(p.first, g), r, 0, Qt::AlignRight);
        auto *v = new QLabel(p.second, g);
        v->setStyleSheet(QStringLiteral("font-weight:bold;color:blue;"));
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(v, r++, 1);
    }
    grid->setColumnStretch(1, 1);
    return g;
}

// The picture of one step of the un-settling help: a window of this program drawn in
// outline, its caption, tool buttons and rows, the button to press and the row to
// choose marked in red.
class StepPicture : public QWidget {
public:
    StepPicture(QString caption, QStringList buttons, int markButton, QStringList rows, int markRow, QWidget *parent)
        : QWidget(parent), m_caption(std::move(caption)), m_buttons(std::move(buttons)), m_rows(std::move(rows)),
          m_markButton(markButton), m_markRow(markRow)
    {
        setMinimumSize(420, 230);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRect w = rect().adjusted(8, 8, -8, -8);
        p.fillRect(w, QColor(0xf4, 0xf6, 0xfa));
        p.setPen(QColor(0x60, 0x70, 0x90));
        p.drawRect(w);
        const QRect title(w.left(), w.top(), w.width(), 24);
        p.fillRect(title, QColor(0x3a, 0x6e, 0xa5));
        p.setPen(Qt::white);
        p.drawText(title.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, m_caption);
        int x = w.left() + 8;
        const int y = title.bottom() + 8;
        const QFontMetrics fm(font());
        for (int i = 0; i < m_buttons.size(); ++i) {
            const QRect b(x, y, fm.horizontalAdvance(m_buttons[i]) + 16, 24);
            p.fillRect(b, QColor(0xe6, 0xe9, 0xf0));
            p.setPen(i == m_markButton ? QPen(Qt::red, 2) : QPen(QColor(0x90, 0x98, 0xa8)));
            p.drawRect(b);
            p.setPen(Qt::black);
            p.drawText(b, Qt::AlignCenter, m_buttons[i]);
            x = b.right() + 6;
        }
        int ry = y + 34;
        for (int i = 0; i < m_rows.size() && ry + 20 < w.bottom(); ++i, ry += 20) {
            const QRect r(w.left() + 8, ry, w.width() - 16, 20);
            p.fillRect(r, i == m_markRow ? QColor(0xff, 0xe8, 0xe8) : (i % 2 ? QColor(0xff, 0xff, 0xff) : QColor(0xee, 0xf2, 0xf8)));
            p.setPen(i == m_markRow ? QPen(Qt::red, 2) : QPen(QColor(0xd0, 0xd6, 0xe0)));
            p.drawRect(r);
            p.setPen(Qt::black);
            p.drawText(r.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, m_rows[i]);
        }
    }

private:
    QString m_caption;
    QStringList m_buttons, m_rows;
    int m_markButton, m_markRow;
};
} // namespace

TFzhcx_hcdj::TFzhcx_hcdj(const QString &id, const QString &date, const QString &partner, const QString &description,
                         QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Fzhcx_hcdj"));
    setWindowTitle(QStringLiteral("红冲单据"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(infoGroup(this, QStringLiteral("单据信息"),
                           {{QStringLiteral("单据号码："), id}, {QStringLiteral("开单日期："), date},
                            {QStringLiteral("单位名称："), partner}, {QStringLiteral("单据类型："), description}}));
    auto *g = new QGroupBox(QStringLiteral("确定要红冲该单据"), this);
    auto *gl = new QVBoxLayout(g);
    auto *text = new QLabel(QStringLiteral("    被红冲的单据在任何查询中不再显示，要查询被红冲\n"
                                           "的单据可以到“经营历程”中的“红冲单据查询”中查询。\n\n"
                                           "确认要红冲该单据吗？"),
                            g);
    text->setObjectName(QStringLiteral("Label9"));
    gl->addWidget(text);
    v->addWidget(g);
    Button1 = button(this, "Button1", QStringLiteral("确定"));
    Button2 = button(this, "Button2", QStringLiteral("取消"));
    v->addLayout(buttonRow({Button1, Button2}));
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    Button1->setDefault(true);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TF_wx_fjz::TF_wx_fjz(Reversal::Side side, const QString &id, const QString &date, const QString &partner, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_wx_fjz"));
    setWindowTitle(QStringLiteral("反结账"));
    auto *v = new QVBoxLayout(this);
    auto *g = new QGroupBox(QStringLiteral("反结账提示"), this);
    auto *gl = new QVBoxLayout(g);
    auto *hint = new QLabel(QStringLiteral("反结账可以把已结过帐的单据修改成未结账时的状态，用户可以到采购、退货、销售、\n"
                                           "销售退货窗口中点击“打开”按钮，在打开的窗口中选择临时保存记录，重新结账即可。"),
                            g);
    hint->setObjectName(QStringLiteral("Label1"));
    gl->addWidget(hint);
    v->addWidget(g);
    v->addWidget(infoGroup(this, QStringLiteral("单据信息"),
                           {{QStringLiteral("单据号码："), id}, {QStringLiteral("单据日期："), date},
                            {side == Reversal::Side::Sales ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), partner}}));
    Button3 = button(this, "Button3", QStringLiteral("查看反结账流程"));
    Button1 = button(this, "Button1", QStringLiteral("反结账"));
    Button2 = button(this, "Button2", QStringLiteral("退出"));
    auto *h = buttonRow({Button1, Button2});
    h->insertWidget(0, Button3);
    v->addLayout(h);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [this] {
        TF_fjzlc help(this);
        Modal::exec(&help);
        Button1->setFocus(); // back here, Enter un-settles
    });
    Button3->setAutoDefault(false);
    Button1->setDefault(true);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TF_Delete_dj::TF_Delete_dj(const QString &id, const QString &partner, const QString &date, const QString &warehouse,
                           QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Delete_dj"));
    setWindowTitle(QStringLiteral("删除单据"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(infoGroup(this, QStringLiteral("单据信息"),
                           {{QStringLiteral("单据号码："), id}, {QStringLiteral("单位名称："), partner},
                            {QStringLiteral("单据日期："), date}, {QStringLiteral("仓库名称："), warehouse}}));
    v->addWidget(new QLabel(QStringLiteral("删除原因："), this));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);
    Memo1->setFixedHeight(90);
    v->addWidget(Memo1);
    Button1 = button(this, "Button1", QStringLiteral("确定"));
    Button2 = button(this, "Button2", QStringLiteral("退出"));
    v->addLayout(buttonRow({Button1, Button2}));
    connect(Button1, &QPushButton::clicked, this, &TF_Delete_dj::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the reason starts a new line; on the buttons it presses them
    Button1->setDefault(true);
    setMinimumWidth(380);
    Memo1->setFocus();
}

QString TF_Delete_dj::reason() const { return Memo1->toPlainText(); }

void TF_Delete_dj::Button1Click()
{
    if (reason().trimmed().isEmpty()) {
        Msg::information(QStringLiteral("请输入删除原因！"), QStringLiteral("系统信息"));
        Memo1->setFocus();
        return;
    }
    accept();
}

TF_fjzlc::TF_fjzlc(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_fjzlc"));
    setWindowTitle(QStringLiteral("反结账流程"));
    auto *v = new QVBoxLayout(this);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    v->addWidget(PageControl1);
    struct Step {
        QString title, caption;
        QStringList buttons;
        int markButton;
        QStringList rows;
        int markRow;
    };
    const QList<Step> steps = {
        {QStringLiteral("第一步 反结账"), QStringLiteral("销售单查询"),
         {QStringLiteral("查询"), QStringLiteral("查看单据"), QStringLiteral("反结账"), QStringLiteral("删除单据")}, 2,
         {QStringLiteral("单据号码      日期          客户        金额"), QStringLiteral("XS202612180001  2026-12-18  客户甲  150.00"),
          QStringLiteral("XS202612180002  2026-12-18  客户乙   80.00")}, 1},
        {QStringLiteral("第二步 打开采购、采购退货、销售、销售退货窗口"), QStringLiteral("Korvex 进销存"),
         {QStringLiteral("采购进货"), QStringLiteral("采购退货"), QStringLiteral("销售出货"), QStringLiteral("销售退货")}, 2, {}, -1},
        {QStringLiteral("第三步 打开选择反结账单据窗口"), QStringLiteral("销售出货"),
         {QStringLiteral("保存(F6)"), QStringLiteral("打开(F4)"), QStringLiteral("选择商品"), QStringLiteral("退出")}, 1,
         {QStringLiteral("商品编码   商品名称   数量   单价")}, -1},
        {QStringLiteral("第四步 选择反结账单据"), QStringLiteral("选择临时保存单据"),
         {QStringLiteral("确定"), QStringLiteral("删除"), QStringLiteral("退出")}, 0,
         {QStringLiteral("单据号码            日期        备注"), QStringLiteral("T-20261218093001  2026-12-18  反结帐单据:XS202612180001"),
          QStringLiteral("T-20261217150512  2026-12-17")}, 1},
        {QStringLiteral("第五步 对结算单的内容进行修改并保存"), QStringLiteral("销售出货"),
         {QStringLiteral("保存(F6)"), QStringLiteral("打开(F4)"), QStringLiteral("选择商品"), QStringLiteral("退出")}, 0,
         {QStringLiteral("商品编码   商品名称   数量   单价"), QStringLiteral("00001      商品甲     2      75.00")}, 1},
    };
    for (int i = 0; i < steps.size(); ++i) {
        auto *page = new QWidget(PageControl1);
        auto *pl = new QVBoxLayout(page);
        auto *g = new QGroupBox(steps[i].title, page);
        g->setObjectName(QStringLiteral("GroupBox%1").arg(i + 1));
        auto *gl = new QVBoxLayout(g);
        gl->addWidget(new StepPicture(steps[i].caption, steps[i].buttons, steps[i].markButton, steps[i].rows, steps[i].markRow, g));
        pl->addWidget(g);
        auto *h = new QHBoxLayout;
        h->addStretch();
        auto add = [&](const QString &text, auto fn) {
            auto *b = new QPushButton(text, page);
            b->setObjectName(QStringLiteral("Page%1_%2").arg(i + 1).arg(text));
            connect(b, &QPushButton::clicked, this, fn);
            h->addWidget(b);
            return b;
        };
        if (i > 0) add(QStringLiteral("上一步"), [this, i] { PageControl1->setCurrentIndex(i - 1); });
        QPushButton *forward = i < steps.size() - 1 ? add(QStringLiteral("下一步"), [this, i] { PageControl1->setCurrentIndex(i + 1); })
                                                    : add(QStringLiteral("完成"), [this] { accept(); });
        page->setProperty("forward", QVariant::fromValue<QObject *>(forward));
        add(QStringLiteral("退出"), [this] { reject(); });
        pl->addLayout(h);
        PageControl1->addWidget(page);
    }
    // Enter goes on to the next page (the last one's "完成")
    const auto focusForward = [this](int index) {
        if (auto *b = qobject_cast<QPushButton *>(PageControl1->widget(index)->property("forward").value<QObject *>())) {
            b->setDefault(true);
            b->setFocus();
        }
    };
    connect(PageControl1, &QStackedWidget::currentChanged, this, focusForward);
    PageControl1->setCurrentIndex(0);
    focusForward(0);
}

int TF_fjzlc::page() const { return PageControl1->currentIndex(); }

namespace ReversalUi {
bool RedStrike(QWidget *parent, const Row *row)
{
    if (!Rights::Check(Rights::Other, 2, parent)) return false;
    if (!row || row->id.isEmpty()) return false;
    if (Reversal::IsCounterReceipt(row->id)) {
        Msg::information(Reversal::CounterReceiptText(Reversal::Mode::RedStrike), QStringLiteral("系统信息"));
        return false;
    }
    {
        TFzhcx_hcdj dlg(row->id, row->date, row->partner, row->description, parent);
        if (Modal::exec(&dlg) != QDialog::Accepted) return false;
    }
    // The check runs before the transaction, so no question waits inside it; the
    // engine checks again under the row locks.
    try {
        const QString list = [&] {
            WaitCursor wait;
            return Reversal::ShortageList(row->id, row->kind);
        }();
        if (!list.isEmpty()) {
            if (!Globals::SysFkc) {
                Msg::information(Reversal::ShortageRefusal(row->kind) + QLatin1Char('\r') + list, QStringLiteral("系统信息"));
                return true;
            }
            if (Globals::SysCK_TS &&
                !Msg::question(Reversal::ShortageQuestion(row->kind) + QLatin1Char('\r') + list, QStringLiteral("系统提示")))
                return true;
        }
        WaitCursor wait;
        Reversal::Run(Reversal::Mode::RedStrike, row->id, row->kind, Globals::SysFkc, Globals::CurrentUserName);
    } catch (const Reversal::Shortage &s) {
        Msg::information(s.message(), QStringLiteral("系统信息"));
    } catch (const DbError &e) {
        Msg::information(e.message(), QStringLiteral("保存失败"));
    }
    return true;
}

namespace {
// `checked`: the caller tested the right and the empty list already.
bool takeOut(QWidget *parent, Reversal::Mode mode, Reversal::Side side, const Row *row, bool checked = false)
{
    const bool sales = side == Reversal::Side::Sales;
    const bool unsettle = mode == Reversal::Mode::Unsettle;
    const int right = sales ? (unsettle ? 19 : 21) : (unsettle ? 16 : 17);
    if (!checked && !Rights::Check(sales ? Rights::Sale : Rights::Purchase, right, parent)) return false;
    if (!row || row->id.isEmpty()) return false;
    if (sales && Reversal::IsCounterReceipt(row->id)) {
        Msg::information(Reversal::CounterReceiptText(mode), QStringLiteral("系统信息"));
        return false;
    }
    QString reason;
    if (unsettle) {
        TF_wx_fjz dlg(side, row->id, row->date, row->partner, parent);
        if (Modal::exec(&dlg) != QDialog::Accepted) return false;
    } else {
        TF_Delete_dj dlg(row->id, row->partner, row->date, row->warehouse, parent);
        if (Modal::exec(&dlg) != QDialog::Accepted) return false;
        reason = dlg.reason();
    }
    if (!FormGuard::run(parent, [&] {
            WaitCursor wait;
            Reversal::Run(mode, row->id, Reversal::SideKind(side), true, Globals::CurrentUserName,
                          Reversal::LogText(mode, row->id, row->amount, reason));
        }, {.errorCaption = unsettle ? QStringLiteral("反结账失败") : QStringLiteral("删除单据失败"),
            .errorIcon = Msg::Icon::Information}))
        return false;
    Msg::information(unsettle ? QStringLiteral("反结账完成！") : QStringLiteral("删除单据完成！"), QStringLiteral("系统信息"));
    return true;
}
} // namespace

bool Unsettle(QWidget *parent, Reversal::Side side, const Row *row) { return takeOut(parent, Reversal::Mode::Unsettle, side, row); }
bool Delete(QWidget *parent, Reversal::Side side, const Row *row) { return takeOut(parent, Reversal::Mode::Delete, side, row); }

PostedActions::Action QueryAction(PostedActions::Side side, PostedActions::Operation op)
{
    const Reversal::Side s = side == PostedActions::Side::Sales ? Reversal::Side::Sales : Reversal::Side::Purchase;
    const Reversal::Mode mode = op == PostedActions::Operation::Unsettle ? Reversal::Mode::Unsettle : Reversal::Mode::Delete;
    return [s, mode](QWidget *parent, const PostedActions::PostedDocument &d) {
        const Row row{d.id, d.dateTime, d.partner, {}, d.warehouse, Reversal::SideKind(s), d.amount};
        return takeOut(parent, mode, s, &row, true);
    };
}
}
