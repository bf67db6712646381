#pragma once
#include <QString>
#include <QWidget>

// What is shown but not there yet: disabled, and saying so.
namespace soon {

inline const QString kText = QStringLiteral("Bientôt disponible");

inline void mark(QWidget *widget)
{
    widget->setEnabled(false);
    widget->setToolTip(kText);
}

} // namespace soon
