#pragma once
#include <QString>

class QWidget;

// What the subsystems' windows and commands need of the main window, and no
// more: the dossier, wine and bottle line at hand, the currency, and the
// operations that bring its panes and commands up to date.
class MainView
{
public:
    // The window to parent dialogs on, disabled during long work.
    virtual QWidget *widget() = 0;

    virtual qint64 currentDossier() const = 0; // -1 when none is open
    virtual qint64 currentWine() const = 0;    // -1 when none is chosen
    virtual qint64 currentBottle() const = 0;  // -1 when none is chosen
    virtual QString currency() const = 0;
    // The WHERE line of the wine pane's query: the dossier with the filters.
    virtual QString wineWhereLine() const = 0;

    // wine (or -1) becomes the current wine; a rebuild reads every wine
    // again, otherwise only that wine's card and the heading follow.
    virtual void RefreshWineList(qint64 wine, bool reloadThumbnails, bool refreshBottles, bool rebuild) = 0;
    virtual void RefreshBottleList(qint64 bottle) = 0;
    virtual void ShowWineSummary() = 0;
    // The current wine's lines changed (an entry, an edited line): the wine
    // list is read again in place, the lines with bottle selected, and the
    // wine's card and the headings follow.
    virtual void refreshStock(qint64 bottle) = 0;
    virtual void UpdateCommands() = 0;
    virtual void OpenDossier(qint64 id, const QString &name) = 0;
    virtual void CloseDossier() = 0;
    // A dossier was created, deleted or the database restored.
    virtual void dossiersChanged() = 0;
    // Clears the filters and moves to the wine (its lines follow), or to the
    // wine and one of its lines.
    virtual void selectWine(qint64 wine) = 0;
    virtual void SelectWineAndBottle(qint64 wine, qint64 bottle) = 0;

    // Field name of the bottle column last sorted on, shared by the bottle
    // grid and the wine editor.
    virtual QString bottleSortKey() const = 0;
    virtual void setBottleSortKey(const QString &key) = 0;

protected:
    ~MainView() = default;
};
