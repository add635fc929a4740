#pragma once
// The "特价商品期限" group both promotion dialogs share: the three period kinds over
// a three-page notebook (note, date range, weekday boxes).
#include "backoffice/sales/engine/promotionsave.h"
#include <QGroupBox>

class QCheckBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QStackedWidget;

class TSpecialPeriod : public QGroupBox {
    Q_OBJECT
public:
    explicit TSpecialPeriod(QWidget *parent = nullptr);
    int kind() const; // 0 always, 1 date range, 2 weekdays
    void setKind(int kind);
    // The weekday mask of the boxes, position 1 Sunday.
    QString mask() const;
    void setMask(const QString &mask);
    // The period to store; the mask only while `special` is on.
    PromotionSave::Period period(bool special) const;
    // The check before saving; shows the message and focuses the first picker.
    bool check(bool special, bool requireDay);
    // Enables the radio buttons, the group and the note of page "1" together.
    void setSpecialEnabled(bool on);

    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    QStackedWidget *PageControl1;
    QLabel *Page1Note;
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QCheckBox *CBox[7];
};
