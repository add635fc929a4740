#pragma once
// Which business forms are built: form class name ("TF_Chain") -> factory. The main
// window enables a menu item, tool button or hub button only when the form it opens
// is registered; a form registers itself in its own .cpp:
//
//   KORVEX_REGISTER_FORM(TF_Chain)          // TF_Chain(QWidget *parent)
//
// A tab form is a QWidget (usually TKvForm), a modal form a QDialog. The programs
// link the libraries that register whole, so every registration runs at start.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace FunctionRegistry {
using Factory = std::function<QWidget *(QWidget *parent)>;
bool add(const QString &formClass, Factory factory);
void remove(const QString &formClass);
bool has(const QString &formClass);
// A new form of that class, or null when the class is not registered.
QWidget *create(const QString &formClass, QWidget *parent = nullptr);
QStringList registered();
}

#define KORVEX_REGISTER_FORM(Class)                                                                                    \
    namespace {                                                                                                        \
    [[maybe_unused]] const bool kvRegistered_##Class =                                                                 \
        FunctionRegistry::add(QStringLiteral(#Class), [](QWidget *parent) -> QWidget * { return new Class(parent); }); \
    }
