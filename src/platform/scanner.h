#pragma once
#include "platformerror.h"

#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Scanners through SANE: the sources installed, and one picture acquired
// from one of them. Every failure throws scanner::Error with a French message.
namespace scanner {

class Error : public PlatformError
{
public:
    using PlatformError::PlatformError;
};

struct Source {
    QString name; // SANE's device name ("genesys:libusb:001:005")
    QString vendor;
    QString model;
    QString type;

    QString label() const; // "Vendor Model", what a person recognises
};

// What a window of ours lets the user choose before scanning (SANE has no
// dialog of the scanner's own). The whole area is always scanned.
enum class Mode { Colour, Grey, LineArt };
struct Options {
    Mode mode = Mode::Colour;
    int resolution = 150; // dots per inch; the nearest the scanner offers
};

// The installed sources, in SANE's order. Throws when SANE cannot start.
QList<Source> sources();

// The source the settings name: matched on its device name, then on its
// label, letter case ignored; the first source when the name is empty or
// matches none (device names of USB scanners change from one plug to the
// next). -1 when there is no source.
qsizetype pickSource(const QList<Source> &sources, const QString &configured);

// Bytes read so far and the whole expected (0 when the scanner cannot
// tell, as hand scanners); false cancels.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Scans one picture from the source pickSource chooses for that name:
// Format_RGB888 in colour, Format_Grayscale8 otherwise. Nothing when the
// progress callback cancelled.
std::optional<QImage> acquire(const QString &source, const Options &options = {}, const Progress &progress = {});

} // namespace scanner
