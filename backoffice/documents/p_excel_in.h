#pragma once
// "导入Excel文件": adds lines to the document being edited from a workbook. Page 1
// chooses the workbook and the columns that hold the goods code or barcode, the
// quantity and (optionally) the price; "开始导入" checks every row and writes the good
// ones in one transaction; page 2 shows the log, one line per row and a summary.
//
// The document forms call the one entry point:
//
//   if (TF_Excel_IN::importLines(this, Codes::HeldKind::Sale, sheetNumber)) reloadLines();
//
// `kind` is the calling document's held-document kind (Codes::HeldKind::PurchaseReceipt,
// PurchaseReturn, Sale, SaleReturn); it decides the price a line takes when the
// workbook gives none and which price right lets the operator choose a price column.
// Keys: Esc closes on either page; Enter on page 1 starts the import.
#include "backoffice/documents/engine/doclineimport.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

class TF_Excel_IN : public QDialog {
    Q_OBJECT
public:
    TF_Excel_IN(int kind, const QString &sheetId, QWidget *parent = nullptr);

    // Shows the dialog modally for the document `sheetId`; true when lines were added.
    static bool importLines(QWidget *parent, int kind, const QString &sheetId);

    // Reads the chosen workbook and fills the three lists (the browse button calls it
    // with the operator's choice).
    void OpenFile(const QString &path);
    int added() const { return m_added; }

    QStackedWidget *PageControl1;
    QLineEdit *AdvEdit1;            // 选择导入文件：
    QToolButton *SpeedButton1;      // browse
    QComboBox *AdvComboBox1;        // 商品编码或条码：
    QComboBox *AdvComboBox4;        // 商品单价对应字段： ("无", then the titles)
    QComboBox *AdvComboBox5;        // 商品数量对应字段：
    QLabel *Label4;                 // the note
    QPushButton *Button1, *Button2; // 开始导入, 退出(Esc)
    QPlainTextEdit *Memo1;
    QPushButton *Button3;           // 退出(Esc) on page 2

public slots:
    void SpeedButton1Click();
    void Button1Click();

private:
    void fillLists(const QStringList &titles);
    int m_kind;
    QString m_sheetId;
    QString m_loadedPath;
    SheetData m_sheet;
    int m_added = 0;
};
