#pragma once
// The company's own data and logo, printed on documents.
#include <QByteArray>
#include <QDialog>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

class TF_Company : public QDialog {
    Q_OBJECT
public:
    explicit TF_Company(QWidget *parent = nullptr);
    QLineEdit *AdvEdit1, *AdvEdit2, *AdvEdit3, *AdvEdit4, *AdvEdit5, *AdvEdit6;
    QLabel *Image1;
    QMenu *PopupMenu1;
    QPushButton *Button1, *Button2;
    // JPEG file data of the picture shown; empty when none.
    QByteArray Picture() const { return m_jpeg; }
    // Shows the picture of `path` as JPEG data (other readable formats are converted);
    // false when the file holds no readable picture.
    bool LoadPictureFile(const QString &path);
public slots:
    void Button1Click();
    void N1Click();
    void N2Click();
protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
private:
    void showPicture();
    QByteArray m_jpeg;
};
