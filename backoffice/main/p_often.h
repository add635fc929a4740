#pragma once
// The start page "常用功能": the favourites (常用操作) and the recently used
// functions (最近操作) as shortcut buttons, and the favourites editor "自定义快捷键".
// A shortcut names a function by its frame key and button; the main window turns
// that pair into one of its own functions (rights test included), so a stored row
// can reach nothing else.
#include <QDialog>
#include <QTreeWidget>
#include <functional>

class QToolButton;

class TF_Often : public QWidget {
    Q_OBJECT
public:
    explicit TF_Often(QWidget *parent = nullptr);
    QWidget *AdvPanel1;   // 常用操作
    QWidget *AdvPanel2;   // 最近操作
    QToolButton *Label1;  // 自定义快捷键...
    QToolButton *Label2;  // 清除所有操作
    // Runs the function a shortcut stands for (set by the main window).
    std::function<void(const QString &form, const QString &sender)> activate;

    void LoadCustomShortcuts();
    void LoadRecentShortcuts();
    void ClearShortcutButtons(int kind);
    QList<QToolButton *> shortcutButtons(int kind) const;
public slots:
    void Label1Click();
    void Label2Click();
private:
    QToolButton *makeButton(QWidget *panel, int kind, const QString &caption, const QString &form, const QString &sender);
};

// A list of the editor that takes drops from either list.
class TOftenList : public QTreeWidget {
    Q_OBJECT
public:
    explicit TOftenList(QWidget *parent = nullptr);
    std::function<void()> onDrop;
protected:
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
};

class TF_Often_Custom : public QDialog {
    Q_OBJECT
public:
    explicit TF_Often_Custom(QWidget *parent = nullptr);
    static constexpr int Limit = 21;
    TOftenList *ListView1; // 所有功能 (the catalogue)
    TOftenList *ListView2; // 已定义的快捷键
    QToolButton *SpeedButton1; // 创建快捷键
    QToolButton *SpeedButton2; // 删除快捷键
    class QPushButton *Button1; // 保存
    class QPushButton *Button2; // 退出
public slots:
    void FormCreate();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Button1Click();
};
