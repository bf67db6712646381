#!/usr/bin/env python3
"""Lists the French texts of src/ that the English language file lacks.

A text is a string literal of the code (adjacent literals joined) that a
user may read: letters with a blank or an accented letter, or one capitalised
word handed to a caption or a message. SQL, object names, keys, file names,
HTML and the program's own diagnostics are left out. A text counts as
translated when resources/English.ssl has it in a phrase section, exactly or
the way the program finds it: without its mnemonic "&", surrounding blanks,
final " :" or "...", through a "%1" pattern, or line by line.

usage: tools/phrases.py                   count of missing texts per folder
       tools/phrases.py --missing [PATH]  the missing texts, as lines to fill
       tools/phrases.py --check PATH...   fails when a text of those files or
                                          folders (below src/) has no English
"""
import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
LANGUAGE_FILE = ROOT / "resources" / "English.ssl"

# Texts that stay as they are in English (names, units, symbols).
IGNORED = {
    "Korvane Tonnel à vin", "Français", "English", "Plexido Software Development",
    "Plexido Software Developpement", "Contact : support@plexido.example", "DejaVu Serif",
    # names of tables, objects and fields that happen to look like captions
    "Splash", "Properties", "Title", "Bottle", "Category", "Classification", "Color", "Country", "Producer",
    "Rate", "Region", "Wine", "Alcohol", "City", "Empty", "Food", "Id", "Intensity", "Location", "Name",
    "Quantity", "Vintage", "Backup", "Query", "file", "About", "Caption", "Help",
    # the sealed file list of backups
    "key id", "seal", "{CR}key", "{CR}seal", "BOTTLE.", "VACUUM INTO ?1", "(Ok)", "(error :",
    "RELEASE import_line", "ROLLBACK TO import_line", "SAVEPOINT import_line",
    "function centerwindow(page,largeur,hauteur,options) {", "var left=(screen.width-largeur)/2;",
    "var top=(screen.height-hauteur)/2;",
    "((%1<%2) or ((%1 is null) and (0<%2)))", "hh:mm:ss", "like", "[COUNT FIELD]", "[SUM FIELD]", "color: #A00000",
    # the warning files laid in the data folder, not the interface
    "ATTENTION : NE SUPPRIMEZ PAS CE REPERTOIRE {CR}{CR}Ce répertoire contient les données des logiciels édités par",
    "ATTENTION : NE SUPPRIMEZ PAS CE REPERTOIRE {CR}{CR}Ce répertoire contient les données du logiciels",
    "{CR}{CR}NE SUPPRIMEZ PAS CE REPERTOIRE", "édités par",
    # samples that size the cards' columns, never shown
    "(Vin de garde - Rouge)", "Cabernet sauvignon", "Cave de Bourgogne",
    # SQLite's own messages, matched in its errors; mail headers; scanner modes
    "no such column", "no such table", "syntax error", "incomplete input", "malformed database schema",
    "ESCAPE expression must be a single character", "Black & White", "Importance: High", "X-Priority: 1 (Highest)",
    "text/plain; charset=UTF-8", "DejaVu Sans",
    # said on the terminal before any window
    "tonnel : aucun affichage graphique disponible (DISPLAY n'est pas défini).{CR}",
}

LITERAL = re.compile(r'(?:u8|u|L)?"((?:[^"\\\n]|\\.)*)"')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
RAW = re.compile(r'R"(?P<d>[^(]*)\(.*?\)(?P=d)"', re.S)
SQL = re.compile(r'^\s*(SELECT|INSERT|UPDATE|DELETE|CREATE|ALTER|DROP|PRAGMA|WITH|FROM|WHERE|ORDER|GROUP|AND|OR|LEFT|INNER|SET|VALUES)\b'
                 r'|\b(FROM|WHERE|ORDER BY|GROUP BY|LEFT JOIN|INNER JOIN|VALUES|SELECT|CASE WHEN)\b')
DIAGNOSTIC = re.compile(r'\b(qFatal|qWarning|qDebug|qCritical|qInfo|Q_ASSERT_X|std::fprintf\(stdout)\s*\(?[^;]*$')
CAPTION_CALL = re.compile(r'(setText|setTitle|setWindowTitle|QLabel|QPushButton|QCheckBox|QRadioButton|QGroupBox|addTab|'
                          r'setTabText|setToolTip|setPlaceholderText|addMenu|addSubmenu|addItem|addAction|setHeaderLabels|'
                          r'information|warning|error|question|setInfo|setCaption|caption|label|Label|title|Title)\b')
CAPITALISED = re.compile(r'^&?[A-ZÀ-Ý][a-zà-ÿ]+\.?$')
SUFFIXES = [" :", ":", " ...", "...", "…", " ?", " !"]


def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            out.append({"n": "{CR}", "t": "\t", "r": "", '"': '"', "\\": "\\", "'": "'"}.get(n, n))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def literals(code):
    """(text, text before it on its statement) for each run of adjacent literals."""
    code = RAW.sub('""', COMMENT.sub(lambda m: "\n" * m.group(0).count("\n"), code))
    # The import's other names of fields are read from files, never shown.
    code = re.sub(r"const Names kOtherNames\[\] = \{.*?\n\};", "", code, flags=re.S)
    found = []
    pos = 0
    while True:
        m = LITERAL.search(code, pos)
        if not m:
            break
        if code[max(0, m.start() - 1)] == "'" or (m.start() > 0 and code[m.start() - 1].isalnum() and
                                                 code[max(0, m.start() - 2):m.start()] not in ("u8",) and
                                                 code[m.start() - 1] not in "uL"):
            pos = m.end()
            continue
        parts = [m.group(1)]
        end = m.end()
        while True:
            n = re.compile(r'\s*(?:u8|u|L)?"((?:[^"\\\n]|\\.)*)"').match(code, end)
            if not n:
                break
            parts.append(n.group(1))
            end = n.end()
        before = code[code.rfind(";", 0, m.start()) + 1:m.start()]
        found.append((unescape("".join(parts)), before))
        pos = end
    return found


