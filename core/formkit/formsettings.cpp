#include "core/formkit/formsettings.h"
#include "core/base/settingsfiles.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace FormSettings {
QString sectionOf(const QWidget *control)
{
    // The nearest ancestor that is a form: a window, or a form docked into a tab.
    for (const QWidget *w = control; w; w = w->parentWidget())
        if (w->isWindow() || w->property("kvForm").toBool()) return w->objectName();
    return {};
}

void restore(QWidget *control)
{
    const QString section = sectionOf(control), key = control->objectName();
    IniFile ini = SettingsFiles::sysSetup();
    if (section.isEmpty() || key.isEmpty() || !ini.ValueExists(section, key)) return;
    if (auto *b = qobject_cast<QAbstractButton *>(control); b && b->isCheckable())
        b->setChecked(ini.ReadBool(section, key, b->isChecked()));
    else if (auto *e = qobject_cast<QLineEdit *>(control))
        e->setText(ini.ReadString(section, key));
    else if (auto *c = qobject_cast<QComboBox *>(control)) {
        const QString t = ini.ReadString(section, key);
        if (c->isEditable()) c->setCurrentText(t);
        else if (int i = c->findText(t); i >= 0) c->setCurrentIndex(i);
    } else if (auto *s = qobject_cast<QSpinBox *>(control))
        s->setValue(ini.ReadInteger(section, key, s->value()));
}

void save(const QWidget *control)
{
    const QString section = sectionOf(control), key = control->objectName();
    if (section.isEmpty() || key.isEmpty()) return;
    IniFile ini = SettingsFiles::sysSetup();
    if (auto *b = qobject_cast<const QAbstractButton *>(control); b && b->isCheckable())
        ini.WriteBool(section, key, b->isChecked());
    else if (auto *e = qobject_cast<const QLineEdit *>(control))
        ini.WriteString(section, key, e->text());
    else if (auto *c = qobject_cast<const QComboBox *>(control))
        ini.WriteString(section, key, c->currentText());
    else if (auto *s = qobject_cast<const QSpinBox *>(control))
        ini.WriteInteger(section, key, s->value());
}

void remember(QCheckBox *box, bool def)
{
    const QString section = sectionOf(box);
    box->setChecked(SettingsFiles::sysSetup().ReadBool(section, box->objectName(), def));
    QObject::connect(box, &QCheckBox::clicked, box, [box] { save(box); });
}

void restoreAll(QWidget *form, const QStringList &names)
{
    for (const QString &n : names)
        if (auto *w = form->findChild<QWidget *>(n)) restore(w);
}

void saveAll(const QWidget *form, const QStringList &names)
{
    for (const QString &n : names)
        if (auto *w = form->findChild<QWidget *>(n)) save(w);
}
}
