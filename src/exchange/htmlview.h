#pragma once
#include <QDialog>

class QPushButton;
class QTextBrowser;

// THtmlView: a page set of "Html/Temp" shown in a browser control, with
// its print (no dialog), save (the page with its pictures, into a folder
// the user chooses) and "Ouvrir dans le navigateur" buttons. A click on a
// thumbnail opens the one-picture page in a viewer of its own; a link to a
// page beside it (the manual's) is followed in place; other links go to the
// desktop's browser or mail program.
class THtmlView : public QDialog
{
    Q_OBJECT
public:
    // page: the index.htm to show; userData: where the save dialog starts.
    THtmlView(const QString &page, const QString &title, const QString &userData, QWidget *parent = nullptr);

    QString page() const { return m_page; }
    // Asks for a file name and copies the page set there, its pictures
    // beside it; says what was written, or what could not be.
    void save();
    void print();
    void openInBrowser();

private:
    void follow(const QUrl &link);

    QString m_page;
    QString m_userData;
    QTextBrowser *WebBrowser;
    QPushButton *Btn_Print;
    QPushButton *Btn_Save;
    QPushButton *Btn_Browser;
    QPushButton *Btn_Close;
};
