#pragma once
// The counter's main window, the sale screen: one entry field for codes and
// barcodes, the lines of the current sale, the member panel, the totals and the
// previous sale, driven by the keys of the key map (Pos::KeyMap). The sale itself
// (lines, member, prices, saving) is Pos::Sale; this window gathers the keys and the
// dialogs' answers and shows the result.
#include "pos/engine/possale.h"
#include <QMainWindow>

class DocLinesGrid;
class TKvGrid;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QWidget;

namespace Pos {
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    // Shows the login state of Pos::DM() (after the wizard and after a re-login).
    void ShowLoginState();
    // The start after the cashier's login: warehouses, display, handlers, settings,
    // the first sheet number.
    void StartSale();
    Sale &sale() { return m_sale; }

    QLabel *Label2;  // cashier
    QLabel *Label4;  // 联网 / 断网
    QLabel *Label71; // status line
    QLabel *Label1;  // title
    QLabel *Label3;  // clock
    QLineEdit *AdvEdit1;       // 商品编号或条码
    QComboBox *AdvComboBox1;   // warehouse
    QComboBox *AdvComboBox2;   // handler
    QLineEdit *AdvEdit6;       // sheet number
    QLineEdit *AdvEdit2;       // member number
    QPushButton *SpeedButton1; // 查
    TKvGrid *DBGridEh1;        // lines (the view of m_grid)
    QTableWidget *DBGridEh2;   // drop-down goods
    QWidget *Panel2;           // shortcut list
    QWidget *PanelMember;      // member panel
    QLabel *LabelMember[6];    // name, type, discount, points, balance, consumption
    QLabel *LabelTotalSl, *LabelTotalJe;
    QLabel *LabelPrev[5];      // 单号, 合计, 数量, 实收, 找零
    QLabel *LabelPrevCaption[5];
    QLabel *LabelIcHint;
    QLabel *PanelLine;         // the current line, under its row

public slots:
    void AdvEdit1Enter();
    // Reads the sale's lines and shows them, the cursor on the line of `keepAutoId`
    // (a line a dialog just changed), else on the last.
    void OpenLines(int keepAutoId = 0);
    void NextSheet();
    void LoadMember();
    void ClearMember();
    void Checkout(); // on the lines the key just read
    void SpeedButton1Click();
    void RetrieveHeld(); // End on an empty sale
    void Returns();      // Ctrl+F2 on an empty sale
    void Handover();     // F8
    void Lock();         // F7

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void ClearPreviousSale();
    void fitLineColumns(bool narrow);
    void showLines(int keepAutoId = 0);
    void fitSidePanels();
    bool ForwardKey(QObject *o, QKeyEvent *k);
    void act(const KeyRow &row, int key);
    bool hasRight(int position) const;
    void loadMember(bool reprice);
    QStringList handlerNames() const;
    int currentAutoId() const;
    const SaleLine *currentLine() const;
    void addHit(int row);
    void showMember();
    void applyScheme(int ys);
    void saveSale(const Payment &p);
    void focusEntry();
    void focusByKey(QWidget *box);
    void placeLinePanel();
    QVariant lineCell(int row, const QString &field) const;
    Sale m_sale;
    DocLinesGrid *m_grid = nullptr; // the sale's lines as the lines grid shows them
    QList<SaleLine> m_lines;
    QList<GoodsRow> m_hits;
    QString m_entryText;
    bool m_display = false;
    bool m_blocked = false; // a modal dialog over the sale screen has the keys
    Currency m_shownTotal = Currency(-1);
    QTimer *m_clock;
    QHBoxLayout *m_middle = nullptr;
    int m_memberWidth = 0;
    bool m_locked = false;
};
}
