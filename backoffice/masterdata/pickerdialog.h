#pragma once
// Base of the partner and staff pickers ("选择客户", "选择供货商", "选择员工"): a search
// box, the buttons 查询/选中/新增/修改/退出, the grid and a status bar of keys.
//
// Keys (seen by the dialog before its controls): F2 search box, F3 search, F4 choose,
// F5 add, F6 change, Esc cancel. In the search box Enter searches and then keeps the
// text selected (no row), chooses (one row) or moves to the grid (more rows); Space
// chooses the current row; Up and Down move the current row. Enter or a double click
// in the grid chooses. Choosing on an empty list does nothing.
//
// Adding and changing run the editor of the list the picker stands for and need that
// list's right (no-right box otherwise); afterwards the last query runs again and the
// saved code becomes the current row.
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QStatusBar;
class QHBoxLayout;
class TKvGrid;

class TKvPickerDialog : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        QString formName, caption, searchCaption, searchHint, status, codeField;
        int rightPosition; // position in U_Setup of the list the picker stands for
    };
    TKvPickerDialog(const Texts &texts, QWidget *parent = nullptr);

    QLineEdit *AdvEdit1;        // search box
    QPushButton *SpeedButton6;  // 查询
    QPushButton *SpeedButton1;  // 选中
    QPushButton *SpeedButton2;  // 新增
    QPushButton *SpeedButton3;  // 修改
    QPushButton *SpeedButton4;  // 退出
    QStatusBar *StatusBar1;
    TKvGrid *grid() const { return m_grid; }

public slots:
    // Runs the search with the box's text (callers run it once before showing).
    void SpeedButton6Click();
    void SpeedButton1Click(); // choose
    void SpeedButton2Click(); // add
    void SpeedButton3Click(); // change

protected:
    // Loads the rows of the search text into the grid; returns their number.
    virtual int search(const QString &text) = 0;
    // Runs the editor to add / change the current row; returns the saved code, empty
    // when cancelled.
    virtual QString addRecord() = 0;
    virtual QString editCurrent() = 0;
    // Runs `query` now and again whenever the list is re-read after an edit.
    int runQuery(std::function<int()> query);
    QHBoxLayout *body() const { return m_body; }
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    bool functionKey(QKeyEvent *e);
    void requery(const QString &code);
    void moveRow(int delta);
    Texts m_texts;
    TKvGrid *m_grid;
    QHBoxLayout *m_body;
    std::function<int()> m_lastQuery;
};
