#pragma once
// "选择退货商品": the counter's returns. Goods by goods from a goods search (F1) or
// the lines of an earlier sale (F2) make the return list; F4 changes a line, Del
// deletes one, F5 saves: the member of the earlier sale is loaded first (which may
// ask its password), then the lines go into the sale as negative "退货" lines in one
// transaction. Esc closes the open result panel, else the dialog.
#include "pos/engine/posshift.h"
#include "pos/engine/returnlist.h"
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;
class TKvGrid;

namespace Pos {
class TF_POS_th : public QDialog {
    Q_OBJECT
public:
    // `loadMember` puts a member number into the sale screen and loads it.
    TF_POS_th(const QString &warehouse, const QString &sheetNo, std::function<void(const QString &)> loadMember,
              QWidget *parent = nullptr);

    ReturnList *list() const { return m_list; }

    QRadioButton *RadioButton1, *RadioButton2; // by goods (F1), by sale (F2)
    QLineEdit *Edit1, *Edit2;                  // goods box, document box
    QLabel *Label1, *Label2;
    QTableView *DBGridEh1;                     // the return list
    QLabel *LabelTotals;                       // its footer: quantity and amount
    QStackedWidget *Stack;                     // the list or one of the result panels
    TKvGrid *DBGridEh2, *DBGridEh3;            // goods results, document results
    QPushButton *Button1, *Button2, *Button3, *Button4; // 修改(F4), 保存(F5), 删除(Del), 退出(Esc)

public slots:
    void Edit1Enter();
    void Edit2Enter();
    void Button1Click(); // edit the current line
    void Button2Click(); // save
    void Button3Click(); // delete the current line

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void setMode(bool byGoods);
    // A search from `box`: nothing found selects the text, one row is chosen at once,
    // several open the result panel `page` over the list.
    void search(QLineEdit *box, const std::function<Shift::Rows(const QString &)> &find, Shift::Rows &rows, TKvGrid *grid,
                int page, void (TF_POS_th::*choose)(int));
    void chooseGoods(int sourceRow);
    void chooseDocument(int sourceRow);
    void closePanel();
    void updateTotals();
    int currentLine() const;
    bool escape();
    QString m_warehouse, m_sheetNo;
    std::function<void(const QString &)> m_loadMember;
    ReturnList *m_list;
    Shift::Rows m_goods, m_documents;
};
}
