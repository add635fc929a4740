#pragma once
// The goods editor: adds a goods item (from the goods list or a goods picker) or
// changes one, with its extra barcodes, its opening stock and the class panel.
#include "backoffice/masterdata/engine/goods.h"
#include <QDialog>
#include <QSqlDatabase>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class TDecimalEdit;
class TMoneyEdit;
class EnterMovesOn;
class GoodsClassTree;

class TF_PartBasic : public QDialog {
    Q_OBJECT
public:
    explicit TF_PartBasic(QWidget *parent = nullptr);
    ~TF_PartBasic() override;

    // Adds goods from a goods picker (Tag 1): checks the right to add goods, shows the
    // editor modally; true when an item was saved. `code` receives the last code saved.
    static bool addGoods(QWidget *parent, QString *code = nullptr);

    // 0 opened from the goods list, 1 from a goods picker.
    int Tag = 0;
    QString ClassChildNum;
    // Fills the editor from a goods row for a change (code read-only, stock group hidden).
    void loadForEdit(const QString &code);
    bool isEditing() const { return m_editing; }
    QString lastSavedCode() const { return m_lastSaved; }

    // Fields (named as the settings and layouts know them).
    QLineEdit *AdvEdit1, *AdvEdit2, *AdvEdit21, *AdvEdit22, *AdvEdit13, *AdvEdit3, *AdvEdit25, *AdvEditBtn1;
    QComboBox *AdvComboBox1, *AdvComboBox3, *AdvComboBox4, *AdvComboBox5, *AdvComboBox6, *AdvComboBox7, *AdvComboBox8,
        *AdvComboBox2;
    QSpinBox *AdvEdit23, *AdvEdit17, *AdvEdit18, *AdvEdit24;
    TMoneyEdit *AdvEdit4, *AdvEdit5, *AdvEdit6, *AdvEdit7, *AdvEdit8, *AdvEdit9, *AdvEdit10, *AdvEdit11, *AdvEdit12;
    TMoneyEdit *AdvEdit26, *AdvEdit27, *AdvEdit28;
    TMoneyEdit *AdvEdit14, *AdvEdit15, *AdvEdit16;
    TDecimalEdit *AdvEdit19, *AdvEdit20;
    QLabel *LifeUnitLabel;
    QPlainTextEdit *Memo1;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4;
    QRadioButton *RadioButton5, *RadioButton6;
    QRadioButton *RadioTc[4];
    QFrame *GroupBox3;  // 库存信息
    QFrame *ClassPanel; // the class panel
    QTreeWidget *RzTreeView1;
    QFrame *LibraryPanel;
    QCheckBox *LibraryBox;
    QPushButton *Button1, *Button2, *ClassButton, *LibraryButton, *UnitButton, *TypeButton, *BrandButton, *ShelfButton;
    QTabWidget *PageControl1;
    GoodsClassTree *classTree() const { return m_classTree; }

public slots:
    bool Button1Click();
    void Button2Click() { reject(); }
    void UpdateBasic();
    void Print_TM();
    void showClassPanel();
    void takeClass();
    void openLookupEditor(int page);
    void lookupBarcode();
    void setLibraryOpen(bool on);

signals:
    // After a save that keeps the editor open for the next item.
    void savedForNext(const QString &code);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void done(int r) override;

private:
    void buildFields();
    void buildTabs();
    void buildPanels();
    void fillLists();
    void setupEnterChain();
    Goods::GoodsRecord record() const;
    void clearForNext();
    void lifeUnitChanged();
    void commissionChanged();
    void classTextChanged();
    // Sets the short code from the name (pinyin initials).
    void shortCodeFromName();
    void refuse(const QString &message, QWidget *focus);
    bool askExpiry(QString *expiry);
    int commissionMode() const;

    bool m_editing = false;
    QString m_lastSaved;
    QString m_shortCodeName; // the name the short code was last made from
    GoodsClassTree *m_classTree = nullptr;
    EnterMovesOn *m_enter = nullptr;
    QButtonGroup *m_tcGroup = nullptr;
    QString m_library; // connection name of the barcode library while it is open
};
