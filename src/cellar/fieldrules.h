#pragma once
#include "platform/input.h"

// The bounds of the cellar's number, money, year and date boxes, one place
// for every window that shows them.
namespace fieldrules {

// Bottles of a line as entered or edited: at least one.
input::Rule quantity();
// Alarm and purchase thresholds of a wine's stock.
input::Rule stockLevel();
// Vintages, drinking and peak years: four digits.
input::Rule year();
// Alcohol by volume, in degrees.
input::Rule alcohol();
// Cellar and serving temperatures, in degrees Celsius.
input::Rule temperature();
// Unit prices and values; the currency symbol (or "€") may follow.
input::Rule money(const QString &currency);
// Purchase and movement dates.
input::Rule date();
// A producer's or supplier's e-mail and web site.
input::Rule email();
input::Rule webSite();

} // namespace fieldrules
