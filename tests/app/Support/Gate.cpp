#include "app/Support/Gate.h"
