#include "core/formkit/saveexitrow.h"
#include "core/formkit/formguard.h"
#include "core/forms/p_company.h"
#include "core/formkit/columnlength.h"
#include "core/admin/company.h"
#include "core/db/dberror.h"
#include "core/base/msg.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/waitcursor.h"
#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_Company)

TF_Company::TF_Company(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Company"));
    setWindowTitle(QStringLiteral("本单位基本信息"));
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    QLineEdit **edits[] = {&AdvEdit1, &AdvEdit2, &AdvEdit3, &AdvEdit4, &AdvEdit5, &AdvEdit6};
    const char *captions[] = {"单位名称：", "单位地址：", "邮政编码：", "联系电话：", "传真号码：", "网    址："};
    const char *columns[] = {"C_Name", "C_Address", "C_PostalCode", "C_Tel", "C_Fax", "C_Net"};
    for (int i = 0; i < 6; ++i) {
        *edits[i] = new QLineEdit(this);
        (*edits[i])->setObjectName(QStringLiteral("AdvEdit%1").arg(i + 1));
        ColumnLength::limit(*edits[i], QStringLiteral("Company"), QLatin1String(columns[i]));
        f->addRow(QString::fromUtf8(captions[i]), *edits[i]);
    }
    v->addLayout(f);
    auto *group = new QGroupBox(QStringLiteral("企业标识(鼠标右键操作)"), this);
    Image1 = new QLabel(group);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setMinimumSize(200, 120);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    Image1->installEventFilter(this);
    (new QVBoxLayout(group))->addWidget(Image1);
    v->addWidget(group, 1);
    PopupMenu1 = new QMenu(this);
    QAction *n1 = PopupMenu1->addAction(QStringLiteral("打开图片"));
    n1->setObjectName(QStringLiteral("N1"));
    QAction *n2 = PopupMenu1->addAction(QStringLiteral("删除图片"));
    n2->setObjectName(QStringLiteral("N2"));
    connect(n1, &QAction::triggered, this, &TF_Company::N1Click);
    connect(n2, &QAction::triggered, this, &TF_Company::N2Click);
    connect(Image1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(Image1->mapToGlobal(p)); });

    const SaveExitRow row = SaveExitRow::add(this, v, [this] { Button1Click(); });
    Button1 = row.save;
    Button2 = row.exit;
    Button1->setAutoDefault(true); // Enter on the focused save button saves (end of the Enter chain)
    EnterMovesOn::install(this)->setAction(AdvEdit6, [this] { Button1->setFocus(); });

    const Company::Data d = Company::Load();
    AdvEdit1->setText(d.name);
    AdvEdit2->setText(d.address);
    AdvEdit3->setText(d.postalCode);
    AdvEdit4->setText(d.tel);
    AdvEdit5->setText(d.fax);
    AdvEdit6->setText(d.net);
    m_jpeg = d.logo;
    showPicture();
}

void TF_Company::showPicture()
{
    QPixmap p;
    if (!m_jpeg.isEmpty() && p.loadFromData(m_jpeg))
        Image1->setPixmap(p.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        Image1->clear();
}

bool TF_Company::LoadPictureFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray data = file.readAll();
    QBuffer in;
    in.setData(data);
    QImageReader reader(&in);
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull()) return false;
    if (format == "jpeg" || format == "jpg") {
        m_jpeg = data; // a JPEG file is kept as it is
    } else {
        QByteArray out;
        QBuffer buf(&out);
        buf.open(QIODevice::WriteOnly);
        if (!image.convertToFormat(QImage::Format_RGB32).save(&buf, "JPG", 90)) return false;
        m_jpeg = out;
    }
    showPicture();
    return true;
}

void TF_Company::N1Click()
{
    QStringList patterns;
    for (const QByteArray &f : QImageReader::supportedImageFormats()) patterns << QStringLiteral("*.") + QString::fromLatin1(f);
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开图片"), QString(),
                                                      QStringLiteral("图片 (%1)").arg(patterns.join(u' ')));
    if (path.isEmpty()) return;
    if (!LoadPictureFile(path)) Msg::information(QStringLiteral("无法读取该图片文件！"));
}

void TF_Company::N2Click()
{
    m_jpeg.clear();
    showPicture();
}

void TF_Company::Button1Click()
{
    Company::Data d;
    d.name = AdvEdit1->text();
    d.address = AdvEdit2->text();
    d.postalCode = AdvEdit3->text();
    d.tel = AdvEdit4->text();
    d.fax = AdvEdit5->text();
    d.net = AdvEdit6->text();
    d.logo = m_jpeg;
    if (!FormGuard::run(this, [&] {
        WaitCursor wait;
        Company::Save(d);
    })) return;
    Msg::information(QStringLiteral("保存成功！"));
    accept();
}

void TF_Company::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        Button1Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TF_Company::eventFilter(QObject *o, QEvent *e)
{
    if (o == Image1 && e->type() == QEvent::MouseButtonDblClick) {
        N1Click();
        return true;
    }
    return QDialog::eventFilter(o, e);
}
