#pragma once

#include <QString>

namespace tarvi {

// A length as the inspector and the timeline write it: "12.5 s" below a minute, else the clock
// form ("1:15"); a length that is not finite reads as the clock's unknown time.
QString lengthText(double seconds);

}  // namespace tarvi
