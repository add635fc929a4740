#pragma once
// The built-in look of the back office (a Qt style sheet); a skin file replaces it.
#include <QString>

namespace MainSkin {
QString builtIn();
}
