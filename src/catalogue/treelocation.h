#pragma once
#include <QByteArray>
#include <QDialog>
#include <QTreeWidget>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TDataModule1;

// TEnterTreeLocationNode: a place's title and its small picture. " &Ok"
// (result 1) only while the title is not empty and holds no "/", which
// parts the places of a path; Cancel (result 2).
class TEnterTreeLocationNode : public QDialog
{
    Q_OBJECT
public:
    TEnterTreeLocationNode(const QString &title, const QByteArray &image, QWidget *parent = nullptr);
    QString title() const;
    QByteArray image() const { return m_image; }

private:
    void refreshOk();
    void chooseImage();

    QLineEdit *Ed_Title;
    QLabel *Img_Node;
    QPushButton *Btn_Image, *Btn_Ok, *Btn_Cancel;
    QByteArray m_image;
};

// The organiser's tree: a place is dragged among its siblings only.
class TLocationTreeView : public QTreeWidget
{
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;
    static bool canDrop(const QTreeWidgetItem *place, const QTreeWidgetItem *target);

signals:
    void placeDropped(QTreeWidgetItem *place, QTreeWidgetItem *target);

protected:
    bool ownDrag(const QDropEvent *event) const;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// TTreeLocation: the organiser of the cellar's places. Places are added,
// renamed (the bottle lines there and below follow at once), deleted (those
// lines lose their place at once) and reordered among their siblings; the
// tree is written back when the window closes, whatever closes it.
class TTreeLocation : public QDialog
{
    Q_OBJECT
public:
    // startPath: the place to select, as stored in bottle lines.
    TTreeLocation(TDataModule1 &dataModule, const QString &startPath = {}, QWidget *parent = nullptr);

    void done(int result) override;
    bool movePlace(QTreeWidgetItem *place, QTreeWidgetItem *target);
    QString currentPath() const { return m_path; }

protected:
    // Insert adds, F2 renames, Delete deletes in the tree.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void onSelected();
    void refreshCommands();
    void addPlace();
    void changePlace();
    void deletePlace();
    QTreeWidgetItem *selected() const;
    // A sibling of item (or, for a new place, a child of parent) already has title.
    bool titleTaken(const QTreeWidgetItem *parent, const QTreeWidgetItem *item, const QString &title) const;

    TLocationTreeView *Tree_Location;
    QPushButton *Btn_Add, *Btn_Modify, *Btn_Delete, *Btn_Close;
    QMenu *Popup_Tree;
    QAction *Popup_Add, *Popup_Modify, *Popup_Delete;

    TDataModule1 &m_data;
    QString m_path;
    QList<qint64> m_loaded, m_kept;
    bool m_written = false;
};

// TSelectTreeLocation: a place chosen in the tree below "Localisations".
// OK (result 1, a double-click too) while a place is selected; Cancel (2).
class TSelectTreeLocation : public QDialog
{
    Q_OBJECT
public:
    TSelectTreeLocation(TDataModule1 &dataModule, const QString &startPath, const QString &title, QWidget *parent = nullptr);
    // The path of the chosen place.
    QString path() const { return m_path; }

protected:
    // The display shares the window: no choice, one button.
    TSelectTreeLocation(TDataModule1 &dataModule, const QString &startPath, const QString &title, bool choosing, QWidget *parent);

    QLabel *Lab_Title;
    QTreeWidget *Tree_Location;
    QPushButton *Btn_Ok, *Btn_Cancel;

private:
    QString m_path;
};

// TShowTreeLocation: where a bottle line lies, shown in the tree.
class TShowTreeLocation : public TSelectTreeLocation
{
    Q_OBJECT
public:
    TShowTreeLocation(TDataModule1 &dataModule, const QString &path, QWidget *parent = nullptr);
};
