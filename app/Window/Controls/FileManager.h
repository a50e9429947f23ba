#pragma once

#include <functional>

#include <QString>

#include "platform/system/Files.h"

namespace tarvi::FileManager {

// Shows the item selected in the desktop's file manager (org.freedesktop.FileManager1 over the
// session bus); when no file manager answers there, opens the folder that holds it with the
// desktop's default handler; when that cannot start either, calls `failed`. Main thread only;
// the answer of the bus is waited for without blocking.
void show(const Path& item, std::function<void()> failed);

// What the person is told when `failed` is called for the item named so.
QString failure(const QString& name);

}  // namespace tarvi::FileManager
