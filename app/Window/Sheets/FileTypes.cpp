/*
 * Turns the extensions that intake accepts into the strings the open panels offer, so the movie
 * list is kept in one place.
 */
#include "app/Window/Sheets/FileTypes.h"

#include "core/Intake/Intake.h"

namespace tarvi::FileTypes {

QStringList movies() {
    QStringList extensions;
    for (const std::string_view extension : Intake::movieExtensions())
        extensions << QString::fromLatin1(extension.data(), static_cast<qsizetype>(extension.size()));
    return extensions;
}

QStringList picturesAndMovies() { return QStringList{"png", "jpg", "jpeg"} + movies(); }

}  // namespace tarvi::FileTypes
