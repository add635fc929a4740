#pragma once
// "选择销售方式": sale, return or gift for the current line. F1, F2 and F3 choose and
// confirm at once; Enter on a choice or "确定" confirms; "退出(Esc)" closes.
#include <QDialog>

class QRadioButton;
class QPushButton;

namespace Pos {
class TF_xsms : public QDialog {
    Q_OBJECT
public:
    explicit TF_xsms(QWidget *parent = nullptr);
    // Preselects the line's mode ("销售", "退货" or "赠送").
    void setMode(const QString &bz);
    QString mode() const;
    int autoId = 0;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    QPushButton *Button1, *Button2;
protected:
    void keyPressEvent(QKeyEvent *e) override;
};
}
