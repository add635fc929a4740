#include "backoffice/masterdata/sheetimportdialog.h"
#include "core/base/msg.h"
#include "core/formkit/modal.h"
#include "core/formkit/waitcursor.h"
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

TKvSheetImportDialog::TKvSheetImportDialog(const QString &title, const QStringList &captions, int codeField, QWidget *parent)
    : QDialog(parent), m_captions(captions), m_codeField(codeField)
{
    setWindowTitle(title);
    resize(560, 620);
    auto *root = new QVBoxLayout(this);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    root->addWidget(PageControl1);

    // page "1"
    auto *page1 = new QWidget;
    page1->setObjectName(QStringLiteral("TabSheet1"));
    auto *p1 = new QVBoxLayout(page1);
    auto *step1 = new QGroupBox(QStringLiteral("第一步：选择要导入的Excel文件"));
    auto *s1 = new QHBoxLayout(step1);
    s1->addWidget(new QLabel(QStringLiteral("请选择文件：")));
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    s1->addWidget(Edit1, 1);
    SpeedButton1 = new QToolButton;
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    s1->addWidget(SpeedButton1);
    p1->addWidget(step1);

    auto *step2 = new QGroupBox(QStringLiteral("第二步：选择Excel文件中的字段与数据库中对应的字段"));
    auto *s2 = new QVBoxLayout(step2);
    StringGrid1 = new QTableWidget(int(captions.size()), 2);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("数据库中的字段"), QStringLiteral("Excel中的字段")});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    StringGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < captions.size(); ++i) {
        auto *item = new QTableWidgetItem(captions.at(i));
        item->setFlags(Qt::ItemIsEnabled);
        StringGrid1->setItem(i, 0, item);
        auto *box = new QComboBox;
        box->addItem(QStringLiteral("无"));
        connect(box, &QComboBox::currentIndexChanged, this, [this, i] { BindingChanged(i); });
        StringGrid1->setCellWidget(i, 1, box);
        m_choices << box;
    }
    s2->addWidget(StringGrid1);
    m_extra = new QVBoxLayout;
    s2->addLayout(m_extra);
    p1->addWidget(step2, 1);
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(true);
    ProgressBar1->hide();
    p1->addWidget(ProgressBar1);
    auto *buttons1 = new QHBoxLayout;
    buttons1->addStretch();
    Button1 = new QPushButton(QStringLiteral("导入"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    Button1->setEnabled(false);
    Button2 = new QPushButton(QStringLiteral("退出"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    buttons1->addWidget(Button1);
    buttons1->addWidget(Button2);
    p1->addLayout(buttons1);
    PageControl1->addWidget(page1);

    // page "2"
    auto *page2 = new QWidget;
    page2->setObjectName(QStringLiteral("TabSheet2"));
    auto *p2 = new QVBoxLayout(page2);
    p2->addWidget(new QLabel(QStringLiteral("第三步：导入完成")));
    auto *info = new QGroupBox(QStringLiteral("导入信息"));
    auto *il = new QVBoxLayout(info);
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    il->addWidget(Memo1);
    p2->addWidget(info, 1);
    auto *buttons2 = new QHBoxLayout;
    buttons2->addStretch();
    Button3 = new QPushButton(QStringLiteral("完成"));
    Button3->setObjectName(QStringLiteral("Button3"));
    buttons2->addWidget(Button3);
    p2->addLayout(buttons2);
    PageControl1->addWidget(page2);

    connect(SpeedButton1, &QToolButton::clicked, this, &TKvSheetImportDialog::SpeedButton1Click);
    connect(Button1, &QPushButton::clicked, this, &TKvSheetImportDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TKvSheetImportDialog::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TKvSheetImportDialog::Button3Click);
}

int TKvSheetImportDialog::binding(int field) const
{
    return m_choices.at(field)->currentIndex() - 1;
}

void TKvSheetImportDialog::setBinding(int field, int column)
{
    m_choices.at(field)->setCurrentIndex(column + 1);
}

void TKvSheetImportDialog::setFieldLabels(const QStringList &labels)
{
    for (int i = 0; i < labels.size() && i < StringGrid1->rowCount(); ++i) StringGrid1->item(i, 0)->setText(labels.at(i));
}

void TKvSheetImportDialog::SpeedButton1Click()
{
    QFileDialog d(this, QStringLiteral("打开"));
    d.setFileMode(QFileDialog::ExistingFile);
    d.setNameFilter(QStringLiteral("Excel文件 (*.xls *.xlsx)"));
    if (Modal::exec(&d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    OpenFile(d.selectedFiles().constFirst());
}

void TKvSheetImportDialog::OpenFile(const QString &path)
{
    Edit1->setText(path);
    m_loaded = false;
    m_headers.clear();
    try {
        WaitCursor wait;
        m_sheet = SheetReader::read(path, SheetImport::MaxColumns);
        m_loaded = true;
    } catch (const SheetError &e) {
        m_sheet = SheetData();
        fillChoices();
        Button1->setEnabled(false);
        Msg::error(SheetImport::OpenFailedText + e.message(), QStringLiteral("系统提示"));
        return;
    }
    m_headers = SheetImport::Headers(m_sheet);
    fillChoices();
    const QList<int> map = SheetImport::AutoMap(m_captions, m_headers);
    for (int i = 0; i < map.size(); ++i) setBinding(i, map.at(i));
    Button1->setEnabled(true);
}

void TKvSheetImportDialog::fillChoices()
{
    for (QComboBox *box : m_choices) {
        const QSignalBlocker block(box);
        box->clear();
        box->addItem(QStringLiteral("无"));
        box->addItems(m_headers);
        box->setCurrentIndex(0);
    }
    for (int i = 0; i < m_choices.size(); ++i) BindingChanged(i);
}

void TKvSheetImportDialog::Button1Click()
{
    if (!m_loaded) return;
    if (binding(m_codeField) < 0) {
        Msg::information(codeMissingText, QStringLiteral("系统信息"));
        return;
    }
    if (!CheckImport()) return;
    QList<int> mapping;
    for (int i = 0; i < m_captions.size(); ++i) mapping << binding(i);
    Memo1->clear();
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    ProgressBar1->show();
    SheetImport::Outcome outcome;
    {
        WaitCursor wait;
        auto logLine = [this](const QString &line) { Memo1->appendPlainText(line); };
        auto progress = [this](int row, int total) {
            ProgressBar1->setRange(0, total);
            ProgressBar1->setValue(row);
            ProgressBar1->setFormat(QStringLiteral("正在导入第%1行，共%2行").arg(row).arg(total));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        outcome = RunImport(m_sheet, mapping, logLine, progress);
    }
    ProgressBar1->hide();
    Button2->setEnabled(true);
    AfterImport(outcome);
    PageControl1->setCurrentIndex(1);
    Button3->setFocus();
}
