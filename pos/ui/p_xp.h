#pragma once
// "小票或其它设置": the counter's receipt settings (style, printer, titles, footers,
// drawer, blank lines, copies, logo and QR-code pictures), the customer display port
// and the look of the sale screen, kept in SysSetup.ini. Opened modally from the sale
// screen (Execute). Keys: F5, F4 and F6 run the three save actions (F5 also while its
// button is disabled), Esc closes. Closing clears the display and frees its port.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace Pos {
class TF_xp : public QDialog {
    Q_OBJECT
public:
    explicit TF_xp(QWidget *parent = nullptr);
    // What the sale screen's F6 does: opens the dialog modally, then opens the pole
    // display again on the stored port. True when the display is on afterwards.
    static bool Execute(QWidget *parent);

    // 小票设置
    QRadioButton *RadioButton1; // 不打印小票
    QRadioButton *RadioButton2; // 使用76小票样式
    QRadioButton *RadioButton3; // 使用票据样式
    QRadioButton *RadioButton4; // 使用POS58小票
    QComboBox *ComboBox1;       // printer
    QLineEdit *AdvEdit1, *AdvEdit2, *AdvEdit3, *AdvEdit4; // titles 1, 2, footers 1, 2
    QCheckBox *CheckBox1;       // open the drawer
    QSpinBox *SpinEdit1;        // blank lines at the end
    QSpinBox *SpinEdit2;        // copies
    QCheckBox *CheckBox2;       // logo
    QLineEdit *AdvEdit11;
    QPushButton *SpeedButton1;
    QCheckBox *CheckBox3;       // QR code
    QLineEdit *AdvEdit12;
    QPushButton *SpeedButton2;
    QPushButton *Button1;       // 保存(F5)
    QPushButton *Button2;       // 设计小票样式
    QPushButton *Button3;       // 设计票据样式
    // 客显设置
    QComboBox *ComboBox2;       // 不使用客显, COM1 … COM9, CM10
    QLineEdit *AdvEdit5;        // 总    计：
    QPushButton *Button4;       // 测试
    QPushButton *Button5;       // 保存(F4)
    // 其它设置
    QRadioButton *RadioButton5; // 黑白
    QRadioButton *RadioButton6; // 彩色
    QRadioButton *RadioButton7; // 窗口模式
    QRadioButton *RadioButton8; // 全屏模式
    QPushButton *Button6;       // 保存(F6)
    QPushButton *Button7;       // 退出(Esc)

public slots:
    void FormShow();
    void StyleClick(int style);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void ComboBox2Change(int index);
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void done(int r) override;

private:
    // F5, F4, F6: true when `e` was one of them and its save ran.
    bool saveKey(QKeyEvent *e);
    void design(const QString &name);
    // A picture the receipt can print: readable and at most 500 × 500 pixels.
    bool pictureFits(const QString &file);
    void browse(QLineEdit *edit);
    bool m_loading = false;
};
}
