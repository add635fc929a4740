#pragma once
// The column chooser "设置显示列" of every list grid (TDM.SeTtitle).
#include <QDialog>

class QListWidget;
class QPushButton;
class QLabel;
class TKvGrid;

class TF_SeTtitle : public QDialog {
    Q_OBJECT
public:
    explicit TF_SeTtitle(QWidget *parent = nullptr);
    QListWidget *CheckListBox1;
    QLabel *Label1;
    QPushButton *Button1; // 保存
    QPushButton *Button2; // 退出
};

namespace GridServices {
// Needs U_Other 9 (else the no-right box). Lists the grid's columns in their order
// with their visibility; on 保存 sets each column's visibility from its check mark.
// Nothing is stored here: the form saves its layout in Grid.ini when it closes.
void SeTtitle(TKvGrid *grid, QWidget *parent = nullptr);
}
