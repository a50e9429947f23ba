#pragma once

#include <QString>

namespace tarvi::UnsavedChanges {

// Asks, in an alert that runs until answered, whether a project may close without the changes
// that could not be saved (`reason` says which); true lets them go. For a close that must decide
// there and then.
bool askToDrop(const QString& reason);

}  // namespace tarvi::UnsavedChanges
