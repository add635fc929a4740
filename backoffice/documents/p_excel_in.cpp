#include "backoffice/documents/p_excel_in.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/formkit/modal.h"
#include "core/formkit/waitcursor.h"
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QComboBox *list(const char *name)
{
    auto *box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    box->setEnabled(false);
    box->setMinimumWidth(200);
    return box;
}

QPushButton *button(const QString &text, const char *name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    return b;
}
}

TF_Excel_IN::TF_Excel_IN(int kind, const QString &sheetId, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_sheetId(sheetId)
{
    setObjectName(QStringLiteral("F_Excel_IN"));
    setWindowTitle(QStringLiteral("导入Excel文件"));
    auto *root = new QVBoxLayout(this);
    PageControl1 = new QStackedWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    root->addWidget(PageControl1);

    // page 1: workbook and columns
    auto *page1 = new QWidget;
    page1->setObjectName(QStringLiteral("TabSheet1"));
    auto *p1 = new QVBoxLayout(page1);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("选择导入文件：")), 0, 0, Qt::AlignRight);
    auto *fileRow = new QHBoxLayout;
    AdvEdit1 = new QLineEdit;
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setReadOnly(true);
    AdvEdit1->setMinimumWidth(260);
    fileRow->addWidget(AdvEdit1, 1);
    SpeedButton1 = new QToolButton;
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    fileRow->addWidget(SpeedButton1);
    grid->addLayout(fileRow, 0, 1);
    AdvComboBox1 = list("AdvComboBox1");
    AdvComboBox4 = list("AdvComboBox4");
    AdvComboBox5 = list("AdvComboBox5");
    grid->addWidget(new QLabel(QStringLiteral("商品编码或条码：")), 1, 0, Qt::AlignRight);
    grid->addWidget(AdvComboBox1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("商品单价对应字段：")), 2, 0, Qt::AlignRight);
    grid->addWidget(AdvComboBox4, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("商品数量对应字段：")), 3, 0, Qt::AlignRight);
    grid->addWidget(AdvComboBox5, 3, 1);
    p1->addLayout(grid);
    Label4 = new QLabel(QStringLiteral("选择商品编码或条码、单价、数量在Excel文件中\n对应的字段。商品编码或条码、数量必选；单价可选。"));
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    p1->addWidget(Label4);
    p1->addStretch();
    auto *buttons1 = new QHBoxLayout;
    buttons1->addStretch();
    Button1 = button(QStringLiteral("开始导入"), "Button1");
    Button1->setDefault(true);
    Button2 = button(QStringLiteral("退出(Esc)"), "Button2");
    Button2->setAutoDefault(false);
    buttons1->addWidget(Button1);
    buttons1->addWidget(Button2);
    p1->addLayout(buttons1);
    PageControl1->addWidget(page1);

    // page 2: the log
    auto *page2 = new QWidget;
    page2->setObjectName(QStringLiteral("TabSheet2"));
    auto *p2 = new QVBoxLayout(page2);
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    p2->addWidget(Memo1, 1);
    auto *buttons2 = new QHBoxLayout;
    buttons2->addStretch();
    Button3 = button(QStringLiteral("退出(Esc)"), "Button3");
    buttons2->addWidget(Button3);
    p2->addLayout(buttons2);
    PageControl1->addWidget(page2);

    connect(SpeedButton1, &QToolButton::clicked, this, &TF_Excel_IN::SpeedButton1Click);
    connect(Button1, &QPushButton::clicked, this, &TF_Excel_IN::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    resize(480, 300);
}

bool TF_Excel_IN::importLines(QWidget *parent, int kind, const QString &sheetId)
{
    TF_Excel_IN d(kind, sheetId, parent);
    Modal::exec(&d);
    return d.added() > 0;
}

void TF_Excel_IN::SpeedButton1Click()
{
    QFileDialog d(this, QStringLiteral("打开"));
    d.setFileMode(QFileDialog::ExistingFile);
    d.setNameFilter(QStringLiteral("*.xls;*.xlsx (*.xls *.xlsx)"));
    if (Modal::exec(&d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    OpenFile(d.selectedFiles().constFirst());
}

void TF_Excel_IN::OpenFile(const QString &path)
{
    SheetData sheet;
    try {
        WaitCursor wait;
        sheet = DocLineImport::readWorkbook(path);
    } catch (const SheetError &e) {
        // the lists still belong to the workbook read before, and so does the file box
        AdvEdit1->setText(m_loadedPath);
        Msg::error(DocLineImport::OpenFailedText + e.message(), QStringLiteral("系统提示"));
        return;
    }
    m_sheet = std::move(sheet);
    m_loadedPath = path;
    AdvEdit1->setText(path);
    fillLists(DocLineImport::titles(m_sheet));
}

void TF_Excel_IN::fillLists(const QStringList &titles)
{
    AdvComboBox1->clear();
    AdvComboBox1->addItems(titles);
    AdvComboBox1->setCurrentIndex(int(titles.indexOf(QStringLiteral("商品编码"))));
    AdvComboBox5->clear();
    AdvComboBox5->addItems(titles);
    AdvComboBox5->setCurrentIndex(int(titles.indexOf(QStringLiteral("数量"))));
    AdvComboBox4->clear();
    AdvComboBox4->addItem(QStringLiteral("无"));
    // without the right to change prices the lines take the default price
    const bool prices = DocLineImport::mayTakePrices(m_kind);
    if (prices) {
        AdvComboBox4->addItems(titles);
        AdvComboBox4->setCurrentIndex(std::max(0, int(titles.indexOf(QStringLiteral("单价"))) + 1));
    }
    AdvComboBox1->setEnabled(true);
    AdvComboBox4->setEnabled(prices);
    AdvComboBox5->setEnabled(true);
}

void TF_Excel_IN::Button1Click()
{
    DocLineImport::Columns columns;
    columns.code = AdvComboBox1->currentIndex();
    columns.quantity = AdvComboBox5->currentIndex();
    columns.price = AdvComboBox4->currentIndex() - 1;
    if (columns.code < 0) {
        Msg::information(DocLineImport::NoCodeText, QStringLiteral("系统信息"));
        if (AdvComboBox1->isEnabled()) AdvComboBox1->setFocus();
        return;
    }
    if (columns.quantity < 0) {
        Msg::information(DocLineImport::NoQuantityText, QStringLiteral("系统信息"));
        if (AdvComboBox5->isEnabled()) AdvComboBox5->setFocus();
        return;
    }
    PageControl1->setCurrentIndex(1);
    Memo1->clear();
    Button3->setFocus();
    WaitCursor wait;
    QStringList log;
    const DocLineImport::Outcome out =
        DocLineImport::run(m_sheet, columns, m_kind, m_sheetId, Globals::CurrentUserName,
                           [&log](const QString &line) { log << line; });
    Memo1->setPlainText(log.join(u'\n'));
    m_added += out.ok;
}
