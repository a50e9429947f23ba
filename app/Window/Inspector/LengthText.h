#pragma once

#include <QString>

namespace tarvi {

// A length as the inspector writes it: "12.5 s" below a minute, else the clock form ("1:15").
QString lengthText(double seconds);

}  // namespace tarvi
