#pragma once
// The bulk price grid: the nine prices of the goods in use, edited in a grid over
// the operator's own work table, and written back for the rows edited here.
#include "core/formkit/kvform.h"
#include <QSet>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TKvGrid;

class TF_Sptj : public TKvForm {
    Q_OBJECT
public:
    explicit TF_Sptj(QWidget *parent = nullptr);

    QLineEdit *Edit1;
    QTreeWidget *RzTreeView1;
    TKvGrid *DBGridEh1;
    QWidget *Panel2; // "正在更新商品信息......"
    QProgressBar *ProgressBar1;
    QPushButton *BtnSearch, *BtnSave, *BtnExport, *BtnPrint, *BtnClose;
    bool PriceChanged = false;
    QString WorkTable;
    // The codes of the rows edited in this window.
    QSet<QString> Edited;

public slots:
    // Builds the work table (the one-shot start-up step).
    void Prepare();
    void Search();
    void classChosen(QTreeWidgetItem *item);
    void Save();
    void Export();
    void Print();
    void FormKeyDown(QKeyEvent *e) override;

protected:
    bool FormCloseQuery() override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void load(bool byClass, const QStringList &classNames);
    void cellEdited(int row, int column);
    bool m_prepared = false;
};
