/*
 * Routes every message box, file, directory and colour request through one process-wide State.
 * Each request is translated, recorded in the asked list, then answered by the first that applies:
 * a queued test answer, the test-mode default, the installed backend, or a fallback. The fallback
 * is stderr plus the default button for messages, an empty name for files and the initial colour
 * for colours. Each queue is consumed in order, one entry per matching request, so tests must
 * enqueue answers before the prompts run. clear() empties the record and all three queues but
 * leaves the backend, title, translator and test mode as set.
 */
#include "prompt.h"

#include <QQueue>
#include <cstdio>

namespace prompt {
namespace {

struct State {
    Backend *backend = nullptr;
    QString title;
    std::function<QString(const QString &)> translator;
    bool testMode = false;
    QQueue<int> answers;
    QQueue<QString> fileNames;
    QQueue<QColor> colors;
    QList<Asked> asked;
};

// A function-local static, so the state is built on first use whatever the order of static
// initialisation.
State &state()
{
    static State s;
    return s;
}

} // namespace

void setBackend(Backend *backend)
{
    state().backend = backend;
}

void setDefaultTitle(const QString &title)
{
    state().title = title;
}

void setTranslator(std::function<QString(const QString &)> translator)
{
    state().translator = std::move(translator);
}

QString translated(const QString &text)
{
    const auto &t = state().translator;
    return t ? t(text) : text;
}

int ask(const Message &m)
{
    State &s = state();
    // Works on a copy, so the caller's message keeps its untranslated title and text.
    Message message = m;
    if (message.title.isEmpty())
        message.title = s.title;
    message.title = translated(message.title);
    message.text = translated(message.text);
    // Recorded before any answer is chosen, with the translated texts, so asked() lists every
    // prompt, including those answered from the queue.
    s.asked.append({message, {}, false});
    // A queued answer wins even outside test mode and is returned as is, without checking that it
    // is one of message.buttons.
    if (!s.answers.isEmpty())
        return s.answers.dequeue();
    if (s.testMode)
        return message.defaultButton;
    if (s.backend)
        return s.backend->show(message);
    std::fprintf(stderr, "%s\n", qPrintable(message.text));
    return message.defaultButton;
}

void information(const QString &text, const QString &title)
{
    ask({Icon::Information, title, text, Ok, Ok});
}

void warning(const QString &text, const QString &title)
{
    ask({Icon::Warning, title, text, Ok, Ok});
}

void error(const QString &text, const QString &title)
{
    ask({Icon::Error, title, text, Ok, Ok});
}

bool question(const QString &text, const QString &title, bool defaultYes)
{
    // With defaultYes false, a test-mode or command-line run answers No and returns false.
    return ask({Icon::Question, title, text, Yes | No, defaultYes ? Yes : No}) == Yes;
}

static QString chooseFile(const FileRequest &asked)
{
    State &s = state();
    FileRequest request = asked;
    request.title = translated(request.title);
    // Each filter of the ";;" list is translated on its own, then the list is joined back with
    // ";;".
    QStringList filters = request.filter.split(QStringLiteral(";;"));
    for (QString &f : filters)
        f = translated(f);
    request.filter = filters.join(QStringLiteral(";;"));
    // File requests are recorded as Question messages whose text is the directory or proposed
    // name, with isFile set so tests can tell them apart.
    s.asked.append({{Icon::Question, request.title, request.directory, Ok, Ok}, request, true});
    if (!s.fileNames.isEmpty())
        return s.fileNames.dequeue();
    // An empty name here reads the same as a cancelled dialog.
    if (s.testMode || !s.backend)
        return {};
    return s.backend->chooseFile(request);
}

QString openFileName(const QString &title, const QString &directory, const QString &filter)
{
    return chooseFile({FileKind::Open, title, directory, filter});
}

QString saveFileName(const QString &title, const QString &proposed, const QString &filter)
{
    return chooseFile({FileKind::Save, title, proposed, filter});
}

QString directory(const QString &title, const QString &dir)
{
    return chooseFile({FileKind::Directory, title, dir, {}});
}

QColor chooseColor(const QString &asked, const QColor &initial)
{
    State &s = state();
    const QString title = translated(asked);
    // Colour requests are recorded with the initial colour's name as text and isFile false, so in
    // asked() they look like messages.
    s.asked.append({{Icon::Question, title, initial.name(), Ok, Ok}, {}, false});
    if (!s.colors.isEmpty())
        return s.colors.dequeue();
    if (s.testMode || !s.backend)
        return initial;
    return s.backend->chooseColor(title, initial);
}

void setTestMode(bool on)
{
    state().testMode = on;
}

void setNextAnswer(int button)
{
    state().answers.enqueue(button);
}

void setNextFileName(const QString &fileName)
{
    state().fileNames.enqueue(fileName);
}

void setNextColor(const QColor &color)
{
    state().colors.enqueue(color);
}

const QList<Asked> &asked()
{
    return state().asked;
}

QString lastText()
{
    const auto &a = state().asked;
    // Also covers file and colour requests, whose message text is the directory or the colour
    // name.
    return a.isEmpty() ? QString() : a.last().message.text;
}

void clear()
{
    State &s = state();
    s.asked.clear();
    s.answers.clear();
    s.fileNames.clear();
    s.colors.clear();
}

} // namespace prompt
