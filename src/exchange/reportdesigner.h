#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The report designer: the template file of a report in a plain editor.
// "Enregistrer" checks the template first (a fault is shown with its line,
// the cursor put on it) and writes it only when it reads; the window then
// closes with OK so that the preview lays the report out again.
class TReportDesigner : public QDialog
{
    Q_OBJECT
public:
    TReportDesigner(const QString &templateFile, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    // Checks and writes the template; whether it was written.
    bool save();

protected:
    void reject() override;

private:
    void showLine();

    QString m_file;
    QPlainTextEdit *Memo_Template;
    QLabel *Lab_Line;
    QPushButton *Btn_Save;
    QPushButton *Btn_Close;
};
