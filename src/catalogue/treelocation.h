#pragma once
#include "treeorganiser.h"

#include <QByteArray>

class QLabel;
class QLineEdit;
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

// TTreeLocation: the organiser of the cellar's places. Places are added,
// renamed (the bottle lines there and below follow at once), deleted (those
// lines lose their place at once) and reordered among their siblings.
class TTreeLocation : public TreeOrganiser
{
    Q_OBJECT
public:
    // startPath: the place to select, as stored in bottle lines.
    TTreeLocation(TDataModule1 &dataModule, const QString &startPath = {}, QWidget *parent = nullptr);

    bool movePlace(QTreeWidgetItem *place, QTreeWidgetItem *target);
    QString currentPath() const { return m_path; }

private:
    void load();
    void onSelected() override;
    void refreshCommands();
    void addNode() override;
    void changeNode() override;
    void deleteNode() override;
    bool moveNode(QTreeWidgetItem *item, QTreeWidgetItem *target) override { return movePlace(item, target); }
    bool writeBack() override;
    QTreeWidgetItem *selected() const;
    // A sibling of item (or, for a new place, a child of parent) already has title.
    bool titleTaken(const QTreeWidgetItem *parent, const QTreeWidgetItem *item, const QString &title) const;

    TDataModule1 &m_data;
    QString m_path;
    QList<qint64> m_loaded, m_kept;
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
