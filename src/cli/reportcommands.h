#pragma once
#include <QString>
#include <QStringList>

// tonnel-cli's printed reports and web pages, on the program's code:
//   report NAME [--dossier ID] [--wine ID] [--where TEXT] --pdf OUT.pdf
//   html sheet|winelist|bottlelist|enter|exit|producers|suppliers [--dossier ID] [--wine ID]
//        [--from DATE] [--to DATE] OUT_DIR
// Without --dossier, the dossier with the most wines; without --wine, its
// first wine by title. Laying a report out measures text: the caller runs
// "report" under a QGuiApplication.
namespace cli {

// args start with "report" or "html". Returns the process status; 2 when
// the arguments do not fit, after which the caller prints the usage.
int runReportCommand(const QString &dataFolder, const QStringList &args);

} // namespace cli
