#pragma once
// Room for a window's title: a window narrower than its title beside the window
// manager's icon and buttons shows the title cut short ("结帐窗口(结账快…"). The
// window manager's title font is not the program's and often larger, so the room is
// the title's width in the window's font and half again, plus the title bar's icon and
// buttons; at least 260 pixels.
class QWidget;

namespace TitleRoom {
int width(const QWidget &window);
// Keeps `window` at least that wide (its minimum width); call after setting its title.
void keep(QWidget *window);
}
