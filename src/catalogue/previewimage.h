#pragma once
#include <QDialog>
#include <QList>

class Connection;
class PictureView;
class QPrinter;
class QPushButton;
class QScrollArea;
class QToolButton;

// TPreviewImage: the pictures of a list of rows ([Id], [Title]), one at a
// time, the file of each being folder + prefix + Id + ".jpg"; moves between
// them, shows them whole, to the width or at their own size, prints them
// and saves them under another name.
class TPreviewImage : public QDialog
{
    Q_OBJECT
public:
    enum Mode { WholePage = 1, PageWidth = 2, ActualSize = 3 };

    // statement lists the rows; start is the Id to show first (-1: the first row).
    TPreviewImage(Connection &db, const QString &caption, const QString &folder, const QString &prefix, const QString &statement,
                  Mode mode, qint64 start, QWidget *parent = nullptr);

    int rowCount() const { return int(m_rows.size()); }
    int currentRow() const { return m_row; }
    void moveTo(int row);
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    QString currentFile() const;

    // Prints the rows from to (from 1) on the printer, as many copies as it
    // holds; a missing picture is said and skipped.
    void printRows(int from, int to, QPrinter &printer);
    // The print dialog, then printRows; with every row asked for, the window closes.
    void print();
    void save();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row {
        qint64 id = -1;
        QString title;
    };
    QToolButton *toolButton(const char *name, const QString &text, const QString &tip);
    void showRow();
    void place();
    void refreshCommands();

    QString m_caption, m_folder, m_prefix;
    QList<Row> m_rows;
    int m_row = -1;
    Mode m_mode;
    QPoint m_dragFrom;

    QScrollArea *Scroll;
    PictureView *Img;
    QToolButton *Btn_First, *Btn_Prior, *Btn_Next, *Btn_Last;
    QToolButton *Btn_WholePage, *Btn_PageWidth, *Btn_ActualSize, *Btn_Maximize;
    QPushButton *Btn_Print, *Btn_Save, *Btn_Close;
};