def user_visible(text, before):
    if not re.search(r"[A-Za-zÀ-ÿ]", text) or text.strip() in IGNORED:
        return False
    if "<" in text or '="' in text or "\t" in text or re.search(r"[a-z-]+\s*:\s*[^;]*;", text):
        return False
    if re.search(r"\b[A-Z_]{2,}\.[A-Za-z_%]|\b(as|AS) \[|\bHAVING\b|\bLIMIT\b|^[A-Z]+:|^page A4 |^[à-ÿ]+$", text):
        return False  # SQL fragments, lines of the upgrade log and of report templates
    if SQL.search(text) or DIAGNOSTIC.search(before) or re.search(r"^[A-Za-z-]+:[ <]*$|\b[a-zA-Z]+\((%\d|'now')", text):
        return False
    if re.search(r"(::|->|\(\)|\\|%[a-z]|\bdd/MM|yyyy|\.(req|def|ini|ssl|csl|mdb|jpg|bkp|maj|htm|html|xpt|sql|frf|log|txt|png)\b)",
                 text, re.I):
        return False
    if re.fullmatch(r"[\w.\-/#*?%;:=,()\[\]{}!@$^+|&]*", text, re.A) and " " not in text:
        # One word of plain letters: a caption only when handed to one.
        return bool(CAPITALISED.match(text)) and bool(CAPTION_CALL.search(before.split("(")[0] if False else before))
    if " " not in text and not re.search(r"[À-ÿ]", text):
        return False
    if re.fullmatch(r"[A-Z0-9_ ]+", text):  # constants, column lists
        return False
    return True


def code_texts(paths):
    texts = {}
    for path in paths:
        for text, before in literals(path.read_text(encoding="utf-8", errors="replace")):
            if user_visible(text, before):
                texts.setdefault(text.strip(), path)
    return texts


def phrase_table():
    table, patterns = {}, []
    if not LANGUAGE_FILE.exists():
        return table, patterns
    phrases = False
    for line in LANGUAGE_FILE.read_text(encoding="utf-8").splitlines():
        t = line.strip()
        if t.startswith("[") and t.endswith("]") and "=" not in t:
            phrases = t[1:-1].strip().lower().startswith("phrases")
            continue
        if not phrases or line.startswith(";") or "=" not in line:
            continue
        key, value = line.split("=", 1)
        key, value = key.strip().replace("{EQ}", "="), value.strip()
        key = key.replace("{CR}", "\n")
        if key and value and key not in table:
            table[key] = value
            if re.search(r"%[1-9]", key):
                pieces = re.split(r"%[1-9]", key)
                patterns.append(re.compile("^" + "(.*?)".join(re.escape(p) for p in pieces[:-1]) +
                                           ("(.*)" if len(pieces) > 1 else "") + re.escape(pieces[-1]) + "$", re.S))
    return table, patterns


def covered(text, table, patterns):
    text = text.replace("{CR}", "\n")
    def exact(t):
        return t in table or any(p.match(t) for p in patterns)

    def one(t):
        if exact(t):
            return True
        core = t.strip()
        for s in SUFFIXES:
            if len(core) > len(s) and core.endswith(s):
                core = core[:-len(s)].strip()
                break
        plain = core.replace("&&", "\x01").replace("&", "").replace("\x01", "&")
        return exact(core) or exact(plain)

    if one(text):
        return True
    lines = text.split("\n")
    return len(lines) > 1 and all(one(l) or not re.search(r"[A-Za-zÀ-ÿ]", l) for l in lines)


def sources(scope):
    if not scope:
        # tonnel-cli speaks French only: its folder is left out.
        return [p for p in sorted(SRC.rglob("*.cpp")) + sorted(SRC.rglob("*.h")) if p.parent.name != "cli"]
    out = []
    for s in scope:
        p = (ROOT / s) if (ROOT / s).exists() else SRC / s
        out += sorted(p.rglob("*.cpp")) + sorted(p.rglob("*.h")) if p.is_dir() else [p]
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--missing", nargs="*", metavar="PATH")
    parser.add_argument("--check", nargs="+", metavar="PATH")
    args = parser.parse_args()
    table, patterns = phrase_table()
    scope = args.check if args.check else args.missing
    texts = code_texts(sources(scope))
    missing = {t: p for t, p in texts.items() if not covered(t, table, patterns)}
    by_folder = {}
    for text, path in missing.items():
        by_folder.setdefault(path.relative_to(SRC).parts[0], []).append(text)
    if args.check:
        for folder, items in sorted(by_folder.items()):
            for text in sorted(items):
                print(f"{folder}: no English for: {text}")
        print(f"{len(missing)} of {len(texts)} texts without English", file=sys.stderr)
        return 1 if missing else 0
    if args.missing is not None:
        for folder, items in sorted(by_folder.items()):
            print(f"[Phrases.{folder}]")
            for text in sorted(items):
                print(f"{text}=")
            print()
        return 0
    total = sum(len(v) for v in by_folder.values())
    for folder, items in sorted(by_folder.items()):
        print(f"{folder}\t{len(items)}")
    print(f"total\t{total} of {len(texts)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
