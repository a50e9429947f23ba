#pragma once

#include <QStringList>

// The file extensions the window's open panels offer.
namespace tarvi::FileTypes {

// Movie files, as footage is taken.
QStringList movies();
// The pictures (PNG and JPEG) and movies that can be laid over a video.
QStringList picturesAndMovies();

}  // namespace tarvi::FileTypes
