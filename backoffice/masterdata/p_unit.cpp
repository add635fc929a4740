#include "backoffice/masterdata/p_unit.h"
#include "core/formkit/formguard.h"
#include "core/formkit/columnlength.h"
#include "backoffice/masterdata/engine/lookuplists.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString Captions[] = {QStringLiteral("单位信息"), QStringLiteral("规格信息"), QStringLiteral("型号信息"), QStringLiteral("货架位置")};
const QString Labels[] = {QStringLiteral("单位信息："), QStringLiteral("规格信息："), QStringLiteral("型号信息："), QStringLiteral("货架位置：")};
const QString Questions[] = {QStringLiteral("是否要删除该单位信息?"), QStringLiteral("是否要删除该规格信息?"),
                             QStringLiteral("是否要删除该型号信息?"), QStringLiteral("是否要删除该货架位置?")};
QPushButton *button(QWidget *parent, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}
}

TF_Unit::TF_Unit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Unit"));
    setWindowTitle(QStringLiteral("编辑信息"));
    auto *v = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    for (int p = 0; p < LookupLists::PageCount; ++p) {
        m_grids[p] = new QListWidget(PageControl1);
        PageControl1->addTab(m_grids[p], Captions[p]);
        connect(m_grids[p], &QListWidget::itemDoubleClicked, this, &TF_Unit::Rename);
        reload(p);
    }
    v->addWidget(PageControl1);
    Panel1 = new QFrame(this);
    auto *ph = new QHBoxLayout(Panel1);
    Label1 = new QLabel(Panel1);
    Edit1 = new QLineEdit(Panel1);
    BtnSave = button(Panel1, QStringLiteral("保存"));
    BtnCancel = button(Panel1, QStringLiteral("取消"));
    ph->addWidget(Label1);
    ph->addWidget(Edit1, 1);
    ph->addWidget(BtnSave);
    ph->addWidget(BtnCancel);
    Panel1->hide();
    v->addWidget(Panel1);
    auto *h = new QHBoxLayout;
    BtnAdd = button(this, QStringLiteral("添加"));
    BtnEdit = button(this, QStringLiteral("修改"));
    BtnDelete = button(this, QStringLiteral("删除"));
    BtnClose = button(this, QStringLiteral("退出"));
    for (auto *b : {BtnAdd, BtnEdit, BtnDelete, BtnClose}) h->addWidget(b);
    v->addLayout(h);
    connect(BtnAdd, &QPushButton::clicked, this, &TF_Unit::Add);
    connect(BtnEdit, &QPushButton::clicked, this, &TF_Unit::Rename);
    connect(BtnDelete, &QPushButton::clicked, this, &TF_Unit::Delete);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnSave, &QPushButton::clicked, this, &TF_Unit::Save);
    connect(BtnCancel, &QPushButton::clicked, Panel1, &QWidget::hide);
    connect(Edit1, &QLineEdit::returnPressed, this, &TF_Unit::Save);
}

void TF_Unit::setPage(int page) { PageControl1->setCurrentIndex(page); }
int TF_Unit::page() const { return PageControl1->currentIndex(); }

void TF_Unit::reload(int page)
{
    m_grids[page]->clear();
    FormGuard::run(this, [&] {
        m_grids[page]->addItems(LookupLists::Texts(page));
    });
}

void TF_Unit::Add()
{
    m_adding = true;
    Edit1->clear();
    ColumnLength::limit(Edit1, LookupLists::table(page()), LookupLists::table(page()));
    Label1->setText(Labels[page()]);
    Panel1->show();
    Edit1->setFocus();
}

void TF_Unit::Rename()
{
    QListWidget *g = m_grids[page()];
    if (g->count() == 0 || !g->currentItem()) return;
    m_adding = false;
    Label1->setText(Labels[page()]);
    ColumnLength::limit(Edit1, LookupLists::table(page()), LookupLists::table(page()));
    Edit1->setText(g->currentItem()->text());
    Panel1->show();
    Edit1->setFocus();
}

void TF_Unit::Save()
{
    const int p = page();
    const QString text = Edit1->text();
    if (text.trimmed().isEmpty()) {
        Msg::information(QStringLiteral("请输入要保存的内容！"));
        Edit1->setFocus();
        return;
    }
    if (m_adding) {
        LookupLists::Add(p, text); // a refusal of the table is ignored
        for (int i = 0; i < Lists[p].size(); ++i) {
            Lists[p].at(i)->addItem(text);
            if (i == 0) Lists[p].at(i)->setCurrentText(text);
        }
        reload(p);
        m_grids[p]->setCurrentRow(m_grids[p]->count() - 1);
    } else {
        QListWidgetItem *item = m_grids[p]->currentItem();
        const QString old = item ? item->text() : QString();
        LookupLists::Rename(p, old, text);
        for (QComboBox *c : Lists[p]) {
            const QString shown = c->currentText();
            const int at = c->findText(old);
            if (at >= 0) c->removeItem(at);
            c->addItem(text);
            if (c->isEditable()) c->setEditText(shown == old ? text : shown);
        }
        reload(p);
    }
    Panel1->hide();
}

void TF_Unit::Delete()
{
    const int p = page();
    QListWidgetItem *item = m_grids[p]->currentItem();
    if (m_grids[p]->count() == 0 || !item) return;
    if (!Msg::question(Questions[p])) return;
    const QString text = item->text();
    if (!FormGuard::run(this, [&] {
        LookupLists::Remove(p, text);
    })) return;
    for (QComboBox *c : Lists[p]) {
        const QString shown = c->currentText();
        const int at = c->findText(text);
        if (at >= 0) c->removeItem(at);
        if (c->isEditable()) c->setEditText(shown);
    }
    reload(p);
}

void TF_Unit::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}
