#include "core/formkit/titleroom.h"
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

namespace TitleRoom {
int width(const QWidget &window)
{
    return std::max(260, window.fontMetrics().horizontalAdvance(window.windowTitle()) * 3 / 2 + 160);
}

void keep(QWidget *window) { window->setMinimumWidth(std::max(window->minimumWidth(), width(*window))); }
}
