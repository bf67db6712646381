#pragma once
#include <QDialog>

struct AppSettings;
class InputCheck;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

// TEnterProperties: the program-wide settings of pictures, the scanner,
// e-mail and the alarms at start, on two pages. It works on values: the
// caller fills it from the settings and takes them back after OK.
class TEnterProperties : public QDialog
{
    Q_OBJECT
public:
    explicit TEnterProperties(QWidget *parent = nullptr);

    void setValues(const AppSettings &settings);
    // The boxes' values into settings (after OK).
    void values(AppSettings &settings) const;

    void accept() override;
    // The scanner sources in a pick list under the box.
    void chooseSource();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTabWidget *PageControl;
    QLineEdit *Ed_TwainSource;
    QToolButton *Btn_TwainSource;
    QCheckBox *Chk_ShowTwainUI;
    QLineEdit *Ed_MaxWidth, *Ed_JpegQuality;
    QCheckBox *Chk_Alarm;
    QLineEdit *Ed_SmtpName, *Ed_SmtpEmail, *Ed_SmtpHost, *Ed_SmtpPort;
    QPushButton *Btn_Ok, *Btn_Cancel;
    InputCheck *m_maxWidth, *m_quality, *m_port;
};
