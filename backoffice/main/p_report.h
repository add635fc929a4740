#pragma once
// The document template designer's entry: one button per document template.
#include <QDialog>

class QPushButton;

class TF_Report : public QDialog {
    Q_OBJECT
    // A caller that designs one template (the price tags "report/bjc.xml") sets it
    // here: the dialog then opens the designer on it instead of its buttons.
    Q_PROPERTY(QString TemplateFile READ templateFile WRITE setTemplateFile)
public:
    explicit TF_Report(QWidget *parent = nullptr);
    QString templateFile() const { return m_templateFile; }
    void setTemplateFile(const QString &file) { m_templateFile = file; }
    int exec() override;
    // Button1..Button12 in order; the template each opens.
    QPushButton *button(int n) const { return m_buttons.value(n - 1); }
    static QString templateOf(int n);
public slots:
    void ButtonClick(int n);
private:
    QList<QPushButton *> m_buttons;
    QString m_templateFile;
};
