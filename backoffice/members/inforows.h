#pragma once
// The read-only rows at the top of the member dialogs ("会员编号：" 00001 ...): one
// label a caption, added to the dialog's form layout, returned in order.
#include <QFormLayout>
#include <QLabel>
#include <QList>

inline QList<QLabel *> addInfoRows(QFormLayout *f, QWidget *parent, std::initializer_list<const char *> captions)
{
    QList<QLabel *> labels;
    for (const char *caption : captions) {
        labels << new QLabel(parent);
        f->addRow(QString::fromUtf8(caption), labels.last());
    }
    return labels;
}
