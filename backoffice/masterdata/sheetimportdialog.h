#pragma once
// The import dialog the workbook imports share: page "1" chooses the workbook and
// maps its columns to the fields (automatic mapping by identical header text), page
// "2" shows the log. The whole first sheet is read when the file is chosen, before
// anything is written; a subclass names its fields and runs its import.
#include "backoffice/masterdata/engine/sheetimport.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

class TKvSheetImportDialog : public QDialog {
    Q_OBJECT
public:
    TKvSheetImportDialog(const QString &title, const QStringList &captions, int codeField, QWidget *parent = nullptr);

    // Reads the chosen workbook (the browse button calls it with the operator's choice).
    void OpenFile(const QString &path);
    // The column bound to a field (-1 for "无"); binding goes through the drop-down list.
    int binding(int field) const;
    void setBinding(int field, int column);
    // The captions shown beside the column choices, when they differ from the field
    // names the automatic mapping compares with the workbook's headers.
    void setFieldLabels(const QStringList &labels);
    QPlainTextEdit *log() const { return Memo1; }
    QPushButton *importButton() const { return Button1; }

public slots:
    void SpeedButton1Click(); // browse
    void Button1Click();      // import
    void Button2Click() { reject(); }
    void Button3Click() { accept(); }

protected:
    // Extra controls of page "1" go here, below the mapping grid.
    QVBoxLayout *extraArea() const { return m_extra; }
    // Checks before importing (after the code check); false stops.
    virtual bool CheckImport() { return true; }
    // Writes the rows and returns the counts; `log` adds a line, `progress` moves the bar.
    virtual SheetImport::Outcome RunImport(const SheetData &sheet, const QList<int> &mapping,
                                           const SheetImport::LogFn &log, const SheetImport::ProgressFn &progress) = 0;
    // After the rows: summary lines, list refresh.
    virtual void AfterImport(const SheetImport::Outcome &) {}
    // A binding changed (by the automatic mapping or the operator).
    virtual void BindingChanged(int field) {}
    QString codeMissingText;

private:
    void fillChoices();
    QStringList m_captions;
    int m_codeField;
    QStringList m_headers;
    SheetData m_sheet;
    bool m_loaded = false;
    QStackedWidget *PageControl1;
    QLineEdit *Edit1;
    QToolButton *SpeedButton1;
    QTableWidget *StringGrid1;
    QList<QComboBox *> m_choices;
    QVBoxLayout *m_extra;
    QProgressBar *ProgressBar1;
    QPushButton *Button1, *Button2, *Button3;
    QPlainTextEdit *Memo1;
};
