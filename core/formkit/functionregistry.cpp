#include "core/formkit/functionregistry.h"
#include <QHash>

namespace FunctionRegistry {
namespace {
QHash<QString, Factory> &table()
{
    static QHash<QString, Factory> t;
    return t;
}
}

bool add(const QString &formClass, Factory factory)
{
    table().insert(formClass, std::move(factory));
    return true;
}

void remove(const QString &formClass) { table().remove(formClass); }
bool has(const QString &formClass) { return table().contains(formClass); }

QWidget *create(const QString &formClass, QWidget *parent)
{
    auto it = table().constFind(formClass);
    return it == table().constEnd() ? nullptr : it.value()(parent);
}

QStringList registered()
{
    QStringList out = table().keys();
    out.sort();
    return out;
}
}
