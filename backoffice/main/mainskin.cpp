#include "backoffice/main/mainskin.h"

namespace MainSkin {
QString builtIn()
{
    return QStringLiteral(R"(
QMainWindow, QWidget { font-family: "Noto Sans CJK SC"; font-size: 13px; }
QMenuBar { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #f7f9fc, stop:1 #e4eaf3); border-bottom: 1px solid #b9c6d8; }
QMenuBar::item { padding: 5px 12px; background: transparent; }
QMenuBar::item:selected { background: #cfe0f7; border-radius: 3px; }
QMenu { background: #ffffff; border: 1px solid #9fb3cf; }
QMenu::item { padding: 5px 28px 5px 22px; }
QMenu::item:selected { background: #d7e7fb; color: #0b2e5a; }
QMenu::item:disabled { color: #a0a8b4; }
QMenu::separator { height: 1px; background: #d5dde8; margin: 3px 8px; }
.QWidget#AdvPanel1 { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #2f6db5, stop:1 #1c4f8f); border-bottom: 2px solid #163e70; }
#AdvPanel1 QToolButton { color: #ffffff; background: transparent; border: 1px solid transparent; border-radius: 6px; padding: 4px 4px; font-size: 12px; }
#AdvPanel1 QToolButton:hover { background: rgba(255,255,255,0.16); border: 1px solid rgba(255,255,255,0.35); }
#AdvPanel1 QToolButton:pressed { background: rgba(0,0,0,0.18); }
#AdvPanel1 QToolButton:disabled { color: #9db4d3; }
#AppTitle { color: #ffffff; font-size: 22px; font-weight: bold; }
#AppSubtitle { color: #cfe0f5; font-size: 12px; }
.QWidget#AdvPanel2 { background: qlineargradient(x1:0,y1:0,x2:1,y2:0, stop:0 #e9eff7, stop:1 #dde6f2); border-right: 1px solid #b9c6d8; }
#AdvPanel2 QToolButton { border: none; border-radius: 6px; padding: 4px 2px; color: #1f3a60; font-size: 13px; }
#AdvPanel2 QToolButton:hover { background: #cfe0f7; }
#AdvPanel2 QToolButton:checked { background: #2f6db5; color: #ffffff; font-weight: bold; }
#AdvPanel2 QToolButton:focus { border: 2px solid #f39c12; }
#Frames { background: #f4f7fb; }
THubFrame { background: #f4f7fb; }
#RzPanel1 { background: #ffffff; border: 1px solid #d3dce8; border-radius: 10px; }
#RzPanel2 { background: #ffffff; border: 1px solid #d3dce8; border-radius: 10px; }
#HubTitle { font-size: 20px; font-weight: bold; color: #1c4f8f; }
#HubSubtitle { color: #6b7a90; }
#LinkTitle { font-weight: bold; color: #1c4f8f; padding-bottom: 6px; }
QToolButton[hubTile="true"] { border: 1px solid transparent; border-radius: 10px; padding: 6px; color: #1f2d3d; font-size: 14px; background: transparent; }
QToolButton[hubTile="true"]:hover { background: #eaf2fd; border: 1px solid #b7cff0; }
QToolButton[hubTile="true"]:focus { background: #eaf2fd; border: 2px solid #f39c12; }
QToolButton[hubTile="true"]:disabled { color: #a9b2bf; }
QToolButton[hubLink="true"] { color: #1a5fb4; border: none; padding: 4px 2px; text-align: left; }
QToolButton[hubLink="true"]:hover { color: #d35400; text-decoration: underline; }
QToolButton[hubLink="true"]:focus { color: #d35400; text-decoration: underline; border: 1px dotted #d35400; }
QToolButton[hubLink="true"]:disabled { color: #a9b2bf; }
QTabWidget::pane { border-top: 1px solid #b9c6d8; }
QTabBar::tab { background: #e6ecf4; border: 1px solid #b9c6d8; border-bottom: none; padding: 6px 14px; margin-right: 2px; border-top-left-radius: 5px; border-top-right-radius: 5px; color: #33475f; }
QTabBar::tab:selected { background: #ffffff; color: #0b2e5a; font-weight: bold; }
QStatusBar { background: #e4eaf3; border-top: 1px solid #b9c6d8; }
QStatusBar QLabel { padding: 2px 10px; color: #2b3d55; }
#RzStatusBar1 QLabel#Label1 { color: #0000ff; text-decoration: underline; }
QTableView { gridline-color: #d8dfe9; selection-background-color: #cfe2fb; selection-color: #0b2e5a; alternate-background-color: #f6f9fd; }
QHeaderView::section { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #f5f7fb, stop:1 #e1e8f2); border: 1px solid #c4cfdd; padding: 3px; color: #1f3a60; }
QPushButton { padding: 5px 16px; border: 1px solid #8fa6c4; border-radius: 4px; background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #ffffff, stop:1 #e3eaf4); }
QPushButton:hover { background: #eaf2fd; }
)");
}
}
