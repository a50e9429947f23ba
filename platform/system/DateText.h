#pragma once

#include <string>

#include "platform/system/Date.h"

namespace tarvi {

// The date and time in the user's locale (from the environment), the date abbreviated and the
// time short: "Dec 12, 2026, 1:29 PM" in English.
std::string abbreviatedDateAndShortTime(Date date);

// Day, short month name, 24-hour hours and minutes in the local time zone, arranged as British
// English arranges them: "7 Mar, 14:05".
std::string britishDayAndTime(Date date);

}  // namespace tarvi
