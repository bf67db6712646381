#pragma once
#include "definition.h"

#include <QDialog>
#include <QTreeWidget>
#include <optional>

class Connection;
class QLabel;
class QMenu;
class QPushButton;
class QVBoxLayout;

// The tree of saved items of a viewer. A query dropped on a folder becomes
// its last child; any other drop puts the dragged node before the target.
class SavedTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit SavedTree(QWidget *parent);

    // The node's row Id (-1 before its row exists) and whether it is a folder.
    static qint64 idOf(const QTreeWidgetItem *node);
    static bool isFolder(const QTreeWidgetItem *node);
    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, qint64 id, const QString &title, bool folder);
    // Moves dragged as a drop on target does; false when it cannot go there
    // (onto itself or into its own branch).
    bool moveNode(QTreeWidgetItem *dragged, QTreeWidgetItem *target);

signals:
    void moved();
    // The Delete key: the viewer asks first.
    void deleteRequested();

protected:
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// What the query and statistics viewers share: the tree of folders and
// items on the left with its menu and buttons, a title panel and the
// result on the right, export, print and close. The tree's edits are
// written back when the viewer closes; a new item's rows at once.
class SavedViewer : public QDialog
{
    Q_OBJECT
public:
    SavedViewer(Connection &db, queries::Kind kind, QWidget *parent);

    SavedTree *tree() const { return tree_Query; }
    // Runs the selected item; the previous result stays when it fails.
    void runSelected();
    // Writes the tree back (also done when the viewer closes).
    void writeBack();

    // The tree commands, as the menu runs them.
    void addFolder(bool sub);
    void addItem();
    void duplicate();
    void modify();
    void remove();

    void done(int result) override;

protected:
    // Runs the item's definition and shows it; throws on failure.
    virtual void present(const QString &caption, const QString &definition) = 0;
    // The builder on a title and a definition; both changed on OK.
    virtual bool build(QString &title, QString &definition) = 0;
    virtual void exportText() = 0;
    virtual void exportHtml() = 0;
    virtual void print() = 0;
    // The result's side of the window.
    QVBoxLayout *resultArea() const { return m_resultArea; }
    void setResultCaption(const QString &caption);
    // Whether the export and print buttons are shown (the statistics
    // viewer's tabs decide).
    void showButtons(bool exportShown, bool printShown);

    // Writes text to a file the user chooses; names it afterwards.
    void saveText(const QString &title, const QString &filter, const QString &extension, const QByteArray &bytes);

    Connection &m_db;
    const queries::Kind m_kind;

private:
    void load();
    void updateButtons();
    void openMenu(const QPoint &at, QTreeWidgetItem *hit, bool withEdit);
    QTreeWidgetItem *selected() const;
    void runNode(QTreeWidgetItem *node);
    QString itemWord() const;

    SavedTree *tree_Query;
    QLabel *Pan_Title;
    QPushButton *Btn_Add;
    QPushButton *Btn_Delete;
    QPushButton *Btn_Export;
    QPushButton *Btn_Print;
    QPushButton *Btn_Close;
    QVBoxLayout *m_resultArea;
    bool m_running = false;
    bool m_written = false;
};
