#pragma once
#include "cellar/movements.h"
#include "platform/dataset.h"

#include <QObject>

class ListModel;
class QPushButton;
class QTableView;
class QWidget;
class TDataModule1;

// The wine editor's pages "Entrées" and "Sorties": the wine's movements of
// one kind, read while its page is shown. A movement may be deleted; the
// bottle lines stay as they are.
class WineHistory : public QObject
{
    Q_OBJECT
public:
    using Kind = movements::Kind;

    WineHistory(TDataModule1 &data, const QString &currency, QObject *parent);

    // The page of the kind, made once.
    QWidget *page(Kind kind, QWidget *parent);
    // Reads the movements of the kind for wine; none shows nothing.
    void show(std::optional<Kind> kind, qint64 wine);
    void close() { show(std::nullopt, -1); }
    // The delete buttons follow what is shown.
    void refreshCommands();

private:
    void remove(Kind kind);
    int index(Kind kind) const { return kind == Kind::Exit ? 1 : 0; }

    TDataModule1 &m_data;
    Dataset m_list;
    ListModel *m_models[2];
    QTableView *m_grids[2] = {};
    QPushButton *m_delete[2] = {};
    std::optional<Kind> m_shown;
};
