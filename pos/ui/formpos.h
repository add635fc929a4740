#pragma once
// Window placement from KvConfig.ini (read only): section = the window's Name;
// Left and Top together move it, Height and Width together size it; a missing key
// (-1) keeps the designed value; no file, nothing changes.
class QWidget;

namespace Pos {
void LoadFormPos(QWidget *window);
}
