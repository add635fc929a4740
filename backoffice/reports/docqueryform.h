#pragma once
// The form of the sales query (TF_S_XS_TH) and of the purchase query (TF_P_RKTH):
// four result tabs over the posted goods documents of one side (DocQuery):
//   0 documents, with the lines of the current document below;
//   1 per goods item and unit, with every line of the current goods item below;
//   2 lines;
//   3 per goods class.
// Only the active tab is queried (查询, Enter in the search edit, a quick pick, a change
// of the document type, warehouse or handler, the class panel's 确定, a chosen partner);
// each tab keeps its last result. F4, "查看单据" and a double click on the documents
// grid preview the document printed. "查看本单明细" and "查看该商品明细" put the number
// or goods code into the search edit and query the lines tab. "反结账" and "删除单据" act
// on the current document through PostedActions and are enabled on the documents tab
// only, however it became active.
#include "backoffice/reports/engine/docquery.h"
#include "backoffice/reports/postedactions.h"
#include "core/formkit/queryform.h"
#include "core/report/documentprint.h"

class DetailGrid;
class QAction;
class QFrame;
class QLabel;
class TKvClassTree;

class TDocQueryForm : public TKvQueryForm {
    Q_OBJECT
public:
    enum Tab { Documents = 0, Summary = 1, Lines = 2, Classes = 3 };

    // What differs between the sides.
    struct Design {
        DocQuery::Side side;
        const char *name;
        QString caption;
        QStringList tabCaptions;   // the four tabs
        QStringList printTitles;   // the four print titles
        QStringList typeNames;     // 所有单据, then the two kinds
        QString partnerCaption, partnerHint, classText;
        bool classOnDocuments;     // the class edit is enabled on the documents tab too
        QList<KvGridColumn> documents, documentLines, summary, goodsLines, lines, classes;
        DocumentPrint::Kind printOut, printBack; // head kind 1 / 2 (line kinds out / back)
    };

    TDocQueryForm(const Design &design, QWidget *parent = nullptr);

    DocQuery::Side side() const { return m_design.side; }
    // The filter band as the query reads it.
    DocQuery::Filter filter() const;
    // The current head of the documents tab; false when the list is empty.
    bool currentDocument(PostedActions::PostedDocument *doc) const;
    QString printTitle() const override;
    QStringList classCodes() const { return m_classes; }

    QLineEdit *AdvEdit1;       // 单据号/商品
    QComboBox *AdvComboBox1;   // 单据类型
    QComboBox *AdvComboBox2;   // 仓库名称
    QComboBox *AdvComboBox4;   // 经办人
    QLineEdit *AdvEditBtn1;    // 商品类型 (class panel)
    QToolButton *SpeedButton2; // the class edit's button
    QLineEdit *AdvEditBtn2;    // partner
    QToolButton *SpeedButton5; // 反结账
    QToolButton *SpeedButton6; // 删除单据
    TKvGrid *DBGridEh2;        // lines of the current document
    TKvGrid *DBGridEh3;        // summary
    TKvGrid *DBGridEh4;        // lines of the current goods item
    TKvGrid *DBGridEh5;        // lines
    TKvGrid *DBGridEh6;        // classes
    QLabel *Label_Number;      // the current document's number
    QLabel *Label_Goods;       // the current goods code
    QFrame *Panel_Class;
    TKvClassTree *RzTreeView1;
    QAction *N_Unsettle, *N_DocumentLines, *N_GoodsLines;

public slots:
    void SpeedButton5Click(); // 反结账
    void SpeedButton6Click(); // 删除单据
    void ShowDocumentLines(); // 查看本单明细
    void ShowGoodsLines();    // 查看该商品明细
    void ClassButtonClick();
    void ClassOkClick();
    void ClassCancelClick();

protected:
    void Query() override;
    void OpenDocument() override;
    void showEvent(QShowEvent *e) override;
    void FormClose() override;
    // Runs the query of the lines tab after putting `text` into the search edit.
    void queryLinesFor(const QString &text);
    const Design &design() const { return m_design; }

private:
    void tabChanged(int tab);
    void runAction(PostedActions::Operation op);
    void readDocuments(const DocQuery::Filter &f);
    void linesDoubleClicked();

    Design m_design;
    QStringList m_classes;
    DocQuery::Filter m_docFilter;   // the documents list's last query
    DocQuery::Filter m_goodsFilter; // the summary's last query (its detail reads the dates)
    DetailGrid *m_docLines = nullptr, *m_goodsLines = nullptr;
    bool m_shownOnce = false;
};
