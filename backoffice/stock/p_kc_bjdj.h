#pragma once
// "生成相应的单据" (TF_KC_BJDJ): explains the held documents the alarm list turns
// into; "确定" accepts, "退出" or Esc cancels.
#include <QDialog>

class QPushButton;

class TF_KC_BJDJ : public QDialog {
    Q_OBJECT
public:
    explicit TF_KC_BJDJ(QWidget *parent = nullptr);
    QPushButton *Button1, *Button2;
};
