#pragma once
#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

// The separator box of the export and import windows: the name chosen in
// a pick list ("Tabulation", "Point virgule"...), and beside it the box of
// "Autre caractère", shown only for that name.
class SeparatorBox : public QWidget
{
    Q_OBJECT
public:
    // section: the language section the names come from.
    SeparatorBox(const QString &section, QWidget *parent);

    QString separator() const { return m_separator; }
    // Shows the name of a separator, or "Autre caractère" with its text.
    void setSeparator(const QString &separator);
    QLineEdit *nameBox() const { return Ed_Separator; }

signals:
    void separatorChanged(const QString &separator);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pick();
    void nameChanged();
    void otherChanged();
    void take(const QString &separator);

    QString m_section;
    QLineEdit *Ed_Separator;
    QToolButton *SeparateurBtn;
    QLineEdit *Edit1;
    QString m_separator = QStringLiteral("\t");
};
