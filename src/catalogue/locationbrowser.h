#pragma once
#include <QDialog>
#include <QHash>
#include <QIcon>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDataModule1;

// TTree, the location browser: the cellar's places, and under each place
// clicked the dossier's bottle lines stored there (under the top node,
// those without a place), each with the glass of its wine's colour. A line chosen (" &Ok" or a double-click) is where the
// main window goes.
class TTree : public QDialog
{
    Q_OBJECT
public:
    // startPath: a place to open with its lines, as stored in bottle lines.
    TTree(TDataModule1 &dataModule, qint64 dossier, const QString &startPath = {}, QWidget *parent = nullptr);

    // The chosen line and its wine; -1 when none.
    qint64 chosenBottle() const;
    qint64 chosenWine() const;

    // What an item stands for: "implantation" (a place) or "bottle".
    static constexpr int kKindRole = Qt::UserRole + 2;
    static constexpr int kWineRole = Qt::UserRole + 3;

private:
    void loadGlasses();
    // Adds under the place the lines not shown yet, and opens it.
    void showLines(QTreeWidgetItem *place);
    void refreshOk();

    QTreeWidget *Tree_Location;
    QPushButton *Btn_Ok, *Btn_Cancel;
    TDataModule1 &m_data;
    qint64 m_dossier;
    QHash<QString, QIcon> m_glasses; // colour title -> its glass
    QIcon m_noColour;
};
