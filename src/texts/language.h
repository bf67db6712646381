#pragma once
#include <QString>

// Every text the code shows is fetched by section, key and its French
// default. Language files (base name + ".ssl", then + ".csl") may replace
// them; with no base name set, the default is used. Either way "{CR}"
// becomes a line break.
//
// Besides the keyed sections, a language file may hold phrase sections
// (their names begin with "Phrases", one per source folder by habit): lines
// "French text=English text", "{CR}" for a line break, "%1".."%9" for what
// the code puts in, "{EQ}" for "=" in the French. They translate any text the code shows, whatever its
// origin: a lookup whose key has no entry, a window's captions, a message.
// The files are read once after the base name is set.
namespace texts {

void setBaseName(const QString &baseName); // path without extension; empty for none
QString baseName();

QString lookup(const QString &section, const QString &key, const QString &defaultText);
// lookup with "%1" replaced by arg.
QString lookup(const QString &section, const QString &key, const QString &defaultText, const QString &arg);

// The text through the phrase table: an exact entry; else the same text
// without its mnemonic "&", surrounding blanks or final " :" / "..."; else a
// pattern entry whose "%n" take what stands in their place; else each line
// on its own. A text without any entry comes back as it is, and so does
// every text when no base name is set.
QString translated(const QString &text);

// The "Component.Property=value" lines of a window section, read from the
// language files (the first that has the section), "{CR}" already replaced.
struct WindowText {
    QString component;
    QString property; // ".Caption", ".Text", ...
    QString value;
};
QList<WindowText> windowTexts(const QString &section);

} // namespace texts
